#pragma once

#include "formats/directoryreader.h"

namespace kestra {

// The members of a ZIP archive from its central directory.
bool ReadZipDirectory(const TArchiveFile& file, TArchiveMembers& members);

} // namespace kestra
