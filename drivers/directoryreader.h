#pragma once

// The frame every archive directory reader runs in. A reader is a pure
// function from an archive's bytes to its members in stored order.

#include "drivers/archivefile.h"
#include "drivers/compressionobject.h"

#include <string>
#include <vector>

namespace kestra {

// Appends the members a reader lists to members; false when the walk fails
// (the members read so far stay).
using TDirectoryReader = bool (*)(const TArchiveFile& file, std::vector<TArchiveMember>& members);

// Opens archive, runs reader over it into directory.Members and, on success,
// sets directory.ArchiveId to archiverId and returns 0. Returns -1 when the
// archive cannot be opened or the walk fails; the members read so far stay.
int ReadArchiveDirectory(const std::string& archive, TArchiveDirectory& directory,
                         TDirectoryReader reader, int archiverId);

} // namespace kestra
