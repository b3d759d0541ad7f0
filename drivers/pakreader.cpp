#include "drivers/pakreader.h"

#include "drivers/bytes.h"
#include "drivers/headerwindow.h"

namespace kestra {

namespace {

// A PAK archive is an ARC archive: a run of members, each a header and its
// stored data, ended by a header whose method is 0.
//
//   +0   1  marker 1A
//   +1   1  method; 0 ends the archive
//   +2   13 name, NUL-padded, at most 12 characters
//   +15  4  stored size
//   +19  2  DOS date
//   +21  2  DOS time
//   +23  2  CRC
//   +25  4  original size (not in method 1 headers, whose data is stored
//           as it is: 25 bytes)
constexpr std::uint8_t Marker = 0x1A;
constexpr std::size_t MarkerOffset = 0;
constexpr std::size_t MethodOffset = 1;
constexpr std::size_t NameOffset = 2;
constexpr std::size_t NameLength = 12;
constexpr std::size_t StoredSizeOffset = 15;
constexpr std::size_t OriginalSizeOffset = 25;
constexpr std::size_t HeaderLength = 29;
constexpr std::size_t OldHeaderLength = 25;
constexpr std::size_t PrefixLength = 2;

constexpr std::uint8_t EndOfArchive = 0;
constexpr std::uint8_t OldStoredMethod = 1;

struct TPakHeader {
    TArchiveMember Member;
    std::uint64_t Next = 0;
};

// The member at offset; none at the end marker, at the end of the file and
// at anything that is not a header.
std::optional<TPakHeader> ReadHeader(THeaderWindow& window, std::uint64_t offset) {
    const auto prefix = window.Bytes(offset, PrefixLength);
    if (!prefix || Le8(*prefix, MarkerOffset) != Marker ||
        Le8(*prefix, MethodOffset) == EndOfArchive) {
        return std::nullopt;
    }
    const bool isOld = Le8(*prefix, MethodOffset) == OldStoredMethod;
    const std::size_t length = isOld ? OldHeaderLength : HeaderLength;
    const auto header = window.Bytes(offset, length);
    if (!header) {
        return std::nullopt;
    }
    const std::uint32_t storedSize = Le32(*header, StoredSizeOffset);
    TPakHeader result;
    result.Member.Name = std::string(UpToNul(header->subspan(NameOffset, NameLength)));
    result.Member.ShownName = ShownArchiveName(result.Member.Name);
    result.Member.Size = isOld ? storedSize : Le32(*header, OriginalSizeOffset);
    result.Next = offset + length + storedSize;
    return result;
}

} // namespace

bool ReadPakDirectory(const TArchiveFile& file, std::vector<TArchiveMember>& members) {
    THeaderWindow window(file);
    std::uint64_t offset = 0;
    // A stored size cannot lead backwards: sizes are unsigned and offsets 64
    // bits wide, and one that leads beyond the file ends the walk at the
    // next header.
    while (auto header = ReadHeader(window, offset)) {
        if (!header->Member.Name.empty()) {
            members.push_back(std::move(header->Member));
        }
        offset = header->Next;
    }
    return true;
}

} // namespace kestra
