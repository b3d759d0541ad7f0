/*
 * Keeps one table that describes every archiver kind: its names, menu texts, file suffixes,
 * special operations, object factory and directory reader. The lookups by id, file name and menu
 * command all search this table, and the lists for New Archive and Convert are derived from it.
 * ReadArchive passes a file to the reader of the kind the caller has chosen.
 */
#include "drivers/archiverkinds.h"

#include "drivers/arjobject.h"
#include "drivers/lharcobject.h"
#include "drivers/pakobject.h"
#include "drivers/pkzipobject.h"
#include "drivers/uueobject.h"
#include "drivers/zooobject.h"
#include "formats/arjreader.h"
#include "formats/lzhreader.h"
#include "formats/pakreader.h"
#include "formats/zipreader.h"
#include "formats/zooreader.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cctype>

namespace kestra {

namespace {

// Gives each object class a plain function of the same signature, so that the table can hold it;
// the caller owns the new object.
template <class TObject> std::unique_ptr<TCompressionObject> Make(TDriverHost& host) {
    return std::make_unique<TObject>(host);
}

constexpr std::string_view ZipSuffixes[] = {"ZIP"};
constexpr std::string_view LzhSuffixes[] = {"LZH"};
constexpr std::string_view ZooSuffixes[] = {"ZOO"};
constexpr std::string_view PakSuffixes[] = {"PAK"};
constexpr std::string_view ArjSuffixes[] = {"ARJ"};

constexpr std::string_view MakeSelfExtracting = "Make Self Extracting";

using enum TArchiverId;

// The order matters: NewArchiveKinds keeps it, and KindOf falls back on the first entry. UUE has
// no suffixes and no reader, so it is never found by file name and its directory cannot be read.
constexpr TArchiverKind Kinds[] = {
    {Zip, "ZIP", "&PKZip", TPkZipObject::PopupText, TPkZipObject::PopupItems, ZipSuffixes,
     SpecialComment | SpecialSelfExtract | SpecialFix | SpecialTest, MakeSelfExtracting, true,
     Make<TPkZipObject>, ReadZipDirectory},
    {Lzh, "LZH", "&LHArc", TLhArcObject::PopupText, TLhArcObject::PopupItems, LzhSuffixes,
     SpecialSelfExtract | SpecialTest, MakeSelfExtracting, true, Make<TLhArcObject>,
     ReadLzhDirectory},
    {Zoo,
     "ZOO",
     "&ZOO",
     TZooObject::PopupText,
     TZooObject::PopupItems,
     ZooSuffixes,
     SpecialComment | SpecialTest,
     {},
     true,
     Make<TZooObject>,
     ReadZooDirectory},
    {Pak, "PAK", "PA&K", TPakObject::PopupText, TPakObject::PopupItems, PakSuffixes,
     SpecialComment | SpecialSelfExtract | SpecialTest, "Convert To Self Extracting", true,
     Make<TPakObject>, ReadPakDirectory},
    {Arj, "ARJ", "&ARJ", TArjObject::PopupText, TArjObject::PopupItems, ArjSuffixes,
     SpecialComment | SpecialSelfExtract | SpecialTest, MakeSelfExtracting, true, Make<TArjObject>,
     ReadArjDirectory},
    {Uue,
     "UUE",
     "&UUE",
     TUueObject::PopupText,
     TUueObject::PopupItems,
     {},
     NoSpecials,
     {},
     false,
     Make<TUueObject>,
     nullptr},
};

// Five entries are marked as made by Kestra, all but UUE. Changing a mark without changing
// MadeKindCount stops the build here, before MadeKinds could overrun its array or leave slots
// unfilled.
static_assert(std::ranges::count_if(Kinds, &TArchiverKind::MadeByKestra) == MadeKindCount,
              "MadeKindCount counts the kinds New Archive and Convert offer");

template <std::size_t N> std::array<TArchiverId, N> MadeKinds() {
    std::array<TArchiverId, N> made{};
    std::size_t count = 0;
    for (const TArchiverKind& kind : Kinds) {
        if (kind.MadeByKestra) {
            made.at(count++) = kind.Id;
        }
    }
    return made;
}

bool SameWithoutCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        // toupper is undefined for negative values, which a plain char above 127 can have; hence
        // the casts.
        return std::toupper(static_cast<unsigned char>(x)) ==
               std::toupper(static_cast<unsigned char>(y));
    });
}

// The text after the last dot of the last path component, or none.
std::optional<std::string_view> LastExtension(std::string_view name) {
    // Cutting off the folders first keeps a dot in a folder name from counting: "old.zip/readme"
    // has no extension, while "a/b.tar.zip" gives "zip".
    const auto slash = name.rfind('/');
    const std::string_view component =
        slash == std::string_view::npos ? name : name.substr(slash + 1);
    const auto dot = component.rfind('.');
    if (dot == std::string_view::npos) {
        return std::nullopt;
    }
    // A name that ends in a dot gives an empty extension, not none; it matches no suffix in the
    // table.
    return component.substr(dot + 1);
}

bool HasSuffix(const TArchiverKind& kind, std::string_view extension) {
    return std::ranges::any_of(kind.Suffixes, [extension](std::string_view suffix) {
        return SameWithoutCase(extension, suffix);
    });
}

} // namespace

std::span<const TArchiverKind> ArchiverKinds() {
    return Kinds;
}

const TArchiverKind& KindOf(TArchiverId id) {
    const auto found = std::ranges::find(Kinds, id, &TArchiverKind::Id);
    assert(found != std::end(Kinds) && "KindOf: a folder has no kind");
    // With assertions compiled out, an unknown id yields the ZIP entry instead of a reference past
    // the table's end.
    return found != std::end(Kinds) ? *found : Kinds[0];
}

const TArchiverKind* KindByName(std::string_view name) {
    const std::optional<std::string_view> extension = LastExtension(name);
    if (!extension) {
        return nullptr;
    }
    const auto found = std::ranges::find_if(
        Kinds, [&](const TArchiverKind& kind) { return HasSuffix(kind, *extension); });
    return found != std::end(Kinds) ? found : nullptr;
}

// The Archiver menu's items carry the kind's own number.
int ArchiverCommandId(TArchiverId id) {
    return static_cast<int>(id);
}

// Compares with each kind's number rather than casting, so a command that belongs to no archiver
// gives none.
std::optional<TArchiverId> ArchiverOfCommand(int commandId) {
    const auto found = std::ranges::find_if(Kinds, [commandId](const TArchiverKind& kind) {
        return ArchiverCommandId(kind.Id) == commandId;
    });
    return found != std::end(Kinds) ? std::optional(found->Id) : std::nullopt;
}

std::span<const TArchiverId, MadeKindCount> NewArchiveKinds() {
    // Static because the returned span only points at the array, which must outlive the call.
    static const std::array<TArchiverId, MadeKindCount> kinds = MadeKinds<MadeKindCount>();
    return kinds;
}

std::span<const TArchiverId, MadeKindCount> ConvertKinds() {
    static const std::array<TArchiverId, MadeKindCount> kinds = [] {
        std::array<TArchiverId, MadeKindCount> byName = MadeKinds<MadeKindCount>();
        // Sorts by name, so the table's ZIP, LZH, ZOO, PAK, ARJ become ARJ, LZH, PAK, ZIP, ZOO.
        std::ranges::sort(byName, {}, [](TArchiverId id) { return KindOf(id).Name; });
        return byName;
    }();
    return kinds;
}

int ReadArchive(const TArchiverKind& kind, const std::string& archive,
                TArchiveDirectory& directory) {
    if (kind.Reader == nullptr) {
        // Clears the members so that those of an archive read earlier into the same directory do
        // not remain beside the -1.
        directory.Members.clear();
        return -1;
    }
    return ReadArchiveDirectory(archive, directory, kind.Reader);
}

} // namespace kestra
