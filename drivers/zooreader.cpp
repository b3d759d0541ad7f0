#include "drivers/zooreader.h"

#include "drivers/bytes.h"
#include "drivers/headerwindow.h"

namespace kestra {

namespace {

// A ZOO archive's header holds at offset 24 the position of the first
// directory entry; the entries form a chain by their next-entry positions.
//
// Directory entry (type 1: 51 bytes; type 2: 56 bytes and a variable part):
//
//   +0   4  tag DC A7 C4 FD
//   +4   1  type
//   +6   4  position of the next entry
//   +10  4  position of the member's data; 0 in the entry that ends the chain
//   +20  4  original size
//   +30  1  deleted flag
//   +38  13 DOS name, NUL-terminated: at most 12 characters
//   +51  2  length of the variable part (type 2)
//   +56     variable part: name length n, folder length d, long name (n
//           bytes), folder (d bytes), each NUL-terminated, then more fields
constexpr std::size_t FirstEntryOffset = 24;
constexpr std::size_t FirstEntryLength = 4;

constexpr std::uint32_t EntryTag = 0xFDC4A7DC;
constexpr std::size_t TagOffset = 0;
constexpr std::size_t TypeOffset = 4;
constexpr std::size_t NextOffset = 6;
constexpr std::size_t DataOffset = 10;
constexpr std::size_t OriginalSizeOffset = 20;
constexpr std::size_t DeletedOffset = 30;
constexpr std::size_t DosNameOffset = 38;
constexpr std::size_t DosNameLength = 12; // of a 13-byte field that ends in a NUL
constexpr std::size_t EntryLength = 51;

constexpr std::uint8_t LongEntryType = 2;
constexpr std::size_t VariableLengthOffset = 51;
constexpr std::size_t LongEntryLength = 56;
constexpr std::size_t LongNameLengthOffset = 0; // in the variable part
constexpr std::size_t FolderLengthOffset = 1;
constexpr std::size_t LongNameOffset = 2;

// Positions are signed in ZOO; a negative one ends the chain.
constexpr std::uint32_t LastPosition = 0x7FFFFFFF;

struct TEntry {
    std::uint64_t Next = 0;
    std::uint64_t End = 0; // where the entry's own bytes end
    bool IsDeleted = false;
    std::uint16_t VariableLength = 0;
    std::string DosName;
    std::uint32_t Size = 0;
};

// The name ZOO 2 keeps beside the DOS name: the folder and the long name,
// joined as unar lists and matches them. The DOS name stands in for a
// missing long name.
std::string EntryName(THeaderWindow& window, std::uint64_t position, const TEntry& entry) {
    if (entry.VariableLength < LongNameOffset) {
        return entry.DosName;
    }
    const auto variable = window.Bytes(position + LongEntryLength, entry.VariableLength);
    if (!variable) {
        return entry.DosName;
    }
    const std::size_t nameLength = Le8(*variable, LongNameLengthOffset);
    const std::size_t folderLength = Le8(*variable, FolderLengthOffset);
    if (LongNameOffset + nameLength + folderLength > entry.VariableLength) {
        return entry.DosName;
    }
    const std::string_view longName = UpToNul(variable->subspan(LongNameOffset, nameLength));
    const std::string_view folder =
        UpToNul(variable->subspan(LongNameOffset + nameLength, folderLength));
    std::string path(folder);
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path += longName.empty() ? std::string_view(entry.DosName) : longName;
}

// The entry at position; none when it is not a directory entry, lies
// outside the file or is the one that ends the chain.
std::optional<TEntry> ReadEntry(THeaderWindow& window, std::uint64_t position) {
    const auto fixed = window.Bytes(position, EntryLength);
    if (!fixed || Le32(*fixed, TagOffset) != EntryTag || Le32(*fixed, DataOffset) == 0) {
        return std::nullopt;
    }
    TEntry entry;
    entry.Next = Le32(*fixed, NextOffset);
    entry.End = position + EntryLength;
    entry.IsDeleted = Le8(*fixed, DeletedOffset) != 0;
    entry.DosName = std::string(UpToNul(fixed->subspan(DosNameOffset, DosNameLength)));
    entry.Size = Le32(*fixed, OriginalSizeOffset);
    if (Le8(*fixed, TypeOffset) == LongEntryType) {
        if (const auto longFixed = window.Bytes(position, LongEntryLength)) {
            entry.VariableLength = Le16(*longFixed, VariableLengthOffset);
            entry.End = position + LongEntryLength + entry.VariableLength;
        }
    }
    return entry;
}

} // namespace

bool ReadZooDirectory(const TArchiveFile& file, std::vector<TArchiveMember>& members) {
    THeaderWindow window(file);
    const auto first = window.Bytes(FirstEntryOffset, FirstEntryLength);
    if (!first) {
        return true;
    }
    std::uint64_t position = Le32(*first, 0);
    while (position > 0 && position <= LastPosition) {
        const auto entry = ReadEntry(window, position);
        if (!entry) {
            return true;
        }
        if (!entry->IsDeleted) {
            TArchiveMember member;
            member.Name = EntryName(window, position, *entry);
            member.ShownName = ShownArchiveName(member.Name);
            member.Size = entry->Size;
            if (!member.Name.empty()) {
                members.push_back(std::move(member));
            }
        }
        // ZOO writes its chain forwards, each entry before its data; a chain
        // that turns back would loop, and entries that overlap could make
        // more names than the file holds.
        if (entry->Next < entry->End) {
            return true;
        }
        position = entry->Next;
    }
    return true;
}

} // namespace kestra
