/*
 * Makes a uniquely named folder on construction and removes its whole tree on destruction. The
 * destructor first walks the tree giving the owner full rights on folders, then deletes; errors
 * there go to an ignored code, since a destructor must not throw.
 */
#include "tempfolder.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace kestra::test {

namespace {

std::string MakeFolder() {
    std::string path = (std::filesystem::temp_directory_path() / "kestra-test-XXXXXX").string();
    // mkdtemp replaces the six X in place, so path holds the real name afterwards.
    if (::mkdtemp(path.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "no temporary folder");
    }
    return path;
}

} // namespace

TTempFolder::TTempFolder() : Path(MakeFolder()) {}

TTempFolder::~TTempFolder() {
    // Tests take rights away to see refusals; give them back so that the
    // folder can go.
    std::error_code ignored;
    for (auto entry = std::filesystem::recursive_directory_iterator(
             Path, std::filesystem::directory_options::skip_permission_denied, ignored);
         entry != std::filesystem::recursive_directory_iterator(); entry.increment(ignored)) {
        // The rights are added before the iterator steps on, because the step is what opens the
        // folder. Links are left out: permissions would follow them and change a target outside
        // the tree.
        if (entry->is_directory(ignored) && !entry->is_symlink(ignored)) {
            std::filesystem::permissions(entry->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
    }
    std::filesystem::permissions(Path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(Path, ignored);
}

} // namespace kestra::test
