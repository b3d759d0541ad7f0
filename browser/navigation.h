#pragma once

// Where a pane goes: what opening a line means, entering and leaving
// folders, opening and closing an archive, and choosing a place of the
// drive list. A location in, the next one out: the pane asks and shows.
// Whether a folder can be entered is asked of the file system; the
// process's current folder is never changed.

#include "browser/listlines.h"
#include "operations/operation.h"
#include "platform/places.h"

#include <optional>
#include <string>

namespace kestra {

// What a double click or Enter on a line does.
enum class TLineAction {
    EnterFolder,  // a folder line of a folder pane, the parent line among them
    CloseArchive, // any line of an archive pane that names a folder: the close line among them
    ViewMember,   // a member of the open archive
    OpenArchive,  // a file of a folder pane whose name is of an archive type
    OpenFile,     // any other file of a folder pane
};

// isArchiveName: the line's name is of an archive type (ArchiverByName).
TLineAction LineAction(const TPaneLocation& location, const TListLine& line, bool isArchiveName);

// A pane's next location and where its caret goes there.
struct TPaneMove {
    TPaneLocation Location;
    TCaretPlace Caret;
};

// Into the folder name of a folder pane, or up for the parent name "..":
// the caret on the folder just left when going up, else on the first line.
// None when that folder cannot be entered.
std::optional<TPaneMove> EnterFolder(const TPaneLocation& location, const std::string& name);

// Back to the folder that holds the open archive, the caret on the archive.
TPaneMove CloseArchive(const TPaneLocation& location);

// The archive at path open in the pane's folder, read by the archiver of
// archiveId.
TPaneLocation OpenedArchive(const TPaneLocation& location, TArchiverId archiveId,
                            const std::string& path);

// To the folder last used on place, else to place itself, in folder mode
// (an open archive is closed), the caret on the first line. None when
// neither can be entered.
std::optional<TPaneMove> ChoosePlace(const TPlaceMemory& memory, const std::string& place);

// Notes folder as the one last used on its place, when it can be entered:
// a folder that has gone is no place to return to.
void NoteFolderUsed(TPlaceMemory& memory, const std::string& folder);

// Whether folder is one that the user may enter.
bool CanEnter(const std::string& folder);

// folder when it can be entered, else the nearest folder above it that can
// (a folder removed meanwhile, or its rights taken away); the root when
// none can.
std::string NearestEnterable(std::string folder);

} // namespace kestra
