/*
 * Walks an ARC archive from header to header and collects each member's name, size and time. Every
 * turn first reads two bytes to tell the end mark from a member, then the whole header, whose
 * length depends on the method. Stored data is stepped over, not read. A failure at any point
 * gives up the members already collected.
 */
#include "tools/pak/arcmembers.h"

#include "tools/common/dostime.h"
#include "tools/common/filewindow.h"
#include "tools/common/littleendian.h"

namespace kestra {

namespace {

constexpr std::uint8_t Marker = 0x1A;
constexpr std::uint8_t EndMethod = 0;
constexpr std::uint8_t OldStoredMethod = 1;
constexpr std::size_t MethodOffset = 1;
constexpr std::size_t NameOffset = 2;
constexpr std::size_t StoredSizeOffset = 15;
constexpr std::size_t DateOffset = 19;
constexpr std::size_t TimeOffset = 21;
constexpr std::size_t OriginalSizeOffset = 25;
constexpr std::size_t OldHeaderLength = 25;
constexpr std::size_t HeaderLength = 29;
constexpr std::size_t EndLength = 2;

} // namespace

std::optional<std::vector<TArcMember>> ReadArcMembers(const std::string& path, std::string& error) {
    const TFileWindow file(path);
    if (!file.IsOpen()) {
        error = "cannot be read";
        return std::nullopt;
    }
    std::vector<TArcMember> members;
    std::uint64_t offset = 0;
    for (;;) {
        // The end mark may be the last two bytes of the file, where asking for a whole header
        // would run past the end.
        const std::optional<std::string> start = file.Read(offset, EndLength);
        if (!start || Le8(*start, 0) != Marker) {
            error = "not an ARC or PAK archive, or a damaged one";
            return std::nullopt;
        }
        const std::uint8_t method = Le8(*start, MethodOffset);
        if (method == EndMethod) {
            return members;
        }
        const std::size_t length = method == OldStoredMethod ? OldHeaderLength : HeaderLength;
        const std::optional<std::string> header = file.Read(offset, length);
        const std::uint32_t stored = header ? Le32(*header, StoredSizeOffset) : 0;
        // The sum is taken in 64 bits, so a large stored size cannot wrap round and pass the
        // check.
        if (!header || offset + length + stored > file.Size()) {
            error = "a member is cut off";
            return std::nullopt;
        }
        TArcMember member;
        member.Name = UpToNul(std::string_view(*header).substr(NameOffset, ArcNameLimit));
        // The old header's 25 bytes stop just where the original size would begin, so that field
        // must not be read for it.
        member.Size = method == OldStoredMethod ? stored : Le32(*header, OriginalSizeOffset);
        member.ModificationTime = TimeOfDos({Le16(*header, DateOffset), Le16(*header, TimeOffset)});
        members.push_back(std::move(member));
        // With 100 stored bytes, a member at offset 0 puts the next at 125 for the old method and
        // at 129 otherwise.
        offset += length + stored;
    }
}

} // namespace kestra
