#include "operations/copyfile.h"

#include "platform/files.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kestra {

namespace {

// A descriptor closed when its scope ends.
class TFd {
public:
    explicit TFd(int fd) : Fd(fd) {}
    ~TFd() {
        if (Fd >= 0) {
            ::close(Fd);
        }
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return Fd; }
    // Closes now: a write the kernel held back can still fail here.
    int Close() {
        const int result = ::close(Fd);
        Fd = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int Fd;
};

// The temporary file beside the target, removed unless it took the
// target's name.
class TTemporary {
public:
    explicit TTemporary(const std::string& target)
        : Path(ParentOf(target) + "/.kestra-copy-XXXXXX"), Fd(::mkstemp(Path.data())),
          MakeError(Fd.Get() < 0 ? errno : 0) {}
    ~TTemporary() {
        if (!Kept && MakeError == 0) {
            ::unlink(Path.c_str());
        }
    }
    TTemporary(const TTemporary&) = delete;
    TTemporary& operator=(const TTemporary&) = delete;

    int Error() const { return MakeError; }
    int Get() const { return Fd.Get(); }
    int Close() { return Fd.Close(); }
    int RenameTo(const std::string& target) {
        if (::rename(Path.c_str(), target.c_str()) != 0) {
            return errno;
        }
        Kept = true;
        return 0;
    }

    std::string Path;

private:
    TFd Fd;
    int MakeError;
    bool Kept = false;
};

constexpr std::size_t BufferSize = 1 << 20;
// The data the kernel copies in one call, between two progress reports.
constexpr std::size_t KernelChunk = 8 << 20;

// Counts the bytes copied and asks the options whether to go on.
class TChunks {
public:
    explicit TChunks(const TCopyOptions& options) : Options(options) {}
    // 0, or ECANCELED when the copy is to be given up.
    int Add(std::uint64_t bytes) {
        Copied += bytes;
        return !Options.Chunk || Options.Chunk(Copied) ? 0 : ECANCELED;
    }

private:
    const TCopyOptions& Options;
    std::uint64_t Copied = 0;
};

int CopyByBuffer(int from, int to, TChunks& chunks) {
    std::vector<char> buffer(BufferSize);
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return got == 0 ? 0 : errno;
        }
        if (!WriteAll(to, {buffer.data(), static_cast<std::size_t>(got)})) {
            return errno;
        }
        if (const int error = chunks.Add(static_cast<std::uint64_t>(got))) {
            return error;
        }
    }
}

// The kernel copies without the data passing through the program, and
// shares blocks where the file system can; where it refuses (another file
// system on an older kernel, or a file system without support) the buffer
// loop does the work.
int CopyData(int from, int to, const TCopyOptions& options) {
    TChunks chunks(options);
    bool first = true;
    for (;;) {
        const ssize_t copied = ::copy_file_range(from, nullptr, to, nullptr, KernelChunk, 0);
        if (copied == 0) {
            return 0;
        }
        if (copied > 0) {
            first = false;
            if (const int error = chunks.Add(static_cast<std::uint64_t>(copied))) {
                return error;
            }
            continue;
        }
        if (errno == EINTR) {
            continue;
        }
        const bool refused =
            errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP;
        return first && refused ? CopyByBuffer(from, to, chunks) : errno;
    }
}

int FinishFile(TTemporary& copy, const struct stat& source, const TCopyOptions& options) {
    const timespec times[2] = {source.st_atim, source.st_mtim};
    if (::futimens(copy.Get(), times) != 0 || ::fchmod(copy.Get(), source.st_mode & 07777) != 0 ||
        (options.Flush && ::fdatasync(copy.Get()) != 0)) {
        return errno;
    }
    return copy.Close();
}

int CopyRegular(const std::string& source, const std::string& target, const TCopyOptions& options) {
    // Never blocks: a FIFO put in the file's place since it was looked at is
    // refused below instead of waiting for a writer.
    TFd from(::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (from.Get() < 0 || ::fstat(from.Get(), &st) != 0) {
        return errno;
    }
    if (!S_ISREG(st.st_mode)) {
        return EINVAL;
    }
    TTemporary copy(target);
    if (const int error = copy.Error()) {
        return error;
    }
    if (const int error = CopyData(from.Get(), copy.Get(), options)) {
        return error;
    }
    if (const int error = FinishFile(copy, st, options)) {
        return error;
    }
    return copy.RenameTo(target);
}

std::optional<std::string> LinkText(const std::string& link) {
    std::string text(PATH_MAX, '\0');
    const ssize_t length = ::readlink(link.c_str(), text.data(), text.size());
    if (length < 0) {
        return std::nullopt;
    }
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// The link is made under a fresh temporary name, so an existing target is
// replaced in one step.
int CopyLink(const std::string& source, const std::string& target, const struct stat& st) {
    const std::optional<std::string> text = LinkText(source);
    if (!text) {
        return errno;
    }
    TTemporary copy(target);
    if (const int error = copy.Error()) {
        return error;
    }
    // The empty file only reserved a free name; the link takes its place.
    copy.Close();
    ::unlink(copy.Path.c_str());
    if (::symlink(text->c_str(), copy.Path.c_str()) != 0) {
        return errno;
    }
    // Not every file system keeps a time of a link's own; the link is whole
    // without it.
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ::utimensat(AT_FDCWD, copy.Path.c_str(), times, AT_SYMLINK_NOFOLLOW);
    return copy.RenameTo(target);
}

bool IsReadOnlyFile(const struct stat& st) {
    return S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0;
}

} // namespace

int CopyFile(const std::string& source, const std::string& target, const TCopyOptions& options) {
    struct stat from {};
    if (::lstat(source.c_str(), &from) != 0) {
        return errno;
    }
    struct stat to {};
    if (::lstat(target.c_str(), &to) == 0) {
        if (from.st_dev == to.st_dev && from.st_ino == to.st_ino) {
            return SameFile;
        }
        if (IsReadOnlyFile(to)) {
            return EACCES;
        }
    }
    if (S_ISLNK(from.st_mode)) {
        return CopyLink(source, target, from);
    }
    return S_ISREG(from.st_mode) ? CopyRegular(source, target, options) : EINVAL;
}

} // namespace kestra
