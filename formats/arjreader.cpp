#include "formats/arjreader.h"

#include "formats/bytes.h"
#include "formats/headerwindow.h"

namespace kestra {

namespace {

// An ARJ archive is a chain of headers, the first the archive's own (main)
// header, each later one followed by its member's compressed data:
//
//   +0  2  header id 60 EA
//   +2  2  basic header size n; 0 marks the end of the archive
//   +4  n  basic header
//   ...4   CRC of the basic header
//   then extended headers: 2-byte size s (0 ends them), s bytes, 4-byte CRC
//   then the compressed data (local headers only)
//
// Basic header:
//
//   +0   1  first header size f: where the name starts (30, 34 or 46 as
//           ARJ versions grew the fixed part)
//   +3   1  host OS
//   +6   1  file type: 0 binary, 1 text, 2 main header, 3 directory, ...
//   +12  4  compressed size (in the main header: the modification date)
//   +16  4  original size
//   +f      name, NUL, comment, NUL
constexpr std::uint16_t HeaderId = 0xEA60;
constexpr std::size_t IdOffset = 0;
constexpr std::size_t BasicSizeOffset = 2;
constexpr std::size_t PrefixLength = 4;
constexpr std::size_t CrcLength = 4;
constexpr std::size_t ExtendedSizeLength = 2;

constexpr std::size_t FirstHeaderSizeOffset = 0;
constexpr std::size_t HostOsOffset = 3;
constexpr std::size_t FileTypeOffset = 6;
constexpr std::size_t CompressedSizeOffset = 12;
constexpr std::size_t OriginalSizeOffset = 16;
constexpr std::size_t MinimumFirstHeaderSize = 30;

constexpr std::uint8_t MainHeaderType = 2;

// Hosts whose ARJ may write a backslash between folders.
bool SeparatesWithBackslash(std::uint8_t hostOs) {
    constexpr std::uint8_t MsDos = 0;
    constexpr std::uint8_t Os2 = 5;
    constexpr std::uint8_t Win95 = 10;
    constexpr std::uint8_t Win32 = 11;
    return hostOs == MsDos || hostOs == Os2 || hostOs == Win95 || hostOs == Win32;
}

struct TArjHeader {
    bool IsEnd = false; // the end marker: a basic header size of 0
    bool IsMember = false;
    std::string Name;  // as stored
    std::string Shown; // the stored name with the folders a list shows
    std::uint64_t Size = 0;
    std::uint64_t Next = 0; // where the next header starts
};

// The extended headers behind the basic header at offset; where they end,
// or none when they run out of the file.
std::optional<std::uint64_t> SkipExtendedHeaders(THeaderWindow& window, std::uint64_t offset) {
    for (;;) {
        const auto size = window.Bytes(offset, ExtendedSizeLength);
        if (!size) {
            return std::nullopt;
        }
        offset += ExtendedSizeLength;
        const std::uint16_t length = Le16(*size, 0);
        if (length == 0) {
            return offset;
        }
        offset += length + CrcLength;
    }
}

void ReadMember(TBytes basic, TArjHeader& header) {
    const std::size_t nameStart = Le8(basic, FirstHeaderSizeOffset);
    header.Name = std::string(UpToNul(basic.subspan(nameStart)));
    header.Shown =
        SeparatesWithBackslash(Le8(basic, HostOsOffset)) ? WithSlashes(header.Name) : header.Name;
    header.Size = Le32(basic, OriginalSizeOffset);
}

// The header at offset; none when it is damaged or cut off.
std::optional<TArjHeader> ReadHeader(THeaderWindow& window, std::uint64_t offset,
                                     bool isMainHeader) {
    const auto prefix = window.Bytes(offset, PrefixLength);
    if (!prefix || Le16(*prefix, IdOffset) != HeaderId) {
        return std::nullopt;
    }
    const std::uint16_t basicSize = Le16(*prefix, BasicSizeOffset);
    TArjHeader header;
    if (basicSize == 0) {
        header.IsEnd = true;
        return header;
    }
    const auto basic = window.Bytes(offset + PrefixLength, basicSize);
    if (!basic || basicSize < MinimumFirstHeaderSize) {
        return std::nullopt;
    }
    const std::uint8_t firstHeaderSize = Le8(*basic, FirstHeaderSizeOffset);
    if (firstHeaderSize < MinimumFirstHeaderSize || firstHeaderSize > basicSize) {
        return std::nullopt;
    }
    // The main header has no data behind it; what it holds at offset 12 is
    // a date, not a size.
    const std::uint32_t compressedSize = isMainHeader ? 0 : Le32(*basic, CompressedSizeOffset);
    // Empty files, directories and labels have no compressed data and are
    // not listed.
    header.IsMember =
        !isMainHeader && compressedSize != 0 && Le8(*basic, FileTypeOffset) != MainHeaderType;
    if (header.IsMember) {
        ReadMember(*basic, header);
    }
    const auto dataStart =
        SkipExtendedHeaders(window, offset + PrefixLength + basicSize + CrcLength);
    if (!dataStart) {
        return std::nullopt;
    }
    header.Next = *dataStart + compressedSize;
    return header;
}

} // namespace

bool ReadArjDirectory(const TArchiveFile& file, TArchiveMembers& members) {
    THeaderWindow window(file);
    std::uint64_t offset = 0;
    for (bool isMainHeader = true;; isMainHeader = false) {
        auto header = ReadHeader(window, offset, isMainHeader);
        if (!header) {
            return false;
        }
        if (header->IsEnd) {
            return true;
        }
        if (header->IsMember) {
            AppendMember(members, header->Name, header->Shown, header->Size);
        }
        offset = header->Next;
    }
}

} // namespace kestra
