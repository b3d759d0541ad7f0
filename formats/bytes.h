#pragma once

// What the archive readers and writers share: little-endian fields of
// headers held in memory, and the turning of a stored member name into the
// name a list shows.

#include "platform/files.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kestra {

using TBytes = std::span<const std::byte>;

// The caller has checked that the header holds the field: every reader
// reads a header whole, bounds-checked against the file, before it decodes.
inline std::uint8_t Le8(TBytes header, std::size_t offset) {
    return static_cast<std::uint8_t>(header[offset]);
}

inline std::uint16_t Le16(TBytes header, std::size_t offset) {
    return static_cast<std::uint16_t>(Le8(header, offset) | Le8(header, offset + 1) << 8);
}

inline std::uint32_t Le32(TBytes header, std::size_t offset) {
    return static_cast<std::uint32_t>(Le16(header, offset)) |
           static_cast<std::uint32_t>(Le16(header, offset + 2)) << 16;
}

inline void PutLittleEndian(std::string& header, std::size_t offset, std::uint32_t value,
                            std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) {
        header[offset + i] = static_cast<char>(value >> (8 * i) & 0xFF);
    }
}

// The caller has made the header long enough for the field.
inline void Put16(std::string& header, std::size_t offset, std::uint16_t value) {
    PutLittleEndian(header, offset, value, 2);
}

inline void Put32(std::string& header, std::size_t offset, std::uint32_t value) {
    PutLittleEndian(header, offset, value, 4);
}

inline std::string_view AsText(TBytes bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

inline TBytes AsBytes(std::string_view text) {
    return std::as_bytes(std::span(text.data(), text.size()));
}

// A fixed or counted name field up to its first NUL.
inline std::string_view UpToNul(TBytes field) {
    const std::string_view text = AsText(field);
    return text.substr(0, text.find('\0'));
}

// Code page 437, bytes 0x80 to 0xFF, as Unicode code points.
inline constexpr std::array<char16_t, 128> Cp437High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
inline bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (text.size() - i < length) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            const bool inRange = k == 1 ? (next >= low && next <= high) : (next & 0xC0) == 0x80;
            if (!inRange) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

inline void AppendUtf8(std::string& out, char16_t codePoint) {
    if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | codePoint >> 6);
    } else {
        out += static_cast<char>(0xE0 | codePoint >> 12);
        out += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
    }
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
}

inline std::string Cp437ToUtf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            text += c;
        } else {
            AppendUtf8(text, Cp437High[byte - 0x80]);
        }
    }
    return text;
}

// The name a list shows for a stored member name. These archivers store
// either the writing system's bytes (UTF-8 on Linux) or DOS code page 437,
// and no header says which: a name that is valid UTF-8 is taken as UTF-8,
// any other is read as code page 437. Control characters are replaced, so a
// hostile name cannot drive a terminal or fake a line.
inline std::string ShownArchiveName(std::string_view stored) {
    if (IsUtf8(stored)) {
        return DisplayName(stored);
    }
    return DisplayName(Cp437ToUtf8(stored));
}

// DOS archivers separate folders with a backslash.
inline std::string WithSlashes(std::string_view name) {
    std::string path(name);
    for (char& c : path) {
        if (c == '\\') {
            c = '/';
        }
    }
    return path;
}

} // namespace kestra
