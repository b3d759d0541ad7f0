/*
 * Mounts a tmpfs of a given size over a temporary folder and detaches it on destruction. The
 * destructor's body runs before the folder member is destroyed, so the mount is detached before
 * the folder is removed.
 */
#include "tmpfs.h"

#include <cerrno>
#include <sys/mount.h>
#include <system_error>

namespace kestra::test {

TTmpfs::TTmpfs(std::uint64_t bytes) {
    const std::string options = "size=" + std::to_string(bytes);
    if (::mount("tmpfs", Folder.Path.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        throw std::system_error(errno, std::generic_category(), "no tmpfs at " + Folder.Path);
    }
}

void TTmpfs::MakeReadOnly() {
    // A remount changes the flags of the existing mount and keeps its contents.
    if (::mount(nullptr, Folder.Path.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        throw std::system_error(errno, std::generic_category(), "not read-only: " + Folder.Path);
    }
}

TTmpfs::~TTmpfs() {
    ::umount2(Folder.Path.c_str(), MNT_DETACH);
}

} // namespace kestra::test
