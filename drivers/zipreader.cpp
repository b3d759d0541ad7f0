#include "drivers/zipreader.h"

#include "platform/files.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace kestra {

namespace {

// The records of the ZIP format (PKWARE's APPNOTE.TXT) that a listing needs.
// All numbers are little-endian. The central directory is found from the end
// of the file, so that local headers, data descriptors and whatever stands
// in front of the archive (a self-extracting program) never matter.
//
// End of central directory record, at most 65,535 comment bytes from the end:
//   +0  50 4B 05 06        +4  disk number        +6  disk of the directory
//   +8  entries (disk)     +10 entries            +12 directory size
//   +16 directory offset   +20 comment length     +22 comment
constexpr std::uint32_t EndSignature = 0x06054B50;
constexpr std::size_t EndLength = 22;
constexpr std::size_t EndEntries = 10;
constexpr std::size_t EndDirectorySize = 12;
constexpr std::size_t EndDirectoryOffset = 16;
constexpr std::size_t EndCommentLength = 20;
constexpr std::size_t MaxCommentLength = 0xFFFF;

// ZIP64 end of central directory locator, right in front of the end record:
//   +0  50 4B 06 07        +4  disk of the ZIP64 end record
//   +8  offset of the ZIP64 end record (8)       +16 number of disks
constexpr std::uint32_t LocatorSignature = 0x07064B50;
constexpr std::size_t LocatorLength = 20;
constexpr std::size_t LocatorRecordOffset = 8;

// ZIP64 end of central directory record, normally right in front of the
// locator; its counts and offsets replace those of the end record:
//   +0  50 4B 06 06        +4  size of the rest (8)  +12 versions
//   +16 disk number        +20 disk of the directory
//   +24 entries (disk, 8)  +32 entries (8)
//   +40 directory size (8) +48 directory offset (8)  +56 extensible data
constexpr std::uint32_t Zip64EndSignature = 0x06064B50;
constexpr std::size_t Zip64EndLength = 56;
constexpr std::size_t Zip64EndEntries = 32;
constexpr std::size_t Zip64EndDirectorySize = 40;
constexpr std::size_t Zip64EndDirectoryOffset = 48;

// Central directory file header, one per member:
//   +0  50 4B 01 02        +4  version made by (high byte: host system)
//   +6  version needed     +8  flags (bit 11: name and comment in UTF-8)
//   +10 method  +12 time  +14 date  +16 CRC-32  +20 compressed size
//   +24 uncompressed size  +28 name length  +30 extra length
//   +32 comment length     +34 disk  +36 internal attributes
//   +38 external attributes  +42 local header offset
//   +46 name, extra field, comment
constexpr std::uint32_t CentralSignature = 0x02014B50;
constexpr std::size_t CentralLength = 46;
constexpr std::size_t CentralHostSystem = 5;
constexpr std::size_t CentralFlags = 8;
constexpr std::size_t CentralUncompressedSize = 24;
constexpr std::size_t CentralNameLength = 28;
constexpr std::size_t CentralExtraLength = 30;
constexpr std::size_t CentralCommentLength = 32;
constexpr std::uint16_t Utf8NameFlag = 0x0800;
constexpr std::uint32_t SizeInZip64Field = 0xFFFFFFFF;

// Extra field: blocks of a 2-byte id, a 2-byte data length and the data. The
// ZIP64 block holds 8-byte values for the header's fields that read
// 0xFFFFFFFF, the uncompressed size first.
constexpr std::size_t ExtraBlockHeaderLength = 4;
constexpr std::uint16_t Zip64ExtraId = 0x0001;

// Hosts whose archivers store names in the system's own character set,
// which is UTF-8 on today's Unix and macOS, without setting the UTF-8 flag.
constexpr std::uint8_t UnixHost = 3;
constexpr std::uint8_t MacOsXHost = 19;

using TBytes = std::span<const std::byte>;

std::uint64_t LittleEndian(TBytes bytes, std::size_t at, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = width; i-- > 0;) {
        value = value << 8 | std::to_integer<std::uint64_t>(bytes[at + i]);
    }
    return value;
}

std::uint16_t Read16(TBytes bytes, std::size_t at) {
    return static_cast<std::uint16_t>(LittleEndian(bytes, at, 2));
}
std::uint32_t Read32(TBytes bytes, std::size_t at) {
    return static_cast<std::uint32_t>(LittleEndian(bytes, at, 4));
}
std::uint64_t Read64(TBytes bytes, std::size_t at) { return LittleEndian(bytes, at, 8); }

bool HasSignature(TBytes bytes, std::size_t at, std::uint32_t signature) {
    return at <= bytes.size() && bytes.size() - at >= 4 && Read32(bytes, at) == signature;
}

// The range is checked against the file's size before anything is allocated,
// so a hostile length cannot ask for more memory than the file holds.
std::optional<std::vector<std::byte>> ReadRange(const TArchiveFile& file, std::uint64_t offset,
                                                std::uint64_t length) {
    if (offset > file.Size() || length > file.Size() - offset) {
        return std::nullopt;
    }
    std::vector<std::byte> bytes(length);
    if (!file.ReadAt(offset, bytes)) {
        return std::nullopt;
    }
    return bytes;
}

struct TDirectoryPlace {
    std::uint64_t End = 0; // where the records behind the central directory begin
    std::uint64_t Size = 0;
    std::uint64_t StatedOffset = 0;
    std::uint64_t Entries = 0;
    bool IsZip64 = false;
};

// Searches back from the end, past an archive comment, for the last end
// record whose comment fits into the file.
std::optional<TDirectoryPlace> FindEndRecord(const TArchiveFile& file) {
    const std::uint64_t tailLength =
        std::min<std::uint64_t>(file.Size(), EndLength + MaxCommentLength);
    const std::uint64_t tailStart = file.Size() - tailLength;
    const auto tail = ReadRange(file, tailStart, tailLength);
    if (!tail || tail->size() < EndLength) {
        return std::nullopt;
    }
    const TBytes bytes(*tail);
    for (std::size_t at = bytes.size() - EndLength + 1; at-- > 0;) {
        if (Read32(bytes, at) == EndSignature &&
            Read16(bytes, at + EndCommentLength) <= bytes.size() - at - EndLength) {
            return TDirectoryPlace{tailStart + at, Read32(bytes, at + EndDirectorySize),
                                   Read32(bytes, at + EndDirectoryOffset),
                                   Read16(bytes, at + EndEntries), false};
        }
    }
    return std::nullopt;
}

// The ZIP64 end record that the locator in front of the end record points
// to. When bytes were put in front of the archive without adjusting its
// offsets, the record is found in its usual place right before the locator.
std::optional<TDirectoryPlace> ReadZip64EndRecord(const TArchiveFile& file,
                                                  std::uint64_t locatorAt) {
    const auto locator = ReadRange(file, locatorAt, LocatorLength);
    if (!locator) {
        return std::nullopt;
    }
    const std::uint64_t stated = Read64(*locator, LocatorRecordOffset);
    for (const std::uint64_t at : {stated, locatorAt - std::min<std::uint64_t>(locatorAt, Zip64EndLength)}) {
        const auto record = ReadRange(file, at, Zip64EndLength);
        if (record && at + Zip64EndLength <= locatorAt &&
            HasSignature(*record, 0, Zip64EndSignature)) {
            return TDirectoryPlace{at, Read64(*record, Zip64EndDirectorySize),
                                   Read64(*record, Zip64EndDirectoryOffset),
                                   Read64(*record, Zip64EndEntries), true};
        }
    }
    return std::nullopt;
}

std::optional<TDirectoryPlace> FindDirectory(const TArchiveFile& file) {
    const auto end = FindEndRecord(file);
    if (!end || end->End < LocatorLength) {
        return end;
    }
    const std::uint64_t locatorAt = end->End - LocatorLength;
    const auto signature = ReadRange(file, locatorAt, 4);
    if (!signature || !HasSignature(*signature, 0, LocatorSignature)) {
        return end;
    }
    return ReadZip64EndRecord(file, locatorAt);
}

std::optional<std::uint64_t> Zip64UncompressedSize(TBytes extra) {
    std::size_t at = 0;
    while (extra.size() - at >= ExtraBlockHeaderLength) {
        const std::uint16_t id = Read16(extra, at);
        const std::size_t length = Read16(extra, at + 2);
        at += ExtraBlockHeaderLength;
        if (length > extra.size() - at) {
            return std::nullopt;
        }
        if (id == Zip64ExtraId && length >= 8) {
            return Read64(extra, at);
        }
        at += length;
    }
    return std::nullopt;
}

void AppendUtf8(std::string& text, char32_t code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | code >> 6);
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | code >> 12);
        text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The upper half of code page 437, the ZIP format's character set for names
// without the UTF-8 flag. The lower half is ASCII; its control characters
// are replaced for display like any others.
constexpr std::array<char16_t, 128> CodePage437 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8,
    0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2,
    0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1,
    0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD,
    0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562,
    0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534,
    0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560,
    0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393,
    0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6,
    0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0,
    0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

std::string FromCodePage437(std::string_view name) {
    std::string text;
    text.reserve(name.size() * 3);
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        AppendUtf8(text, byte < 0x80 ? byte : CodePage437[byte - 0x80]);
    }
    return text;
}

// The length of the well-formed UTF-8 sequence (RFC 3629) at the start of
// text, or 0 when none starts there.
std::size_t Utf8SequenceLength(std::string_view text) {
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;  // of the second byte: no overlong forms,
    unsigned char high = 0xBF; // no surrogates, nothing beyond U+10FFFF
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : low;
        high = lead == 0xED ? 0x9F : high;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

// text with every byte that starts no well-formed sequence replaced by
// U+FFFD: a stray byte such as 0x9B (the 8-bit CSI) must not reach a
// terminal. invalid counts the replacements.
std::string WellFormedUtf8(std::string_view text, std::size_t& invalid) {
    std::string result;
    result.reserve(text.size());
    invalid = 0;
    while (!text.empty()) {
        const std::size_t length = Utf8SequenceLength(text);
        if (length == 0) {
            result += "\xEF\xBF\xBD";
            ++invalid;
            text.remove_prefix(1);
        } else {
            result.append(text.substr(0, length));
            text.remove_prefix(length);
        }
    }
    return result;
}

// Flagged names are UTF-8. Unix and macOS archivers store names in UTF-8
// without the flag; a name from there that is not well-formed UTF-8, and
// every name from other hosts, is read as code page 437.
std::string ShownNameOf(std::string_view name, std::uint16_t flags, std::uint8_t host) {
    std::size_t invalid = 0;
    std::string utf8 = WellFormedUtf8(name, invalid);
    const bool fromUtf8Host = (host == UnixHost || host == MacOsXHost) && invalid == 0;
    if ((flags & Utf8NameFlag) != 0 || fromUtf8Host) {
        return DisplayName(utf8);
    }
    return DisplayName(FromCodePage437(name));
}

TArchiveMember MemberOf(TBytes record, std::size_t nameLength, std::size_t extraLength) {
    const TBytes nameBytes = record.subspan(CentralLength, nameLength);
    const std::string_view name(reinterpret_cast<const char*>(nameBytes.data()), nameLength);
    std::uint64_t size = Read32(record, CentralUncompressedSize);
    if (size == SizeInZip64Field) {
        size = Zip64UncompressedSize(record.subspan(CentralLength + nameLength, extraLength))
                   .value_or(size);
    }
    const auto host = std::to_integer<std::uint8_t>(record[CentralHostSystem]);
    return TArchiveMember{std::string(name), ShownNameOf(name, Read16(record, CentralFlags), host),
                          size};
}

// Walks the central directory's headers; what follows the last one (a
// digital signature record) is not read. The count must agree with the end
// record's: old archivers wrote only its low 16 bits when there were more
// than 65,535 entries and no ZIP64 record.
bool ReadCentralDirectory(TBytes directory, const TDirectoryPlace& place,
                          std::vector<TArchiveMember>& members) {
    members.reserve(members.size() +
                    std::min<std::uint64_t>(place.Entries, directory.size() / CentralLength));
    std::uint64_t count = 0;
    std::size_t at = 0;
    while (HasSignature(directory, at, CentralSignature)) {
        if (directory.size() - at < CentralLength) {
            return false;
        }
        const TBytes header = directory.subspan(at);
        const std::size_t nameLength = Read16(header, CentralNameLength);
        const std::size_t extraLength = Read16(header, CentralExtraLength);
        const std::size_t recordLength =
            CentralLength + nameLength + extraLength + Read16(header, CentralCommentLength);
        if (recordLength > header.size()) {
            return false;
        }
        members.push_back(MemberOf(header.first(recordLength), nameLength, extraLength));
        at += recordLength;
        ++count;
    }
    return place.IsZip64 ? count == place.Entries : (count & 0xFFFF) == place.Entries;
}

} // namespace

bool ReadZipDirectory(const TArchiveFile& file, std::vector<TArchiveMember>& members) {
    const auto place = FindDirectory(file);
    if (!place || place->Size > place->End) {
        return false;
    }
    // The directory ends where the records behind it begin. Bytes put in
    // front of the archive (a self-extracting program) shift it from the
    // stated offset; an offset beyond that point means it cannot fit.
    const std::uint64_t start = place->End - place->Size;
    if (place->StatedOffset > start) {
        return false;
    }
    const auto directory = ReadRange(file, start, place->Size);
    return directory && ReadCentralDirectory(*directory, *place, members);
}

} // namespace kestra
