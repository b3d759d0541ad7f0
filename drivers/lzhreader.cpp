#include "drivers/lzhreader.h"

#include "drivers/bytes.h"
#include "drivers/headerwindow.h"

namespace kestra {

namespace {

// An LZH archive is a run of members, each a header and its stored data,
// ended by a 0 byte or the end of the file. Three header levels are in use;
// byte 20 tells which, and each has its own layout.
//
// Levels 0 and 1 (header length H + 2):
//
//   +0   1  H
//   +1   1  checksum
//   +2   5  method, such as -lh5- (-lhd- for a directory)
//   +7   4  stored size (level 1: including the extended headers)
//   +11  4  original size
//   +15  4  DOS date and time
//   +19  1  attribute
//   +20  1  level
//   +21  1  name length N
//   +22  N  name; level 0 holds the path too, with backslashes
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
//   +19  1  reserved
//   +20  1  level
//   +21  2  CRC of the original
//   +23  1  OS id
//   +24  2  size of the first extended header
//
// An extended header of size S: 1 byte type, S - 3 bytes of data, 2 bytes
// size of the next one (0 ends the chain). Type 1 holds the name, type 2
// the folder, whose parts end in 0xFF.
constexpr std::size_t ShortHeaderSizeOffset = 0;
constexpr std::size_t LongHeaderSizeOffset = 0;
constexpr std::size_t StoredSizeOffset = 7;
constexpr std::size_t OriginalSizeOffset = 11;
constexpr std::size_t LevelOffset = 20;
constexpr std::size_t NameLengthOffset = 21;
constexpr std::size_t NameOffset = 22;
constexpr std::size_t CommonLength = 22; // up to the level and level 0/1's name length

constexpr std::size_t ShortHeaderExtra = 2; // the two bytes H does not count
constexpr std::size_t Level0TailLength = 2; // CRC
constexpr std::size_t Level1TailLength = 5; // CRC, OS id, first extended size
constexpr std::size_t Level2FirstExtendedOffset = 24;
constexpr std::size_t Level2MinimumLength = 26;

constexpr std::size_t ExtendedSizeLength = 2;
constexpr std::size_t MinimumExtendedSize = 3; // type and the next size
constexpr std::uint8_t NameExtension = 1;
constexpr std::uint8_t FolderExtension = 2;

constexpr std::uint8_t EndOfArchive = 0;

struct TLzhHeader {
    TArchiveMember Member;
    std::uint64_t Next = 0; // where the next member starts
};

// The name as lhasa gives it, and matches on extraction: the backslashes of
// a level 0 or 1 name and the 0xFF of a folder become '/', the name of an
// extended header stays as stored. A list shows every backslash as '/'.
struct TPathParts {
    std::string Folder; // with a trailing '/' unless empty
    std::string Name;
};

std::string FolderPath(TBytes stored) {
    std::string folder(UpToNul(stored));
    for (char& c : folder) {
        if (static_cast<unsigned char>(c) == 0xFF) {
            c = '/';
        }
    }
    // Some writers leave the last separator out.
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

// Follows the extended headers whose first size field is at sizeOffset;
// false when the chain does not end within limit.
bool ReadExtendedHeaders(THeaderWindow& window, std::uint64_t sizeOffset, std::uint64_t limit,
                         TPathParts& parts) {
    for (;;) {
        if (sizeOffset + ExtendedSizeLength > limit) {
            return false;
        }
        const auto sizeField = window.Bytes(sizeOffset, ExtendedSizeLength);
        if (!sizeField) {
            return false;
        }
        const std::uint16_t size = Le16(*sizeField, 0);
        if (size == 0) {
            return true;
        }
        const std::uint64_t start = sizeOffset + ExtendedSizeLength;
        if (size < MinimumExtendedSize || start + size > limit) {
            return false;
        }
        // The type and the data; the next size is read on the next round.
        const auto extension = window.Bytes(start, size - ExtendedSizeLength);
        if (!extension) {
            return false;
        }
        const TBytes data = extension->subspan(1);
        switch (Le8(*extension, 0)) {
        case NameExtension:
            parts.Name = UpToNul(data);
            break;
        case FolderExtension:
            parts.Folder = FolderPath(data);
            break;
        default:
            break;
        }
        sizeOffset = start + size - ExtendedSizeLength;
    }
}

TLzhHeader HeaderOf(const TPathParts& parts, std::uint32_t originalSize, std::uint64_t next) {
    TLzhHeader header;
    header.Member.Name = parts.Folder + parts.Name;
    header.Member.ShownName = ShownArchiveName(WithSlashes(header.Member.Name));
    header.Member.Size = originalSize;
    header.Next = next;
    return header;
}

std::optional<TLzhHeader> ReadShortHeader(THeaderWindow& window, std::uint64_t offset,
                                          TBytes common, bool isLevel1) {
    const std::size_t length = Le8(common, ShortHeaderSizeOffset) + ShortHeaderExtra;
    const std::size_t nameLength = Le8(common, NameLengthOffset);
    const std::size_t tailLength = isLevel1 ? Level1TailLength : Level0TailLength;
    if (NameOffset + nameLength + tailLength > length) {
        return std::nullopt;
    }
    const auto header = window.Bytes(offset, length);
    if (!header) {
        return std::nullopt;
    }
    TPathParts parts;
    parts.Name = WithSlashes(UpToNul(header->subspan(NameOffset, nameLength)));
    const std::uint32_t originalSize = Le32(*header, OriginalSizeOffset);
    const std::uint64_t next = offset + length + Le32(*header, StoredSizeOffset);
    // Level 1 counts its extended headers in the stored size.
    if (isLevel1 &&
        !ReadExtendedHeaders(window, offset + length - ExtendedSizeLength, next, parts)) {
        return std::nullopt;
    }
    return HeaderOf(parts, originalSize, next);
}

std::optional<TLzhHeader> ReadLongHeader(THeaderWindow& window, std::uint64_t offset,
                                         TBytes common) {
    const std::uint16_t length = Le16(common, LongHeaderSizeOffset);
    if (length < Level2MinimumLength) {
        return std::nullopt;
    }
    const auto header = window.Bytes(offset, length);
    if (!header) {
        return std::nullopt;
    }
    const std::uint32_t originalSize = Le32(*header, OriginalSizeOffset);
    const std::uint64_t next = offset + length + Le32(*header, StoredSizeOffset);
    TPathParts parts;
    if (!ReadExtendedHeaders(window, offset + Level2FirstExtendedOffset, offset + length, parts)) {
        return std::nullopt;
    }
    return HeaderOf(parts, originalSize, next);
}

// The member at offset; none at the end marker, at the end of the file and
// at a damaged header.
std::optional<TLzhHeader> ReadHeader(THeaderWindow& window, std::uint64_t offset) {
    const auto common = window.Bytes(offset, CommonLength);
    if (!common || Le8(*common, 0) == EndOfArchive) {
        return std::nullopt;
    }
    switch (Le8(*common, LevelOffset)) {
    case 0:
        return ReadShortHeader(window, offset, *common, false);
    case 1:
        return ReadShortHeader(window, offset, *common, true);
    case 2:
        return ReadLongHeader(window, offset, *common);
    default:
        return std::nullopt;
    }
}

} // namespace

bool ReadLzhDirectory(const TArchiveFile& file, std::vector<TArchiveMember>& members) {
    THeaderWindow window(file);
    std::uint64_t offset = 0;
    while (auto header = ReadHeader(window, offset)) {
        if (!header->Member.Name.empty()) {
            members.push_back(std::move(header->Member));
        }
        offset = header->Next;
    }
    return true;
}

} // namespace kestra
