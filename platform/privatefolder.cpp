#include "platform/privatefolder.h"

#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestra {

namespace {

std::string& Folder() {
    static std::string folder;
    return folder;
}

// $XDG_RUNTIME_DIR only when it is really this user's own folder; another
// user's folder there could be watched or swapped under us.
std::string BaseFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st {};
    if (runtime != nullptr && runtime[0] == '/' && lstat(runtime, &st) == 0 &&
        S_ISDIR(st.st_mode) && st.st_uid == geteuid()) {
        return runtime;
    }
    return "/tmp";
}

void RemoveAtExit() {
    RemovePrivateFolder();
}

} // namespace

const std::string& PrivateFolder() {
    std::string& folder = Folder();
    if (!folder.empty()) {
        return folder;
    }
    std::string path = BaseFolder() + "/kestra-XXXXXX";
    // mkdtemp asks for 0700, but a strict umask could leave the owner less.
    if (mkdtemp(path.data()) == nullptr) {
        return folder;
    }
    if (chmod(path.c_str(), 0700) != 0) {
        rmdir(path.c_str());
        return folder;
    }
    static const bool registered = std::atexit(RemoveAtExit) == 0;
    (void)registered;
    folder = std::move(path);
    return folder;
}

void RemovePrivateFolder() {
    std::string& folder = Folder();
    if (folder.empty()) {
        return;
    }
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (DIR* dir = fd >= 0 ? fdopendir(fd) : nullptr) {
        // unlinkat removes a link itself, never what it points to.
        while (const dirent* entry = readdir(dir)) {
            unlinkat(fd, entry->d_name, 0);
        }
        closedir(dir);
    } else if (fd >= 0) {
        close(fd);
    }
    rmdir(folder.c_str());
    folder.clear();
}

} // namespace kestra
