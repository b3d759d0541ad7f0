#include "drivers/archivertable.h"

#include "drivers/arjobject.h"
#include "drivers/lharcobject.h"
#include "drivers/pakobject.h"
#include "drivers/pkzipobject.h"
#include "drivers/uueobject.h"
#include "drivers/zooobject.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace kestra {

namespace {

bool SameWithoutCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) ==
               std::toupper(static_cast<unsigned char>(y));
    });
}

// The text after the last dot of the last path component, or none.
std::optional<std::string_view> LastExtension(std::string_view name) {
    const auto slash = name.rfind('/');
    const std::string_view component =
        slash == std::string_view::npos ? name : name.substr(slash + 1);
    const auto dot = component.rfind('.');
    if (dot == std::string_view::npos) {
        return std::nullopt;
    }
    return component.substr(dot + 1);
}

} // namespace

TArchiverTable::TArchiverTable(TDriverHost& host)
    : Table{{{1, "ZIP", std::make_unique<TPkZipObject>(host)},
             {2, "LZH", std::make_unique<TLhArcObject>(host)},
             {3, "ZOO", std::make_unique<TZooObject>(host)},
             {4, "PAK", std::make_unique<TPakObject>(host)},
             {5, "ARJ", std::make_unique<TArjObject>(host)},
             {6, NoFileExtension, std::make_unique<TUueObject>(host)}}} {}

TCompressionObject* TArchiverTable::ArchiverById(int id) const {
    for (const auto& entry : Table) {
        if (entry.Id == id) {
            return entry.Object.get();
        }
    }
    return nullptr;
}

TCompressionObject* TArchiverTable::ArchiverByName(std::string_view name) const {
    const std::optional<std::string_view> extension = LastExtension(name);
    if (!extension) {
        return nullptr;
    }
    for (const auto& entry : Table) {
        if (SameWithoutCase(*extension, entry.Extension)) {
            return entry.Object.get();
        }
    }
    return nullptr;
}

int TArchiverTable::ArchiverIdOf(const TCompressionObject* object) const {
    for (const auto& entry : Table) {
        if (entry.Object.get() == object) {
            return entry.Id;
        }
    }
    return 0;
}

} // namespace kestra
