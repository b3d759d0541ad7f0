#pragma once

// The members of an LZH archive as lha_e needs them: their exact names, the
// names lhasa extracts them under, sizes and times.
//
// An LZH archive is a run of members, each a header and its stored data,
// ended by a 0 byte or the end of the file. Byte 20 of a header tells its
// level; numbers are little-endian.
//
// Levels 0 and 1 (header length H + 2):
//
//   +0   1  H
//   +1   1  checksum
//   +2   5  method, such as -lh5- (-lhd- for a folder)
//   +7   4  stored size (level 1: extended headers included)
//   +11  4  original size
//   +15  4  DOS time (low word) and date (high word)
//   +19  1  attribute
//   +20  1  level
//   +21  1  name length N
//   +22  N  name; level 0 keeps the folders in it, with backslashes
//   +22+N 2 CRC of the original
//   level 1 only: +24+N 1 OS id; +H 2 size of the first extended header
//
// Level 2 (header length T, extended headers included):
//
//   +0   2  T
//   +2   5  method
//   +7   4  stored size
//   +11  4  original size
//   +15  4  Unix time
//   +20  1  level
//   +21  2  CRC of the original
//   +23  1  OS id
//   +24  2  size of the first extended header
//
// Extended headers follow one another: 2 bytes size S (0 ends them), 1 byte
// type, S - 3 bytes of data. Type 1 holds the name, type 2 the folder, whose
// parts end in 0xFF. The next member starts after the header and its stored
// data.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestra {

struct TLzhMember {
    std::string Name;      // folder and name, '/' between folders, bytes as stored
    std::string LhasaName; // what lhasa calls it and extracts it as
    std::uint32_t Size = 0;
    std::time_t ModificationTime = 0;
    bool IsFolder = false;
};

// The members of the archive at path in their order; none, with error set,
// when it cannot be read or a header is damaged.
std::optional<std::vector<TLzhMember>> ReadLzhMembers(const std::string& path, std::string& error);

// lhasa's pattern match of its extraction filters: '*' any run, '?' any
// one character, everything else itself.
bool LhasaMatches(std::string_view pattern, std::string_view name);

} // namespace kestra
