#include "tools/common/archivecopy.h"

#include "platform/files.h"
#include "tools/common/paths.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestra {

namespace {

constexpr mode_t NewFileMode = 0666;
constexpr std::size_t CopyChunk = std::size_t{1} << 30;

bool CopyThroughBuffer(int from, int to) {
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return got == 0;
        }
        if (!WriteAll(to, std::string_view(buffer, static_cast<std::size_t>(got)))) {
            return false;
        }
    }
}

// The whole of from into the empty file to, from both files' offsets on. A
// clone shares the archive's blocks until the backend changes the copy
// (btrfs, XFS); elsewhere the kernel copies without passing every byte
// through this program. Where neither can be done the bytes go through a
// buffer, from where the kernel's copy stopped.
bool CopyBytes(int from, int to) {
    if (::ioctl(to, FICLONE, from) == 0) {
        return true;
    }
    for (;;) {
        const ssize_t copied = ::copy_file_range(from, nullptr, to, nullptr, CopyChunk, 0);
        if (copied == 0) {
            return true;
        }
        if (copied < 0 && errno != EINTR) {
            const bool unsupported =
                errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP;
            return unsupported && CopyThroughBuffer(from, to);
        }
    }
}

// Copies from into the new file to; false, errno set, on failure.
bool CopyInto(const std::string& from, int to) {
    const int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) {
        return false;
    }
    const bool copied = CopyBytes(source, to);
    const int error = errno;
    ::close(source);
    errno = error;
    return copied;
}

bool CopyFile(const std::string& from, const std::string& to) {
    const int target = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (target < 0) {
        return false;
    }
    const bool copied = CopyInto(from, target);
    return ::close(target) == 0 && copied;
}

// Moves from over to on another file system: a copy beside to, renamed
// over it.
bool MoveAcross(const std::string& from, const std::string& to) {
    std::string temporary = BesideFile(to, "." + BaseNameOf(to) + ".XXXXXX");
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool copied = CopyInto(from, fd);
    if (::close(fd) != 0 || !copied || ::rename(temporary.c_str(), to.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        errno = error;
        return false;
    }
    return true;
}

mode_t NewFilePermissions() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return NewFileMode & ~mask;
}

} // namespace

TArchiveCopy::TArchiveCopy(const std::string& archive, const std::string& workFolder,
                           const std::string& copyName)
    : Archive(AbsolutePath(archive)),
      Scratch(workFolder.empty() ? ParentOf(Archive) : AbsolutePath(workFolder)) {
    if (Scratch.Path.empty()) {
        Error = errno;
        return;
    }
    CopyPath = Scratch.Path + "/" + (copyName.empty() ? BaseNameOf(Archive) : copyName);
    struct stat info {};
    if (::lstat(Archive.c_str(), &info) != 0) {
        IsReady = errno == ENOENT;
    } else if (S_ISLNK(info.st_mode)) {
        // The name may come from the data: a link is not written through.
        errno = ELOOP;
    } else {
        IsReady = CopyFile(Archive, CopyPath);
    }
    Error = IsReady ? 0 : errno;
}

std::string TArchiveCopy::Problem() const {
    return "cannot work on a copy of " + DisplayName(Archive) + ": " + std::strerror(Error) + ".";
}

bool TArchiveCopy::Commit() {
    struct stat info {};
    const mode_t mode =
        ::stat(Archive.c_str(), &info) == 0 ? info.st_mode & 07777 : NewFilePermissions();
    if (::chmod(CopyPath.c_str(), mode) != 0) {
        return false;
    }
    if (::rename(CopyPath.c_str(), Archive.c_str()) == 0) {
        return true;
    }
    return errno == EXDEV && MoveAcross(CopyPath, Archive);
}

} // namespace kestra
