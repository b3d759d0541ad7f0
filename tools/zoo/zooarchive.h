#pragma once

// Kestra's own ZOO writer, which stores its members without compression and
// copies the members it keeps from an earlier archive byte for byte,
// whatever their packing. The layout is drawn in formats/zoolayout.h; the
// archive it rewrites is read by formats/zooreader.h. The CRC-16 is ARC's:
// polynomial 0xA001 (reflected), starting at 0.

#include "formats/zooreader.h"

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace kestra {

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
