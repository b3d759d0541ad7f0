#include "browser/navigation.h"

#include "platform/files.h"
#include "shell/shellpaths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestra {

TLineAction LineAction(const TPaneLocation& location, const TListLine& line, bool isArchiveName) {
    if (location.ArchiveId != TArchiverId::None) {
        return line.IsDirectory ? TLineAction::CloseArchive : TLineAction::ViewMember;
    }
    if (line.IsDirectory) {
        return TLineAction::EnterFolder;
    }
    return isArchiveName ? TLineAction::OpenArchive : TLineAction::OpenFile;
}

std::optional<TPaneMove> EnterFolder(const TPaneLocation& location, const std::string& name) {
    const bool up = name == ParentName;
    const std::string target = up ? ParentOf(location.Path) : JoinPath(location.Path, name);
    if (!CanEnter(target)) {
        return std::nullopt;
    }
    return TPaneMove{{target, TArchiverId::None, {}},
                     {up ? BaseNameOf(location.Path) : std::string(), false}};
}

TPaneMove CloseArchive(const TPaneLocation& location) {
    return {{location.Path, TArchiverId::None, {}}, {BaseNameOf(location.ArchivePath), false}};
}

TPaneLocation OpenedArchive(const TPaneLocation& location, TArchiverId archiveId,
                            const std::string& path) {
    return {location.Path, archiveId, path};
}

std::optional<TPaneMove> ChoosePlace(const TPlaceMemory& memory, const std::string& place) {
    for (const std::string& folder : {memory.LastFolderOn(place), place}) {
        if (CanEnter(folder)) {
            return TPaneMove{{folder, TArchiverId::None, {}}, {{}, false}};
        }
    }
    return std::nullopt;
}

void NoteFolderUsed(TPlaceMemory& memory, const std::string& folder) {
    if (CanEnter(folder)) {
        memory.Remember(folder);
    }
}

// A folder the user may search, with the effective ids: what entering it
// with chdir asked, without changing the process's folder. Search, not read
// (opendir): a folder that may be searched but not read is entered and
// lists only its parent line, and one that may be read but not searched is
// not entered, since none of its entries could be looked at.
bool CanEnter(const std::string& folder) {
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           ::faccessat(AT_FDCWD, folder.c_str(), X_OK, AT_EACCESS) == 0;
}

std::string NearestEnterable(std::string folder) {
    while (!CanEnter(folder) && !IsRoot(folder)) {
        folder = ParentOf(folder);
    }
    return folder;
}

} // namespace kestra
