#pragma once

// Kestra's include lists as a front-end reads them: one exact name per line,
// "NAME/*" for every file of the folder NAME, "*" for every file of the
// current folder. Names are never patterns: '*', '?' or '[' inside a name
// are just characters of it.

#include "tools/common/tool.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestra {

enum class TEntryKind { Name, FolderContents, Everything };

struct TListEntry {
    TEntryKind Kind = TEntryKind::Name;
    std::string Name; // the file, or the folder of FolderContents; empty for Everything

    bool operator==(const TListEntry&) const = default;
};

TListEntry ClassifyEntry(std::string_view line);

// The entries of a list's text in their order; empty lines name nothing. The
// last line may lack its line feed.
std::vector<TListEntry> ReadListText(std::string_view text);

// The entries of a list file; none when the file cannot be read.
std::optional<std::vector<TListEntry>> ReadListFile(const std::string& path);

// The entries of the list that the line feeds to standard input ("<list");
// none when standard input is a terminal, as it is when the line names no
// list.
std::optional<std::vector<TListEntry>> ReadListFromInput();

// The entries of every list file in order, then the names given on the
// command line (read the same way). None, after saying which, when a list
// file cannot be read.
std::optional<std::vector<TListEntry>> GatherEntries(const TTool& tool,
                                                     const std::vector<std::string>& listFiles,
                                                     const std::vector<std::string>& names);

// An entry of a folder on disk, with the folder's path before its name
// ("SUB/a.txt"; just "a.txt" in the current folder).
struct TFolderEntry {
    std::string Path;
    bool IsDirectory = false;
};

// Every entry of folder ("" for the current one), hidden ones included (a
// folder's "every file" that skipped them would lose files), devices, FIFOs
// and sockets left out, sorted by name. None when it cannot be read.
std::optional<std::vector<TFolderEntry>> FolderContents(const std::string& folder);

} // namespace kestra
