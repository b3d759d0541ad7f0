/*
 * Turns include-list entries into the files to put in an archive, and clears away the originals
 * after a move. One TChooser takes the entries in order: Take sends a single file to TakeFile and
 * a folder to Walk, which calls itself for subfolders and hands its files to TakeFile as well.
 * There the archive itself and clashing stored names are dropped. RemoveMovedFiles deletes what it
 * is given without a check, so it may be called only once the files are in the archive.
 */
#include "tools/common/sourcefiles.h"

#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace kestra {

namespace {

// The path without an empty, "." or ".." folder: what an archive may keep.
std::string StoredPath(std::string_view path) {
    // A ".." is dropped, not resolved: "../a//b" gives "a/b", and so does "a/../b".
    std::string stored;
    while (!path.empty()) {
        const std::size_t end = std::min(path.find('/'), path.size());
        const std::string_view part = path.substr(0, end);
        if (!part.empty() && part != "." && part != "..") {
            stored += stored.empty() ? "" : "/";
            stored += part;
        }
        path.remove_prefix(std::min(end + 1, path.size()));
    }
    return stored;
}

// Device and inode together name a file whatever path leads to it. Known is false when the file
// could not be looked up, and such an identity must not be compared.
struct TFileIdentity {
    dev_t Device = 0;
    ino_t Inode = 0;
    bool Known = false;
};

// A folder itself, not a link to one: walks never follow links to folders,
// which may lead outside the tree or round in a circle.
bool IsRealFolder(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

TFileIdentity IdentityOf(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) {
        return {};
    }
    return {info.st_dev, info.st_ino, true};
}

// Gathers one choice over several calls of Take. It holds the rules by reference, so they have to
// outlive it.
class TChooser {
public:
    explicit TChooser(const TSourceRules& rules)
        : Rules(rules), ArchiveIdentity(IdentityOf(rules.Archive)) {}

    void Take(const TListEntry& entry) {
        switch (entry.Kind) {
        case TEntryKind::Everything:
            // The empty path stands for the current folder. Nothing goes into Choice.Folders here,
            // so a move of "*" names no folders to clear away.
            Walk({});
            return;
        case TEntryKind::FolderContents:
            TakeFolder(entry.Name, entry.Name + "/");
            return;
        case TEntryKind::Name:
            break;
        }
        const std::optional<TFileInfo> info = GetFileInfo(entry.Name);
        if (!info) {
            Choice.Problems.push_back(DisplayName(entry.Name) + ": no such file or folder.");
        } else if (!info->IsDirectory) {
            TakeFile(entry.Name, *info);
        } else if (Rules.Recurse) {
            TakeFolder(entry.Name, entry.Name);
        } else {
            Choice.Problems.push_back(DisplayName(entry.Name) +
                                      ": a folder, left out without recursion.");
        }
    }

    TSourceChoice Choice;

private:
    void TakeFolder(const std::string& folder, const std::string& written) {
        if (!IsDirectory(folder)) {
            Choice.Problems.push_back(DisplayName(written) + ": no such folder.");
            return;
        }
        Choice.Folders.push_back(folder);
        Walk(folder);
    }

    void Walk(const std::string& folder) {
        const std::optional<std::vector<TFolderEntry>> contents = FolderContents(folder);
        if (!contents) {
            Choice.Problems.push_back(DisplayName(folder.empty() ? "." : folder) +
                                      ": the folder cannot be read.");
            return;
        }
        for (const TFolderEntry& entry : *contents) {
            if (entry.IsDirectory) {
                // Subfolders that are not entered leave no line in Problems.
                if (Rules.Recurse && IsRealFolder(entry.Path)) {
                    Walk(entry.Path);
                }
            } else if (const std::optional<TFileInfo> info = GetFileInfo(entry.Path)) {
                TakeFile(entry.Path, *info);
            }
        }
    }

    void TakeFile(const std::string& path, const TFileInfo& info) {
        const TFileIdentity identity = IdentityOf(path);
        // Identities rather than paths are compared, so the archive is also recognised through a
        // link or under another path. An archive that does not exist yet has no identity, and
        // nothing is held back.
        if (ArchiveIdentity.Known && identity.Known && identity.Device == ArchiveIdentity.Device &&
            identity.Inode == ArchiveIdentity.Inode) {
            return;
        }
        std::string stored = Rules.KeepFolders ? StoredPath(path) : BaseNameOf(path);
        // Without folders "a/x.txt" and "b/x.txt" both become "x.txt"; the second insert fails, so
        // the file met first wins.
        if (!Stored.insert(stored).second) {
            Choice.Problems.push_back(DisplayName(path) +
                                      ": another file goes into the archive as " +
                                      DisplayName(stored) + "; this one is left out.");
            return;
        }
        Choice.Files.push_back({path, std::move(stored), info.Size, info.ModificationTime});
    }

    const TSourceRules& Rules;
    const TFileIdentity ArchiveIdentity;
    std::set<std::string> Stored;
};

// Subfolders are handled before the folder itself, so one that holds nothing but empty folders
// goes too. rmdir refuses a folder that still has something in it, which is what protects
// remaining files.
void RemoveEmptyFolders(const std::string& folder) {
    const std::optional<std::vector<TFolderEntry>> contents = FolderContents(folder);
    if (!contents) {
        return;
    }
    for (const TFolderEntry& entry : *contents) {
        if (IsRealFolder(entry.Path)) {
            RemoveEmptyFolders(entry.Path);
        }
    }
    ::rmdir(folder.c_str());
}

} // namespace

TSourceChoice ChooseSourceFiles(const std::vector<TListEntry>& entries, const TSourceRules& rules) {
    TChooser chooser(rules);
    for (const TListEntry& entry : entries) {
        chooser.Take(entry);
    }
    // Choice is a member of the chooser, so the return would copy it without the move.
    return std::move(chooser.Choice);
}

void RemoveMovedFiles(const std::vector<std::string>& files,
                      const std::vector<std::string>& folders, std::vector<std::string>& problems) {
    for (const std::string& file : files) {
        if (::unlink(file.c_str()) != 0) {
            problems.push_back(
                DisplayName(file) +
                ": is in the archive but could not be removed: " + std::strerror(errno) + ".");
        }
    }
    // The files have to go first, since only then can their folders be empty.
    for (const std::string& folder : folders) {
        RemoveEmptyFolders(folder);
    }
}

} // namespace kestra
