/*
 * Replaces a file's content and sets its mode or its modification time, each failure coming back
 * as false with errno set.
 */
#include "tools/common/outputfile.h"

#include "platform/files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace kestra {

bool WriteOutputFile(const std::string& path, std::string_view content, mode_t mode) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        errno = ELOOP;
        return false;
    }
    if (!WriteFileAtomically(path, content)) {
        return false;
    }
    // The umask can only be read by setting it, so the old value is put back at once. Mode 0666
    // with umask 022 then gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return ::chmod(path.c_str(), mode & 0777 & ~mask) == 0;
}

bool SetModificationTime(const std::string& path, std::optional<std::time_t> time) {
    // The first element is the access time, which UTIME_OMIT leaves alone.
    const timespec times[2] = {{0, UTIME_OMIT}, time ? timespec{*time, 0} : timespec{0, UTIME_NOW}};
    return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

} // namespace kestra
