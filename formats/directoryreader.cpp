#include "formats/directoryreader.h"

#include "formats/bytes.h"

#include <bit>
#include <cstdint>
#include <functional>
#include <string_view>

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
// miss per member, as much as reading a large archive's directory.
void GiveSizesToFirstOfEachName(std::vector<TArchiveMember>& members) {
    struct TSlot {
        std::size_t Hash = 0;
        std::size_t Index = SIZE_MAX; // SIZE_MAX: empty
    };
    const std::size_t mask = std::bit_ceil(members.size() * 2 + 1) - 1;
    std::vector<TSlot> slots(mask + 1);
    const std::hash<std::string_view> hashOf;
    for (std::size_t i = 0; i < members.size(); ++i) {
        const std::size_t hash = hashOf(members[i].Name);
        std::size_t at = hash & mask;
        while (slots[at].Index != SIZE_MAX &&
               (slots[at].Hash != hash || members[slots[at].Index].Name != members[i].Name)) {
            at = (at + 1) & mask;
        }
        if (slots[at].Index == SIZE_MAX) {
            slots[at] = {hash, i};
        } else {
            members[slots[at].Index].Size = members[i].Size;
            members[i].Size = 0;
        }
    }
}

} // namespace

int ReadArchiveDirectory(const std::string& archive, TArchiveDirectory& directory,
                         TDirectoryReader reader, int archiverId) {
    directory.Members.clear();
    const auto file = TArchiveFile::Open(archive);
    if (!file) {
        return -1;
    }
    const bool complete = reader(*file, directory.Members);
    GiveSizesToFirstOfEachName(directory.Members);
    if (!complete) {
        return -1;
    }
    directory.ArchiveId = archiverId;
    return 0;
}

void AppendMember(std::vector<TArchiveMember>& members, std::string_view name,
                  std::string_view shown, std::uint64_t size) {
    if (!name.empty()) {
        members.push_back({std::string(name), ShownArchiveName(shown), size});
    }
}

} // namespace kestra
