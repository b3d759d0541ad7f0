#pragma once

// The layout of ZOO 2.x archives, shared by the reader and Kestra's own ZOO
// writer. All numbers are little-endian. An archive is its header, then a
// chain of directory entries. Zoo writes each member as its entry, the five
// bytes "@)#(\0" and the member's data; the chain runs forward and ends in
// an entry whose next-entry or data position is 0.
//
// Archive header (42 bytes; 34 in the oldest archives, whose entries then
// start at 34):
//
//   +0   20  text "ZOO 2.10 Archive.\x1A", NUL-padded
//   +20   4  tag DC A7 C4 FD
//   +24   4  position of the first directory entry
//   +28   4  the same position negated
//   +32   1  major version needed to manipulate the archive (2)
//   +33   1  minor version (0)
//   +34   1  header type (1)
//   +35   4  position of the archive's comment; 0 = none
//   +39   2  length of the archive's comment
//   +41   1  version data (generations; 0 = off)
//
// Directory entry (type 1: 51 bytes; type 2: 56 bytes and a variable part):
//
//   +0    4  tag DC A7 C4 FD
//   +4    1  type
//   +5    1  packing method: 0 stored, 1 LZW, 2 LZH
//   +6    4  position of the next entry; 0 in the entry that ends the chain
//   +10   4  position of the member's data; 0 in the entry that ends the chain
//   +14   2  DOS date (local time)
//   +16   2  DOS time
//   +18   2  CRC-16 of the member's original bytes
//   +20   4  original size
//   +24   4  stored size
//   +28   1  major version needed to extract the member
//   +29   1  minor version
//   +30   1  deleted flag: 1 deleted, 0 not
//   +31   1  file structure (0)
//   +32   4  position of the member's comment; 0 = none
//   +36   2  length of the member's comment
//   +38  13  DOS name, NUL-terminated
//   type 2 only:
//   +51   2  length V of the variable part
//   +53   1  time zone; 127 = unknown
//   +54   2  CRC-16 of the whole entry, variable part included, taken with
//            this field 0
//   +56   V  variable part:
//              +0  1  length n of the long name, its NUL included
//              +1  1  length d of the folder, its NUL included
//              +2  n  long name
//              +2+n d  folder, '/' between its parts
//              then 2 system id (0 Unix), 3 file attributes ((1 << 22) |
//              Unix permissions), 1 version flag, 2 version number
//
// Positions are signed 32-bit numbers.

#include <cstddef>
#include <cstdint>
#include <limits>

namespace kestra::ZooLayout {

inline constexpr std::uint32_t Tag = 0xFDC4A7DC;

// Archive header.
inline constexpr std::size_t HeaderTagOffset = 20;
inline constexpr std::size_t FirstEntryOffset = 24;
inline constexpr std::size_t FirstEntryNegatedOffset = 28;
inline constexpr std::size_t MajorVersionOffset = 32;
inline constexpr std::size_t MinorVersionOffset = 33;
inline constexpr std::size_t HeaderTypeOffset = 34;
inline constexpr std::size_t ArchiveCommentOffset = 35;
inline constexpr std::size_t ArchiveCommentLengthOffset = 39;
inline constexpr std::size_t VersionDataOffset = 41;
inline constexpr std::size_t OldHeaderLength = 34;
inline constexpr std::size_t HeaderLength = 42;

// Directory entry.
inline constexpr std::size_t TagOffset = 0;
inline constexpr std::size_t TypeOffset = 4;
inline constexpr std::size_t MethodOffset = 5;
inline constexpr std::size_t NextOffset = 6;
inline constexpr std::size_t DataOffset = 10;
inline constexpr std::size_t DateOffset = 14;
inline constexpr std::size_t TimeOffset = 16;
inline constexpr std::size_t DataCrcOffset = 18;
inline constexpr std::size_t OriginalSizeOffset = 20;
inline constexpr std::size_t StoredSizeOffset = 24;
inline constexpr std::size_t ExtractMajorOffset = 28;
inline constexpr std::size_t DeletedOffset = 30;
inline constexpr std::size_t CommentOffset = 32;
inline constexpr std::size_t CommentLengthOffset = 36;
inline constexpr std::size_t DosNameOffset = 38;
inline constexpr std::size_t DosNameLength = 13; // NUL included
inline constexpr std::size_t VariableLengthOffset = 51;
inline constexpr std::size_t TimeZoneOffset = 53;
inline constexpr std::size_t EntryCrcOffset = 54;
inline constexpr std::size_t ShortEntryLength = 51;
inline constexpr std::size_t LongEntryLength = 56;
inline constexpr std::uint8_t LongEntryType = 2;

// Variable part.
inline constexpr std::size_t LongNameLengthOffset = 0;
inline constexpr std::size_t FolderLengthOffset = 1;
inline constexpr std::size_t LongNameOffset = 2;

inline constexpr std::uint32_t PositionLimit = std::numeric_limits<std::int32_t>::max();

} // namespace kestra::ZooLayout
