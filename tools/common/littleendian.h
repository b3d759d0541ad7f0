/*
 * Reads and writes numbers of up to four bytes in archive headers, lowest byte first, whatever the
 * byte order of the machine. The fixed-width readers and writers go through one loop each way,
 * except Le8, which needs none.
 */
#pragma once

// Little-endian numbers in archive headers. The caller has checked that the
// bytes are there.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestra {

// Starts at the highest byte and shifts: 34 12 (hex) gives 0x12, then 0x1234. The cast to unsigned
// char keeps a byte such as 0x80 from being sign-extended over the higher bits.
inline std::uint32_t LittleEndian(std::string_view bytes, std::size_t offset, std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t i = width; i-- > 0;) {
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    }
    return value;
}

inline std::uint8_t Le8(std::string_view bytes, std::size_t offset) {
    return static_cast<std::uint8_t>(bytes[offset]);
}

inline std::uint16_t Le16(std::string_view bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(LittleEndian(bytes, offset, 2));
}

inline std::uint32_t Le32(std::string_view bytes, std::size_t offset) {
    return LittleEndian(bytes, offset, 4);
}

// Overwrites in place and never grows the string, so it must already reach offset + width. 0x1234
// with width 2 puts 34, then 12.
inline void PutLittleEndian(std::string& bytes, std::size_t offset, std::uint32_t value,
                            std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) {
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

inline void Put16(std::string& bytes, std::size_t offset, std::uint16_t value) {
    PutLittleEndian(bytes, offset, value, 2);
}

inline void Put32(std::string& bytes, std::size_t offset, std::uint32_t value) {
    PutLittleEndian(bytes, offset, value, 4);
}

// The bytes up to the first NUL, or all of them.
inline std::string_view UpToNul(std::string_view bytes) {
    return bytes.substr(0, std::min(bytes.find('\0'), bytes.size()));
}

} // namespace kestra
