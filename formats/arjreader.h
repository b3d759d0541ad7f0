#pragma once

#include "formats/directoryreader.h"

namespace kestra {

// The members of an ARJ archive, walking its chain of headers. False when a
// header is damaged or the archive ends before its end marker.
bool ReadArjDirectory(const TArchiveFile& file, TArchiveMembers& members);

} // namespace kestra
