#pragma once

// The kinds of archive Kestra knows, one row each: everything the menus, the
// panes, New Archive, Convert and the command table need to know of a kind
// is read from its row. A new kind is one more row, its driver and its
// reader.

#include "drivers/archiverpopup.h"
#include "formats/directoryreader.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kestra {

class TCompressionObject;
struct TDriverHost;

// A kind's identity; also a pane's ArchiveId, where None means a folder.
enum class TArchiverId : int { None, Zip, Lzh, Zoo, Pak, Arj, Uue };

// The commands of the Special menu that a kind's archives offer on their
// line menu.
enum TSpecialCommands : unsigned {
    NoSpecials = 0,
    SpecialComment = 1u << 0,
    SpecialSelfExtract = 1u << 1,
    SpecialFix = 1u << 2,
    SpecialTest = 1u << 3,
};

using TDriverFactory = std::unique_ptr<TCompressionObject> (*)(TDriverHost& host);

struct TArchiverKind {
    TArchiverId Id;
    // As New Archive and Convert list the kind; also its file extension.
    std::string_view Name;
    std::string_view MenuText; // the Archiver menu's item
    // The options popup the menu bar shows while the kind is the current
    // archiver, its items top to bottom.
    std::string_view PopupText;
    std::span<const TPopupItem> PopupItems;
    // The file extensions, compared without regard to case; none for a kind
    // that no file name opens.
    std::span<const std::string_view> Suffixes;
    unsigned Specials;
    std::string_view SelfExtractText; // the line menu's item, when it has one
    // New Archive offers the kind and Convert repacks into it.
    bool MadeByKestra;
    TDriverFactory MakeDriver;
    // Lists an archive of the kind in a pane; none for a kind that is no
    // archive.
    TDirectoryReader Reader;
};

// Every kind in the order of the Archiver menu and of New Archive.
std::span<const TArchiverKind> ArchiverKinds();

// id is a kind, not None.
const TArchiverKind& KindOf(TArchiverId id);

// The kind whose suffix is, without regard to case, the text after the last
// '.' of name's last path component; none when that component has no dot. A
// folder's dots never count, and "photo.zoom.jpg" is no ZOO archive.
const TArchiverKind* KindByName(std::string_view name);

// The Archiver menu's command id of a kind, and back: none for any other
// command.
int ArchiverCommandId(TArchiverId id);
std::optional<TArchiverId> ArchiverOfCommand(int commandId);

// The kinds New Archive offers, and the kinds Convert offers in the order
// its dialog lists them: by name.
inline constexpr std::size_t MadeKindCount = 5;
std::span<const TArchiverId, MadeKindCount> NewArchiveKinds();
std::span<const TArchiverId, MadeKindCount> ConvertKinds();

// Lists archive with kind's reader into directory: 0, or -1 when it cannot
// be read or the kind has no reader.
int ReadArchive(const TArchiverKind& kind, const std::string& archive,
                TArchiveDirectory& directory);

} // namespace kestra
