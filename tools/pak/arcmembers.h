#pragma once

// The members of an ARC archive, which PAK archives are, as pak needs them.
//
// An archive is a run of members, each a header and its stored data, ended
// by the two bytes 1A 00. PAK may keep further records after that end,
// which name no members. Numbers are little-endian.
//
//   +0   1  marker 1A
//   +1   1  method; 0 ends the archive, 1 is the old stored method whose
//           header stops before the original size
//   +2  13  name, NUL-padded: at most 12 characters, no folders
//   +15  4  stored size
//   +19  2  DOS date
//   +21  2  DOS time
//   +23  2  CRC-16 of the original
//   +25  4  original size (method 1: none; it is the stored size)
//
// The next member starts after the header and its stored data.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace kestra {

// What an ARC member's name can hold.
inline constexpr std::size_t ArcNameLimit = 12;

struct TArcMember {
    std::string Name;
    std::uint32_t Size = 0;
    std::time_t ModificationTime = 0;
};

// The members of the archive at path in their order; none, with error set,
// when it cannot be read or a header is damaged.
std::optional<std::vector<TArcMember>> ReadArcMembers(const std::string& path, std::string& error);

} // namespace kestra
