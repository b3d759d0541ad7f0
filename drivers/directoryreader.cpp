#include "drivers/directoryreader.h"

#include <string_view>
#include <unordered_map>

namespace kestra {

namespace {

// The pane's list box of old gave each member's size to the first line whose
// text was exactly the member's name, and a line it added started with size
// 0. Among members of one name the first line therefore ends with the size
// of the last of them, and the later lines show 0. Names are compared
// exactly, as Linux names are.
void GiveSizesToFirstOfEachName(std::vector<TArchiveMember>& members) {
    std::unordered_map<std::string_view, std::size_t> firstOf;
    firstOf.reserve(members.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        const auto [first, isFirst] = firstOf.try_emplace(members[i].Name, i);
        if (!isFirst) {
            members[first->second].Size = members[i].Size;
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

} // namespace kestra
