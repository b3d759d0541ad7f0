#pragma once

#include "drivers/directoryreader.h"

namespace kestra {

// The members of an LZH archive (header levels 0, 1 and 2). A damaged or
// missing header ends the listing; the walk itself does not fail.
bool ReadLzhDirectory(const TArchiveFile& file, std::vector<TArchiveMember>& members);

} // namespace kestra
