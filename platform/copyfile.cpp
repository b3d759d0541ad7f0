#include "platform/copyfile.h"

#include "platform/files.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestra {

namespace {

// A name beside target for the copy in the making, six letters and digits
// drawn at random, as mkstemp draws them.
std::string TemporaryName(const std::string& target) {
    static constexpr std::string_view Letters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != sizeof bits) {
        // Before the kernel has gathered randomness: the process and a
        // count still give a fresh name, and a taken one is drawn again.
        static std::atomic<std::uint64_t> count{0};
        bits = (static_cast<std::uint64_t>(::getpid()) << 32) ^ ++count;
    }
    std::string name = ParentOf(target) + "/.kestra-copy-";
    for (int letter = 0; letter < 6; ++letter, bits /= Letters.size()) {
        name += Letters[bits % Letters.size()];
    }
    return name;
}

// The temporary entry beside the target in folder, removed unless it took
// the target's name. make makes it under a free name (0 or the system's
// error number, EEXIST when the name is taken).
class TTemporary {
public:
    template <typename TMake>
    TTemporary(int folder, const std::string& target, TMake make) : Folder(folder) {
        constexpr int Attempts = 100;
        for (int attempt = 0; attempt < Attempts; ++attempt) {
            Path = TemporaryName(target);
            MakeError = make(Path);
            if (MakeError != EEXIST) {
                break;
            }
        }
    }
    ~TTemporary() {
        if (!Kept && MakeError == 0) {
            ::unlinkat(Folder, Path.c_str(), 0);
        }
    }
    TTemporary(const TTemporary&) = delete;
    TTemporary& operator=(const TTemporary&) = delete;

    int Error() const { return MakeError; }
    const std::string& Name() const { return Path; }
    int RenameTo(const std::string& target, bool keepExisting) {
        const int error = keepExisting ? RenameNoReplaceAt(Folder, Path, Folder, target)
                          : ::renameat(Folder, Path.c_str(), Folder, target.c_str()) == 0 ? 0
                                                                                          : errno;
        Kept = error == 0;
        return error;
    }

private:
    int Folder;
    std::string Path;
    int MakeError = 0;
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
    std::uint64_t Total() const { return Copied; }

private:
    const TCopyOptions& Options;
    std::uint64_t Copied = 0;
};

int CopyByBuffer(int from, int to, TChunks& chunks) {
    // Left uninitialised: most files that come here are empty.
    const auto buffer = std::make_unique_for_overwrite<char[]>(BufferSize);
    for (;;) {
        const ssize_t got = ::read(from, buffer.get(), BufferSize);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return got == 0 ? 0 : errno;
        }
        if (!WriteAll(to, {buffer.get(), static_cast<std::size_t>(got)})) {
            return errno;
        }
        if (const int error = chunks.Add(static_cast<std::uint64_t>(got))) {
            return error;
        }
    }
}

// The kernel copies without the data passing through the program, and
// shares blocks where the file system can. Where it refuses at once
// (another file system on an older kernel, or a file system without
// support), or finds nothing to copy at once (a file whose size the kernel
// does not know, as virtual file systems keep some), the buffer loop does
// the work.
int CopyByKernel(int from, int to, TChunks& chunks) {
    bool first = true;
    for (;;) {
        const ssize_t copied = ::copy_file_range(from, nullptr, to, nullptr, KernelChunk, 0);
        if (copied < 0 && errno == EINTR) {
            continue;
        }
        if (copied == 0) {
            return first ? CopyByBuffer(from, to, chunks) : 0;
        }
        if (copied < 0) {
            const bool refused =
                errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP;
            return first && refused ? CopyByBuffer(from, to, chunks) : errno;
        }
        first = false;
        if (const int error = chunks.Add(static_cast<std::uint64_t>(copied))) {
            return error;
        }
    }
}

int FinishFile(TFd& copy, const struct stat& source, const TCopyOptions& options) {
    const timespec times[2] = {source.st_atim, source.st_mtim};
    if (::futimens(copy.Get(), times) != 0 || ::fchmod(copy.Get(), source.st_mode & 07777) != 0 ||
        (options.Flush && ::fdatasync(copy.Get()) != 0)) {
        return errno;
    }
    return copy.Close();
}

int CopyRegular(int sourceFolder, const std::string& source, int targetFolder,
                const std::string& target, const TCopyOptions& options) {
    // Never blocks: a FIFO put in the file's place since it was looked at is
    // refused below instead of waiting for a writer.
    const TFd from(
        ::openat(sourceFolder, source.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (from.Get() < 0 || ::fstat(from.Get(), &st) != 0) {
        return errno;
    }
    if (!S_ISREG(st.st_mode)) {
        return EINVAL;
    }
    TFd to;
    TTemporary copy(targetFolder, target, [&](const std::string& name) {
        to = TFd(::openat(targetFolder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        return to.Get() < 0 ? errno : 0;
    });
    if (const int error = copy.Error()) {
        return error;
    }
    if (const int error =
            CopyFileData(from.Get(), to.Get(), static_cast<std::uint64_t>(st.st_size), options)) {
        return error;
    }
    if (const int error = FinishFile(to, st, options)) {
        return error;
    }
    return copy.RenameTo(target, options.KeepExisting);
}

std::optional<std::string> LinkText(int folder, const std::string& link) {
    std::string text(PATH_MAX, '\0');
    const ssize_t length = ::readlinkat(folder, link.c_str(), text.data(), text.size());
    if (length < 0) {
        return std::nullopt;
    }
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// The link is made under a fresh temporary name, so an existing target is
// replaced in one step.
int CopyLink(int sourceFolder, const std::string& source, int targetFolder,
             const std::string& target, const struct stat& st, const TCopyOptions& options) {
    const std::optional<std::string> text = LinkText(sourceFolder, source);
    if (!text) {
        return errno;
    }
    TTemporary copy(targetFolder, target, [&](const std::string& name) {
        return ::symlinkat(text->c_str(), targetFolder, name.c_str()) == 0 ? 0 : errno;
    });
    if (const int error = copy.Error()) {
        return error;
    }
    // Not every file system keeps a time of a link's own; the link is whole
    // without it.
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ::utimensat(targetFolder, copy.Name().c_str(), times, AT_SYMLINK_NOFOLLOW);
    return copy.RenameTo(target, options.KeepExisting);
}

bool IsReadOnlyFile(const struct stat& st) {
    return S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0;
}

bool IsSame(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

bool IsSameFileAt(int sourceFolder, const std::string& sourceName, int targetFolder,
                  const std::string& targetName) {
    struct stat from {};
    struct stat to {};
    if (::fstatat(targetFolder, targetName.c_str(), &to, AT_SYMLINK_NOFOLLOW) != 0 ||
        ::fstatat(sourceFolder, sourceName.c_str(), &from, AT_SYMLINK_NOFOLLOW) != 0) {
        return false;
    }
    // A link written over the file it leads to would leave a link to
    // itself, and the file's content gone.
    struct stat resolved {};
    return IsSame(from, to) ||
           (S_ISLNK(from.st_mode) &&
            ::fstatat(sourceFolder, sourceName.c_str(), &resolved, 0) == 0 && IsSame(resolved, to));
}

int CopyFileData(int from, int to, std::uint64_t size, const TCopyOptions& options) {
    TChunks chunks(options);
    if (const int error = CopyByKernel(from, to, chunks)) {
        return error;
    }
    return chunks.Total() < size ? EIO : 0;
}

int CopyFileAt(int sourceFolder, const std::string& sourceName, int targetFolder,
               const std::string& targetName, const TCopyOptions& options) {
    struct stat from {};
    if (::fstatat(sourceFolder, sourceName.c_str(), &from, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno;
    }
    struct stat to {};
    if (::fstatat(targetFolder, targetName.c_str(), &to, AT_SYMLINK_NOFOLLOW) == 0) {
        if (IsSameFileAt(sourceFolder, sourceName, targetFolder, targetName)) {
            return SameFile;
        }
        if (IsReadOnlyFile(to)) {
            return EACCES;
        }
    }
    if (S_ISLNK(from.st_mode)) {
        return CopyLink(sourceFolder, sourceName, targetFolder, targetName, from, options);
    }
    return S_ISREG(from.st_mode)
               ? CopyRegular(sourceFolder, sourceName, targetFolder, targetName, options)
               : EINVAL;
}

int CopyFile(const std::string& source, const std::string& target, const TCopyOptions& options) {
    return CopyFileAt(AT_FDCWD, source, AT_FDCWD, target, options);
}

} // namespace kestra
