#include "formats/zipreader.h"

#include "formats/bytes.h"
#include "formats/headerwindow.h"
#include "platform/files.h"

#include <algorithm>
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

// Le16 and Le32 come with the readers' shared helpers.
std::uint64_t Le64(TBytes bytes, std::size_t at) {
    return static_cast<std::uint64_t>(Le32(bytes, at + 4)) << 32 | Le32(bytes, at);
}

bool HasSignature(TBytes bytes, std::size_t at, std::uint32_t signature) {
    return at <= bytes.size() && bytes.size() - at >= 4 && Le32(bytes, at) == signature;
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
        if (Le32(bytes, at) == EndSignature &&
            Le16(bytes, at + EndCommentLength) <= bytes.size() - at - EndLength) {
            return TDirectoryPlace{tailStart + at, Le32(bytes, at + EndDirectorySize),
                                   Le32(bytes, at + EndDirectoryOffset),
                                   Le16(bytes, at + EndEntries), false};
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
    const std::uint64_t stated = Le64(*locator, LocatorRecordOffset);
    for (const std::uint64_t at :
         {stated, locatorAt - std::min<std::uint64_t>(locatorAt, Zip64EndLength)}) {
        const auto record = ReadRange(file, at, Zip64EndLength);
        if (record && at + Zip64EndLength <= locatorAt &&
            HasSignature(*record, 0, Zip64EndSignature)) {
            return TDirectoryPlace{at, Le64(*record, Zip64EndDirectorySize),
                                   Le64(*record, Zip64EndDirectoryOffset),
                                   Le64(*record, Zip64EndEntries), true};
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
        const std::uint16_t id = Le16(extra, at);
        const std::size_t length = Le16(extra, at + 2);
        at += ExtraBlockHeaderLength;
        if (length > extra.size() - at) {
            return std::nullopt;
        }
        if (id == Zip64ExtraId && length >= 8) {
            return Le64(extra, at);
        }
        at += length;
    }
    return std::nullopt;
}

// The flag marks UTF-8 names; Unix and macOS archivers (zip on Linux among
// them) store UTF-8 without setting it. A name from elsewhere, and one of
// those that is no UTF-8 after all, is read as code page 437, the format's
// own character set, so that every byte shows as something harmless.
std::string ShownNameOf(std::string_view name, std::uint16_t flags, std::uint8_t host) {
    if ((flags & Utf8NameFlag) != 0 || host == UnixHost || host == MacOsXHost) {
        return ShownArchiveName(name);
    }
    return DisplayName(Cp437ToUtf8(name));
}

void AppendMemberOf(TBytes record, std::size_t nameLength, std::size_t extraLength,
                    TArchiveMembers& members) {
    const std::string_view name = AsText(record.subspan(CentralLength, nameLength));
    std::uint64_t size = Le32(record, CentralUncompressedSize);
    if (size == SizeInZip64Field) {
        size = Zip64UncompressedSize(record.subspan(CentralLength + nameLength, extraLength))
                   .value_or(size);
    }
    const std::uint8_t host = Le8(record, CentralHostSystem);
    members.push_back({name, ShownNameOf(name, Le16(record, CentralFlags), host), size});
}

// Walks the central directory's headers, from start to end; what follows the
// last one (a digital signature record) is not read. The headers are read
// through a window rather than the directory at once: a directory of a
// million members would cost as much memory as their listing. The count must
// agree with the end record's: old archivers wrote only its low 16 bits when
// there were more than 65,535 entries and no ZIP64 record.
bool ReadCentralDirectory(THeaderWindow& window, std::uint64_t start, const TDirectoryPlace& place,
                          TArchiveMembers& members) {
    members.reserve(members.size() +
                    std::min<std::uint64_t>(place.Entries, place.Size / CentralLength));
    std::uint64_t count = 0;
    for (std::uint64_t at = start; place.End - at >= 4; ++count) {
        const auto signature = window.Bytes(at, 4);
        if (!signature || !HasSignature(*signature, 0, CentralSignature)) {
            break;
        }
        const auto header = window.Bytes(at, CentralLength);
        if (!header || place.End - at < CentralLength) {
            return false;
        }
        const std::size_t nameLength = Le16(*header, CentralNameLength);
        const std::size_t extraLength = Le16(*header, CentralExtraLength);
        const std::size_t recordLength =
            CentralLength + nameLength + extraLength + Le16(*header, CentralCommentLength);
        const auto record = window.Bytes(at, recordLength);
        if (!record || recordLength > place.End - at) {
            return false;
        }
        AppendMemberOf(*record, nameLength, extraLength, members);
        at += recordLength;
    }
    return place.IsZip64 ? count == place.Entries : (count & 0xFFFF) == place.Entries;
}

} // namespace

bool ReadZipDirectory(const TArchiveFile& file, TArchiveMembers& members) {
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
    THeaderWindow window(file);
    return ReadCentralDirectory(window, start, *place, members);
}

} // namespace kestra
