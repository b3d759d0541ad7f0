#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>

namespace kestra {

namespace {

std::string_view WithoutTrailingSlashes(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') {
        path.remove_suffix(1);
    }
    return path;
}

bool IsDotOrDotDot(const char* name) {
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

// Calls onEntry with the folder's descriptor and each entry of dir but "."
// and ".."; closes dir. 0, or the system's error number when the folder
// cannot be opened or read to its end: a folder read in part is no listing.
template <typename TOnEntry> int ForEachEntry(DIR* dir, TOnEntry onEntry) {
    if (dir == nullptr) {
        return errno;
    }
    const int fd = dirfd(dir);
    int error = 0;
    for (;;) {
        // Only errno tells the end of the folder from a failed read.
        errno = 0;
        const dirent* entry = readdir(dir);
        if (entry == nullptr) {
            error = errno;
            break;
        }
        if (!IsDotOrDotDot(entry->d_name)) {
            onEntry(fd, *entry);
        }
    }
    closedir(dir);
    return error;
}

// Describes name relative to dirFd (AT_FDCWD for a plain path). A link is
// described by its target; a link whose target is missing is shown as an
// empty file, so that the user can still see and delete it.
std::optional<TFileInfo> Describe(int dirFd, const char* name, std::string shownName) {
    struct stat linkStat {};
    if (fstatat(dirFd, name, &linkStat, AT_SYMLINK_NOFOLLOW) != 0) {
        return std::nullopt;
    }
    TFileInfo info;
    info.Name = std::move(shownName);
    info.IsHidden = !info.Name.empty() && info.Name[0] == '.';
    info.IsSymbolicLink = S_ISLNK(linkStat.st_mode);

    struct stat target = linkStat;
    if (info.IsSymbolicLink && fstatat(dirFd, name, &target, 0) != 0) {
        info.ModificationTime = linkStat.st_mtime;
        return info;
    }
    if (!S_ISREG(target.st_mode) && !S_ISDIR(target.st_mode)) {
        return std::nullopt;
    }
    info.IsDirectory = S_ISDIR(target.st_mode);
    info.Size = info.IsDirectory ? 0 : static_cast<std::uint64_t>(target.st_size);
    info.ModificationTime = target.st_mtime;
    info.IsReadOnly = (target.st_mode & S_IWUSR) == 0;
    return info;
}

// Settings files are often links into a dotfiles folder: the new content
// goes to the file the link names, and the link stays a link.
std::string ResolveLink(const std::string& path) {
    std::string current = path;
    // As many links in a chain as the system itself follows.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat linkStat {};
        if (lstat(current.c_str(), &linkStat) != 0 || !S_ISLNK(linkStat.st_mode)) {
            return current;
        }
        if (char* resolved = realpath(current.c_str(), nullptr)) {
            std::string target = resolved;
            std::free(resolved);
            return target;
        }
        // A link to a file not made yet: the file is made where the link
        // points, and the link is kept.
        char text[PATH_MAX];
        const ssize_t length = readlink(current.c_str(), text, sizeof text);
        if (length <= 0 || static_cast<std::size_t>(length) == sizeof text) {
            return current;
        }
        const std::string_view target(text, static_cast<std::size_t>(length));
        const std::string folder = ParentOf(current);
        current = target.front() == '/' ? std::string(target)
                                        : (folder == "/" ? "" : folder) + "/" + std::string(target);
    }
    return current;
}

// Two texts for one folder, however they spell it; an empty one is none.
bool IsSameFolder(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    return !a.empty() && !b.empty() && ::stat(a.c_str(), &first) == 0 &&
           ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

bool IsExecutableFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string SearchPath() {
    if (const char* path = std::getenv("PATH")) {
        return path;
    }
    const std::size_t length = confstr(_CS_PATH, nullptr, 0);
    std::string fallback(length, '\0');
    confstr(_CS_PATH, fallback.data(), length);
    fallback.resize(length > 0 ? length - 1 : 0);
    return fallback;
}

} // namespace

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // A write of at least one byte never returns 0; if it did, trying
        // again could loop for ever.
        if (written <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::optional<TFileInfo> GetFileInfo(const std::string& path) {
    return Describe(AT_FDCWD, path.c_str(), BaseNameOf(path));
}

bool ReadFolder(const std::string& folder, std::vector<TFileInfo>& entries,
                std::string* errorText) {
    entries.clear();
    const int error =
        ForEachEntry(opendir(folder.c_str()), [&entries](int fd, const dirent& entry) {
            if (auto info = Describe(fd, entry.d_name, entry.d_name)) {
                entries.push_back(std::move(*info));
            }
        });
    if (error != 0 && errorText != nullptr) {
        *errorText = std::strerror(error);
    }
    return error == 0;
}

namespace {

TNodeKind KindOfMode(mode_t mode) {
    if (S_ISDIR(mode)) {
        return TNodeKind::Directory;
    }
    if (S_ISLNK(mode)) {
        return TNodeKind::Link;
    }
    return S_ISREG(mode) ? TNodeKind::File : TNodeKind::System;
}

// Most file systems tell the kind in the entry itself; the others need a
// look at the entry, never through a link.
std::optional<TNodeKind> KindOf(int dirFd, const dirent& entry) {
    switch (entry.d_type) {
    case DT_DIR:
        return TNodeKind::Directory;
    case DT_LNK:
        return TNodeKind::Link;
    case DT_REG:
        return TNodeKind::File;
    case DT_UNKNOWN:
        break;
    default:
        return TNodeKind::System;
    }
    struct stat st {};
    if (fstatat(dirFd, entry.d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return std::nullopt; // gone since it was read
    }
    return KindOfMode(st.st_mode);
}

} // namespace

int ListNodes(const std::string& folder, std::vector<TFolderNode>& entries) {
    const TFd fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.Get() < 0 ? errno : ListNodesAt(fd.Get(), entries);
}

int ListNodesAt(int folder, std::vector<TFolderNode>& entries) {
    entries.clear();
    // The directory stream takes a descriptor of its own: the caller's
    // stays open for the work on the entries.
    const int own = fcntl(folder, F_DUPFD_CLOEXEC, 0);
    DIR* dir = own < 0 ? nullptr : fdopendir(own);
    if (dir == nullptr) {
        const int error = errno;
        if (own >= 0) {
            close(own);
        }
        return error;
    }
    rewinddir(dir); // a duplicate shares the reading position
    return ForEachEntry(dir, [&entries](int fd, const dirent& entry) {
        if (const auto kind = KindOf(fd, entry)) {
            entries.push_back({entry.d_name, *kind});
        }
    });
}

TFd::~TFd() {
    if (Fd >= 0) {
        close(Fd);
    }
}

TFd& TFd::operator=(TFd&& other) noexcept {
    if (this != &other) {
        if (Fd >= 0) {
            close(Fd);
        }
        Fd = std::exchange(other.Fd, -1);
    }
    return *this;
}

int TFd::Close() {
    const int result = close(std::exchange(Fd, -1));
    return result == 0 ? 0 : errno;
}

int OpenFolderAt(int parent, const std::string& name) {
    const int fd = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ELOOP) {
        errno = ENOTDIR; // a link stands there, whatever it leads to
    }
    return fd;
}

int RenameNoReplaceAt(int fromFolder, const std::string& from, int toFolder,
                      const std::string& to) {
    if (renameat2(fromFolder, from.c_str(), toFolder, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    // EINVAL: the file system does not offer the flag; ENOSYS: the kernel.
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    // A file is linked under the new name, which fails when the name is
    // taken, and then unlinked under the old one. A folder, and a file
    // where the file system has no hard links, is renamed after a check,
    // with the small window between the two left open.
    struct stat st {};
    if (fstatat(fromFolder, from.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno;
    }
    if (!S_ISDIR(st.st_mode)) {
        if (linkat(fromFolder, from.c_str(), toFolder, to.c_str(), 0) == 0) {
            return unlinkat(fromFolder, from.c_str(), 0) == 0 ? 0 : errno;
        }
        if (errno != EPERM && errno != EOPNOTSUPP) {
            return errno;
        }
    }
    if (fstatat(toFolder, to.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        return EEXIST;
    }
    return renameat(fromFolder, from.c_str(), toFolder, to.c_str()) == 0 ? 0 : errno;
}

void SyncFolder(const std::string& folder) {
    const TFd fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() >= 0) {
        fsync(fd.Get());
    }
}

std::string ErrorText(int error) {
    return std::strerror(error);
}

std::optional<std::uint64_t> FreeSpace(const std::string& path) {
    struct statvfs fs {};
    if (statvfs(path.c_str(), &fs) != 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(fs.f_bavail) * static_cast<std::uint64_t>(fs.f_frsize);
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeFolders(const std::string& folder) {
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string prefix = folder.substr(0, slash);
        if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
        if (slash == std::string::npos) {
            return IsDirectory(folder);
        }
    }
}

bool WriteFileAtomically(const std::string& path, std::string_view content) {
    const std::string target = ResolveLink(path);
    const std::string folder = ParentOf(target);
    std::string temp = (folder == "/" ? "" : folder) + "/." + BaseNameOf(target) + ".XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat old {};
    bool ok = stat(target.c_str(), &old) != 0 || fchmod(fd, old.st_mode & 07777) == 0;
    ok = ok && WriteAll(fd, content) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        const int error = errno;
        unlink(temp.c_str());
        errno = error;
        return false;
    }
    SyncFolder(folder);
    return true;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    // O_NONBLOCK keeps a FIFO under this name from hanging the open; only
    // regular files are read.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat st {};
    std::optional<std::string> content;
    if (fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    } else if (S_ISREG(st.st_mode)) {
        content.emplace();
        // One buffer of the known size: grown by doubling, a large file
        // would be copied again at every step. The file may still change
        // its size while it is read.
        content->reserve(static_cast<std::size_t>(st.st_size));
        char buffer[65536];
        for (;;) {
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                content.reset();
            }
            if (got <= 0) {
                break;
            }
            content->append(buffer, static_cast<std::size_t>(got));
        }
    }
    const int error = errno;
    close(fd);
    errno = error;
    return content;
}

bool IsRoot(std::string_view path) {
    return !path.empty() && path.find_first_not_of('/') == std::string_view::npos;
}

std::string ParentOf(std::string_view path) {
    path = WithoutTrailingSlashes(path);
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        return ".";
    }
    const std::string_view parent = WithoutTrailingSlashes(path.substr(0, slash));
    return parent.empty() ? "/" : std::string(parent);
}

std::string BaseNameOf(std::string_view path) {
    if (IsRoot(path)) {
        return "/";
    }
    path = WithoutTrailingSlashes(path);
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string JoinPath(const std::string& dir, const std::string& name) {
    // Only the length decides, as it always has: "" and a name give the bare
    // name, and a dir with a trailing '/' gets a second one ("/a//b", which
    // the file system reads as "/a/b").
    if (dir.size() > 1) {
        return dir + "/" + name;
    }
    return dir + name;
}

std::string CurrentDirectory() {
    std::string buffer(PATH_MAX, '\0');
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) {
            return {};
        }
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

std::string ExecutableDirectory() {
    std::string buffer(PATH_MAX, '\0');
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            return {};
        }
        if (static_cast<std::size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(length));
            return ParentOf(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string HomeDirectory() {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
        const passwd* user = getpwuid(getuid());
        home = user != nullptr && user->pw_dir != nullptr && *user->pw_dir != '\0' ? user->pw_dir
                                                                                   : "/";
    }
    // Without a trailing '/', as every folder path in Kestra.
    return std::string(WithoutTrailingSlashes(home));
}

std::optional<std::string> FindProgram(const std::string& name, const std::string& skipFolder) {
    if (name.empty()) {
        return std::nullopt;
    }
    if (name.find('/') != std::string::npos) {
        return IsExecutableFile(name) ? std::optional(name) : std::nullopt;
    }
    const std::string searchPath = SearchPath();
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(searchPath.find(':', start), searchPath.size());
        // An empty element of PATH stands for the current directory.
        std::string folder = searchPath.substr(start, end - start);
        if (folder.empty()) {
            folder = ".";
        }
        std::string candidate = folder + (folder.back() == '/' ? "" : "/") + name;
        if (IsExecutableFile(candidate) && !IsSameFolder(folder, skipFolder)) {
            return candidate;
        }
        if (end == searchPath.size()) {
            return std::nullopt;
        }
        start = end + 1;
    }
}

std::string DisplayName(std::string_view name) {
    std::string shown;
    shown.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        // C1 controls written in UTF-8 (U+0080..U+009F) act like ESC
        // sequences in many terminals, so they go as well.
        const bool isC1 = byte == 0xC2 && i + 1 < name.size() &&
                          static_cast<unsigned char>(name[i + 1]) >= 0x80 &&
                          static_cast<unsigned char>(name[i + 1]) <= 0x9F;
        if (isC1) {
            ++i;
        }
        shown += (byte < 0x20 || byte == 0x7F || isC1) ? '?' : name[i];
    }
    return shown;
}

} // namespace kestra
