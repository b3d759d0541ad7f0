#pragma once

// ZOO 2.x archives, read and written whole: Kestra's own ZOO writer, which
// stores its members without compression and copies the members it keeps
// from an earlier archive byte for byte, whatever their packing.
//
// All numbers are little-endian. An archive is its header, then a chain of
// directory entries. Zoo writes each member as its entry, the five bytes
// "@)#(\0" and the member's data; the chain runs forward and ends in an
// entry whose next-entry position is 0.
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
// The CRC-16 is ARC's: polynomial 0xA001 (reflected), starting at 0.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestra {

struct TZooEntry {
    // The folder and the long name joined by '/'; the DOS name when the
    // entry has no long name.
    std::string Name;
    std::uint32_t Position = 0; // of the entry
    std::uint32_t Length = 0;   // of the entry, variable part included
    std::uint32_t DataPosition = 0;
    std::uint32_t StoredSize = 0;
    std::uint32_t OriginalSize = 0;
    std::time_t ModificationTime = 0;
    std::uint32_t CommentPosition = 0;
    std::uint16_t CommentLength = 0;
    bool IsDeleted = false;
};

struct TZooArchive {
    // In the order of the chain, deleted entries included: unar and lsar
    // number the members in this order.
    std::vector<TZooEntry> Entries;
    std::uint32_t CommentPosition = 0;
    std::uint16_t CommentLength = 0;
    std::uint8_t VersionData = 0;
};

// The archive in bytes; none, with error set, when the bytes are no ZOO
// archive or its chain or a member leads outside them.
std::optional<TZooArchive> ParseZooArchive(std::string_view bytes, std::string& error);

// The most a comment's 16-bit length can say.
inline constexpr std::size_t ZooCommentLimit = 65535;

// An entry's comment as stored, without a trailing NUL.
std::string_view CommentOf(std::string_view bytes, const TZooEntry& entry);

// The archive's comment as stored, without a trailing NUL.
std::string_view ArchiveCommentOf(std::string_view bytes, const TZooArchive& archive);

// The CRC-16 ZOO keeps of members and entries, continued from crc.
std::uint16_t ZooCrc(std::string_view bytes, std::uint16_t crc = 0);

// Why name cannot be a member's name (too long for its length byte, empty,
// holding a NUL, ending in '/'); none when it can.
std::optional<std::string> ZooNameProblem(std::string_view name);

// Composes an archive member by member, in the order of the calls.
class TZooWriter {
public:
    // A new archive; with old, one that keeps old's archive comment and
    // version data, whose members Keep copies from oldBytes.
    explicit TZooWriter(const TZooArchive* old = nullptr, std::string_view oldBytes = {});

    // Copies a member of the old archive as it is; with comment, its
    // comment becomes that text (empty: none; at most ZooCommentLimit
    // bytes).
    void Keep(const TZooEntry& entry, const std::optional<std::string>& comment = std::nullopt);

    // Stores data as a new member. The name must pass ZooNameProblem.
    void Add(std::string_view name, std::string_view data, std::time_t modificationTime,
             unsigned permissions);

    // The archive; none when it grew beyond what ZOO's 31-bit positions can
    // address.
    std::optional<std::string> Finish();

private:
    void AppendMember(std::string entry, std::string_view data, std::string_view comment);

    std::string_view OldBytes;
    std::string_view ArchiveComment;
    std::string Bytes;
};

} // namespace kestra
