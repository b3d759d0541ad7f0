#pragma once

// LZH archives (header levels 0, 1 and 2): the one reader both the panes
// and lha_e use.

#include "formats/directoryreader.h"
#include "formats/readresult.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace kestra {

struct TLzhEntry {
    std::string Name;       // folder and name, '/' between folders, other bytes as stored
    std::uint32_t Size = 0; // original
    std::time_t ModificationTime = 0;
    std::uint8_t SystemId = 0; // the writing system's id; level 0 keeps none and gives 0
    bool IsFolder = false;
};

using TLzhArchive = TReadEntries<TLzhEntry>;

// The entries of an LZH archive. A file that does not start like one
// (a lone end byte or a header's method id) is NotThisFormat; a header that
// is damaged or a member cut off ends the walk as Damaged.
TLzhArchive ReadLzhArchive(const TArchiveFile& file);

// The members a pane lists: what ReadLzhArchive read, even of a damaged
// archive; false when the file is no LZH archive.
bool ReadLzhDirectory(const TArchiveFile& file, TArchiveMembers& members);

} // namespace kestra
