#pragma once

// File and member names that a shell, an archiver's pattern matching or a
// file format could take for something else, each with the class it stands
// for. Several would run "touch CANARY" if a command line carried them
// unquoted or split; "CANARY" itself never appears where a name is made.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestra::test {

struct THostileName {
    std::string Class;
    std::string Name;
};

// The shared set, in a fixed order; no two names are equal, none holds a
// slash or a NUL.
const std::vector<THostileName>& HostileNames();

// What a command smuggled in by a name would leave behind.
inline constexpr const char* Canary = "CANARY";

// Names outside the set that a name read as a pattern would also match
// ("*", "?", "[ab]"): they must stay as they are wherever the set is worked
// on.
const std::vector<std::string>& Bystanders();

// Bytes that tell the file of each name apart, of a size that differs from
// name to name.
std::string ContentOf(std::size_t index);

// A 64-bit FNV-1a of bytes: enough to tell whether a file changed.
std::uint64_t Fnv(std::string_view bytes);

} // namespace kestra::test
