#include "drivers/archivertable.h"

#include "drivers/arjobject.h"
#include "drivers/lharcobject.h"
#include "drivers/pakobject.h"
#include "drivers/pkzipobject.h"
#include "drivers/uueobject.h"
#include "drivers/zooobject.h"

#include <algorithm>
#include <cctype>

namespace kestra {

namespace {

bool ContainsWithoutCase(std::string_view text, std::string_view part) {
    auto same = [](char a, char b) {
        return std::toupper(static_cast<unsigned char>(a)) ==
               std::toupper(static_cast<unsigned char>(b));
    };
    return std::search(text.begin(), text.end(), part.begin(), part.end(), same) != text.end();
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
    const auto dot = name.find('.');
    if (dot == std::string_view::npos) {
        return nullptr;
    }
    const auto extensionPart = name.substr(dot + 1);
    for (const auto& entry : Table) {
        if (entry.Extension != NoFileExtension &&
            ContainsWithoutCase(extensionPart, entry.Extension)) {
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
