#pragma once

// Archive headers built byte by byte, as the tests write them.

#include <cstdint>
#include <string>

namespace kestra::test {

// value as width bytes, least significant first.
inline std::string Le(std::uint32_t value, int width) {
    std::string bytes;
    for (int i = 0; i < width; ++i) {
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return bytes;
}

} // namespace kestra::test
