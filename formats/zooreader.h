#pragma once

// ZOO archives (the layout is drawn in formats/zoolayout.h): the one reader
// both the panes and Kestra's own ZOO writer use.

#include "formats/directoryreader.h"
#include "formats/readresult.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace kestra {

struct TZooEntry {
    // The folder and the long name joined by '/'; the DOS name when the
    // entry has no long name.
    std::string Name;
    std::uint32_t Position = 0; // of the entry
    std::uint32_t Length = 0;   // of the entry, variable part included
    std::uint32_t DataPosition = 0;
    std::uint32_t StoredSize = 0;
    std::uint32_t OriginalSize = 0;
    std::time_t ModificationTime = 0;
    std::uint32_t CommentPosition = 0;
    std::uint16_t CommentLength = 0;
    bool IsDeleted = false;
};

// Entries come in the order of the chain, deleted entries included: unar
// and lsar number the members in this order.
struct TZooArchive : TReadEntries<TZooEntry> {
    std::uint32_t CommentPosition = 0;
    std::uint16_t CommentLength = 0;
    std::uint8_t VersionData = 0;
};

// The entries of a ZOO archive, following its chain of directory entries. A
// file without the archive header's tag is NotThisFormat; an entry that is
// damaged, lies outside the file or whose member or comment does, and a
// chain that does not lead forward end the walk as Damaged.
TZooArchive ReadZooArchive(const TArchiveFile& file);

// The same of an archive held whole in memory, as the ZOO writer holds the
// archive it rewrites.
TZooArchive ReadZooArchive(std::string_view bytes);

// The members a pane lists: the entries ReadZooArchive read that are not
// deleted, even of a damaged archive; false when the file is no ZOO
// archive.
bool ReadZooDirectory(const TArchiveFile& file, TArchiveMembers& members);

} // namespace kestra
