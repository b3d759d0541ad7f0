#include "app/listcommand.h"

#include "drivers/archiverkinds.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace kestra {

namespace {

// Writes a line per member to out, a block at a time: the whole listing of
// a million members would cost as much memory again as the members.
bool WriteListing(const TArchiveMembers& members, std::FILE* out) {
    constexpr std::size_t BlockSize = 64 * 1024;
    std::string block;
    block.reserve(BlockSize * 2);
    const auto flush = [&] {
        const bool written = std::fwrite(block.data(), 1, block.size(), out) == block.size();
        block.clear();
        return written;
    };
    for (const TArchiveMember& member : members) {
        char size[24];
        const auto end = std::to_chars(std::begin(size), std::end(size), member.Size).ptr;
        block += member.ShownName;
        block += '\t';
        block.append(size, end);
        block += '\n';
        if (block.size() >= BlockSize && !flush()) {
            return false;
        }
    }
    return flush() && std::fflush(out) == 0;
}

int ArchiveError() {
    std::fputs("Error in archive File\n", stderr);
    return 1;
}

} // namespace

int ListArchive(const std::string& archive) {
    const TArchiverKind* kind = KindByName(archive);
    TArchiveDirectory directory;
    if (kind == nullptr || ReadArchive(*kind, archive, directory) != 0) {
        return ArchiveError();
    }
    if (!WriteListing(directory.Members, stdout)) {
        std::fprintf(stderr, "kestra: cannot write the listing: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}

} // namespace kestra
