#pragma once

// PAK archives, which are ARC archives: the one reader both the panes and
// pak use.

#include "formats/directoryreader.h"
#include "formats/readresult.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace kestra {

// What an ARC member's name can hold.
inline constexpr std::size_t ArcNameLimit = 12;

struct TArcEntry {
    std::string Name;       // as stored: no folders
    std::uint32_t Size = 0; // original
    std::time_t ModificationTime = 0;
};

using TArcArchive = TReadEntries<TArcEntry>;

// The entries of an ARC or PAK archive. A file that does not start with the
// marker byte 1A is NotThisFormat; a damaged header, or a member cut off,
// ends the walk as Damaged. What PAK keeps after the end marker names no
// members and is not read.
TArcArchive ReadArcArchive(const TArchiveFile& file);

// The members a pane lists: what ReadArcArchive read, even of a damaged
// archive; false when the file is no ARC archive.
bool ReadPakDirectory(const TArchiveFile& file, TArchiveMembers& members);

} // namespace kestra
