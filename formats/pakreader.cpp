#include "formats/pakreader.h"

#include "formats/bytes.h"
#include "formats/dostime.h"
#include "formats/headerwindow.h"

#include <optional>

namespace kestra {

namespace {

// An ARC archive is a run of members, each a header and its stored data,
// ended by the two bytes 1A 00.
//
//   +0   1  marker 1A
//   +1   1  method; 0 ends the archive, 1 is the old stored method whose
//           header stops before the original size
//   +2   13 name, NUL-padded, at most 12 characters
//   +15  4  stored size
//   +19  2  DOS date
//   +21  2  DOS time
//   +23  2  CRC-16 of the original
//   +25  4  original size (method 1: none; it is the stored size)
//
// The next member starts after the header and its stored data.
constexpr std::uint8_t Marker = 0x1A;
constexpr std::size_t MarkerOffset = 0;
constexpr std::size_t MethodOffset = 1;
constexpr std::size_t NameOffset = 2;
constexpr std::size_t StoredSizeOffset = 15;
constexpr std::size_t DateOffset = 19;
constexpr std::size_t TimeOffset = 21;
constexpr std::size_t OriginalSizeOffset = 25;
constexpr std::size_t HeaderLength = 29;
constexpr std::size_t OldHeaderLength = 25;
constexpr std::size_t PrefixLength = 2;

constexpr std::uint8_t EndOfArchive = 0;
constexpr std::uint8_t OldStoredMethod = 1;

struct TArcHeader {
    TArcEntry Entry;
    std::uint64_t Next = 0;
};

TArcHeader HeaderOf(TBytes header, std::uint64_t offset, bool isOld) {
    const std::uint32_t storedSize = Le32(header, StoredSizeOffset);
    TArcHeader result;
    result.Entry.Name = std::string(UpToNul(header.subspan(NameOffset, ArcNameLimit)));
    result.Entry.Size = isOld ? storedSize : Le32(header, OriginalSizeOffset);
    result.Entry.ModificationTime = TimeOfDos({Le16(header, DateOffset), Le16(header, TimeOffset)});
    // Sizes are unsigned and offsets 64 bits wide: a stored size cannot
    // lead backwards.
    result.Next = offset + header.size() + storedSize;
    return result;
}

bool HasSignature(THeaderWindow& window) {
    const auto marker = window.Bytes(MarkerOffset, 1);
    return marker && Le8(*marker, 0) == Marker;
}

} // namespace

TArcArchive ReadArcArchive(const TArchiveFile& file) {
    THeaderWindow window(file);
    TArcArchive archive;
    if (!HasSignature(window)) {
        archive.Result = {TReadCode::NotThisFormat, "not an ARC or PAK archive"};
        return archive;
    }
    for (std::uint64_t offset = 0;;) {
        const auto prefix = window.Bytes(offset, PrefixLength);
        if (!prefix || Le8(*prefix, MarkerOffset) != Marker) {
            archive.Result = {TReadCode::Damaged, "a header is damaged or missing"};
            return archive;
        }
        const std::uint8_t method = Le8(*prefix, MethodOffset);
        if (method == EndOfArchive) {
            return archive;
        }
        const bool isOld = method == OldStoredMethod;
        const auto header = window.Bytes(offset, isOld ? OldHeaderLength : HeaderLength);
        if (!header) {
            archive.Result = {TReadCode::Damaged, "a header is cut off"};
            return archive;
        }
        TArcHeader read = HeaderOf(*header, offset, isOld);
        archive.Entries.push_back(std::move(read.Entry));
        if (read.Next > window.Size()) {
            archive.Result = {TReadCode::Damaged, "a member is cut off"};
            return archive;
        }
        offset = read.Next;
    }
}

bool ReadPakDirectory(const TArchiveFile& file, TArchiveMembers& members) {
    const TArcArchive archive = ReadArcArchive(file);
    for (const TArcEntry& entry : archive.Entries) {
        AppendMember(members, entry.Name, entry.Name, entry.Size);
    }
    return archive.Result.Code != TReadCode::NotThisFormat;
}

} // namespace kestra
