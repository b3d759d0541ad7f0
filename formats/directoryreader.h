#pragma once

// The frame every archive directory reader runs in. A reader is a pure
// function from an archive's bytes to its members in stored order.

#include "formats/archivefile.h"
#include "formats/archivemember.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kestra {

// Appends the members a reader lists to members; false when the walk fails
// (the members read so far stay).
using TDirectoryReader = bool (*)(const TArchiveFile& file, TArchiveMembers& members);

// Opens archive and runs reader over it into directory.Members: 0, or -1
// when the archive cannot be opened or the walk fails; the members read so
// far stay.
int ReadArchiveDirectory(const std::string& archive, TArchiveDirectory& directory,
                         TDirectoryReader reader);

// Appends the member a format's entry stands for: name as stored, and shown
// (the stored name, or the form of it a list shows) decoded for display. A
// nameless entry gets no line: a pane could not name it on a command line.
void AppendMember(TArchiveMembers& members, std::string_view name, std::string_view shown,
                  std::uint64_t size);

} // namespace kestra
