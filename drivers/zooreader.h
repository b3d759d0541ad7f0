#pragma once

#include "drivers/directoryreader.h"

namespace kestra {

// The members of a ZOO archive, following its chain of directory entries. A
// damaged entry or a chain that does not lead forward ends the listing; the
// walk itself does not fail.
bool ReadZooDirectory(const TArchiveFile& file, std::vector<TArchiveMember>& members);

} // namespace kestra
