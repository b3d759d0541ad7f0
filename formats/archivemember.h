#pragma once

// What the panes list of an archive: its members as a directory reader
// gives them.

#include <cstdint>
#include <string>
#include <vector>

namespace kestra {

// One member of an archive as its directory reader lists it.
struct TArchiveMember {
    std::string Name;       // exactly as stored: what include lists and command lines get
    std::string ShownName;  // decoded for display (UTF-8), control characters replaced
    std::uint64_t Size = 0; // uncompressed
};

// What a directory reader fills. ArchiveId is set to the reader's archiver id
// on success; it stays 0 for an object that reads no archives.
struct TArchiveDirectory {
    int ArchiveId = 0;
    std::vector<TArchiveMember> Members;
};

} // namespace kestra
