#pragma once

// The files on disk that an include list names for adding to an archive,
// each with the name it is to have in the archive, for front-ends that
// choose the files themselves rather than leave it to their backend.

#include "tools/common/listfile.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace kestra {

struct TSourceFile {
    std::string Path;       // as the list gives it, relative to the current folder
    std::string StoredName; // with '/' between folders when folders are kept
    std::uint64_t Size = 0;
    std::time_t ModificationTime = 0;
};

struct TSourceRules {
    bool Recurse = false;     // "FOLDER/*" and "*" take the files of subfolders as well
    bool KeepFolders = false; // the stored name keeps the folders of the path
    std::string Archive;      // never added to itself
};

struct TSourceChoice {
    std::vector<TSourceFile> Files;
    std::vector<std::string> Folders;  // the folders the list names, for a move to empty
    std::vector<std::string> Problems; // one line each for what is left out
};

// Regular files only, links followed; a name that is a folder is taken
// whole only with recursion. A stored name that an earlier file of the
// choice already has is left out. Stored names never begin with '/' and
// hold no "." or ".." folders.
TSourceChoice ChooseSourceFiles(const std::vector<TListEntry>& entries, const TSourceRules& rules);

// Removes the files a move has put into an archive, then the folders the
// list named that this leaves empty. Problems gets a line for each file
// that stays.
void RemoveMovedFiles(const std::vector<std::string>& files,
                      const std::vector<std::string>& folders, std::vector<std::string>& problems);

} // namespace kestra
