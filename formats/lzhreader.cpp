#include "formats/lzhreader.h"

#include "formats/bytes.h"
#include "formats/dostime.h"
#include "formats/headerwindow.h"

#include <optional>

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
//   +2   5  method, such as -lh5- (-lhd- for a folder)
//   +7   4  stored size (level 1: including the extended headers)
//   +11  4  original size
//   +15  4  DOS time (low word) and date (high word)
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
constexpr std::size_t MethodOffset = 2;
constexpr std::size_t MethodLength = 5;
constexpr std::size_t StoredSizeOffset = 7;
constexpr std::size_t OriginalSizeOffset = 11;
constexpr std::size_t TimeOffset = 15;
constexpr std::size_t LevelOffset = 20;
constexpr std::size_t NameLengthOffset = 21;
constexpr std::size_t NameOffset = 22;
constexpr std::size_t CommonLength = 22; // up to the level and level 0/1's name length

constexpr std::size_t ShortHeaderExtra = 2;  // the two bytes H does not count
constexpr std::size_t Level0TailLength = 2;  // CRC
constexpr std::size_t Level1TailLength = 5;  // CRC, OS id, first extended size
constexpr std::size_t Level1OsAfterName = 2; // past the CRC
constexpr std::size_t Level2OsOffset = 23;
constexpr std::size_t Level2FirstExtendedOffset = 24;
constexpr std::size_t Level2MinimumLength = 26;

constexpr std::size_t ExtendedSizeLength = 2;
constexpr std::size_t MinimumExtendedSize = 3; // type and the next size
constexpr std::uint8_t NameExtension = 1;
constexpr std::uint8_t FolderExtension = 2;

constexpr std::uint8_t EndOfArchive = 0;
constexpr std::string_view FolderMethod = "-lhd-";
constexpr char MethodMark = '-';
constexpr char FolderSeparator = '\xFF';

struct TLzhHeader {
    TLzhEntry Entry;
    std::uint64_t Next = 0; // where the next member starts
};

// The name as lhasa gives it, and matches on extraction: the backslashes of
// a level 0 or 1 name and the 0xFF of a folder become '/', the name of an
// extended header stays as stored; an extended header replaces the folder
// or the name part alone.
struct TPathParts {
    std::string Folder; // with a trailing '/' unless empty
    std::string Name;
};

std::string FolderPath(TBytes stored) {
    std::string folder(UpToNul(stored));
    for (char& c : folder) {
        c = c == FolderSeparator ? '/' : c;
    }
    // Some writers leave the last separator out.
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

TPathParts SplitPath(std::string path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return {{}, std::move(path)};
    }
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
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

// The fields every level keeps in the same place. The name comes from the
// extended headers, read after these: they may move the window the header
// bytes lie in.
TLzhHeader HeaderOf(TBytes header, std::uint8_t systemId, std::time_t time,
                    std::uint64_t headerEnd) {
    TLzhHeader result;
    result.Entry.Size = Le32(header, OriginalSizeOffset);
    result.Entry.ModificationTime = time;
    result.Entry.SystemId = systemId;
    result.Entry.IsFolder = AsText(header.subspan(MethodOffset, MethodLength)) == FolderMethod;
    result.Next = headerEnd + Le32(header, StoredSizeOffset);
    return result;
}

std::time_t DosTimeField(TBytes header) {
    const std::uint32_t dos = Le32(header, TimeOffset);
    return TimeOfDos({static_cast<std::uint16_t>(dos >> 16), static_cast<std::uint16_t>(dos)});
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
    TPathParts parts = SplitPath(WithSlashes(UpToNul(header->subspan(NameOffset, nameLength))));
    const std::uint8_t systemId =
        isLevel1 ? Le8(*header, NameOffset + nameLength + Level1OsAfterName) : 0;
    TLzhHeader result = HeaderOf(*header, systemId, DosTimeField(*header), offset + length);
    // Level 1 counts its extended headers in the stored size.
    if (isLevel1 &&
        !ReadExtendedHeaders(window, offset + length - ExtendedSizeLength, result.Next, parts)) {
        return std::nullopt;
    }
    result.Entry.Name = parts.Folder + parts.Name;
    return result;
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
    TLzhHeader result =
        HeaderOf(*header, Le8(*header, Level2OsOffset), Le32(*header, TimeOffset), offset + length);
    TPathParts parts;
    if (!ReadExtendedHeaders(window, offset + Level2FirstExtendedOffset, offset + length, parts)) {
        return std::nullopt;
    }
    result.Entry.Name = parts.Folder + parts.Name;
    return result;
}

// The member at offset; none at a damaged header.
std::optional<TLzhHeader> ReadHeader(THeaderWindow& window, std::uint64_t offset) {
    const auto common = window.Bytes(offset, CommonLength);
    if (!common) {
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

bool AtEnd(THeaderWindow& window, std::uint64_t offset) {
    const auto first = window.Bytes(offset, 1);
    return offset == window.Size() || (first && Le8(*first, 0) == EndOfArchive);
}

// An archive starts with its end byte (an empty archive) or with a header,
// whose method id reads -???-.
bool HasSignature(THeaderWindow& window) {
    if (window.Size() > 0 && AtEnd(window, 0)) {
        return true;
    }
    const auto method = window.Bytes(MethodOffset, MethodLength);
    return method && Le8(*method, 0) == MethodMark && Le8(*method, MethodLength - 1) == MethodMark;
}

} // namespace

TLzhArchive ReadLzhArchive(const TArchiveFile& file) {
    THeaderWindow window(file);
    TLzhArchive archive;
    if (!HasSignature(window)) {
        archive.Result = {TReadCode::NotThisFormat, "not an LZH archive"};
        return archive;
    }
    std::uint64_t offset = 0;
    while (!AtEnd(window, offset)) {
        std::optional<TLzhHeader> header = ReadHeader(window, offset);
        if (!header) {
            archive.Result = {TReadCode::Damaged, "a header is damaged or cut off"};
            return archive;
        }
        archive.Entries.push_back(std::move(header->Entry));
        if (header->Next > window.Size()) {
            archive.Result = {TReadCode::Damaged, "a member is cut off"};
            return archive;
        }
        offset = header->Next;
    }
    return archive;
}

bool ReadLzhDirectory(const TArchiveFile& file, TArchiveMembers& members) {
    const TLzhArchive archive = ReadLzhArchive(file);
    for (const TLzhEntry& entry : archive.Entries) {
        AppendMember(members, entry.Name, WithSlashes(entry.Name), entry.Size);
    }
    return archive.Result.Code != TReadCode::NotThisFormat;
}

} // namespace kestra
