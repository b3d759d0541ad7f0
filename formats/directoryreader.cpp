#include "formats/directoryreader.h"

#include "formats/bytes.h"

#include <bit>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace kestra {

namespace {

// Each member's size goes to the first member of exactly its name, and a
// later member of that name keeps the size 0 that every line starts with:
// among members of one name the first ends with the size of the last, the
// others show 0, as the panes have always listed archives. Names are
// compared exactly, as Linux names are.
//
// The first member of each name is found in an open-addressing table of
// hashes and indexes: a node-based map would cost an allocation and a cache
// miss per member, as much as reading a large archive's directory. A slot
// keeps 32 bits of each, so that the table of a million members stays at a
// few bytes per member; 2^32 members would not fit into memory anyway.
void GiveSizesToFirstOfEachName(TArchiveMembers& members) {
    constexpr std::uint32_t Empty = UINT32_MAX;
    struct TSlot {
        std::uint32_t Hash = 0;
        std::uint32_t Index = Empty;
    };
    const std::size_t mask = std::bit_ceil(members.size() * 2 + 1) - 1;
    std::vector<TSlot> slots(mask + 1);
    const std::hash<std::string_view> hashOf;
    for (std::uint32_t i = 0; i < members.size(); ++i) {
        const TArchiveMember member = members[i];
        const auto hash = static_cast<std::uint32_t>(hashOf(member.Name));
        std::size_t at = hash & mask;
        while (slots[at].Index != Empty &&
               (slots[at].Hash != hash || members[slots[at].Index].Name != member.Name)) {
            at = (at + 1) & mask;
        }
        if (slots[at].Index == Empty) {
            slots[at] = {hash, i};
        } else {
            members.SetSize(slots[at].Index, member.Size);
            members.SetSize(i, 0);
        }
    }
}

} // namespace

int ReadArchiveDirectory(const std::string& archive, TArchiveDirectory& directory,
                         TDirectoryReader reader) {
    directory.Members.clear();
    const auto file = TArchiveFile::Open(archive);
    if (!file) {
        return -1;
    }
    const bool complete = reader(*file, directory.Members);
    GiveSizesToFirstOfEachName(directory.Members);
    directory.Members.ShrinkToFit();
    return complete ? 0 : -1;
}

void AppendMember(TArchiveMembers& members, std::string_view name, std::string_view shown,
                  std::uint64_t size) {
    if (!name.empty()) {
        members.push_back({name, ShownArchiveName(shown), size});
    }
}

} // namespace kestra
