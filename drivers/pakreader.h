#pragma once

#include "drivers/directoryreader.h"

namespace kestra {

// The members of a PAK archive (the ARC layout). A damaged header or a size
// that leads outside the file ends the listing; the walk itself does not
// fail.
bool ReadPakDirectory(const TArchiveFile& file, std::vector<TArchiveMember>& members);

} // namespace kestra
