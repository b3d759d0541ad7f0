#pragma once

// Files, folders and the names of places on the file system.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestra {

// What the listing needs to know of an entry. Attributes follow the classic
// meaning on Linux terms: a directory is a directory whatever its rights,
// hidden is a name that begins with '.', read-only is no write right for
// the owner. Symbolic links are described by what they point to.
struct TFileInfo {
    std::string Name;
    std::uint64_t Size = 0;
    std::time_t ModificationTime = 0;
    bool IsDirectory = false;
    bool IsHidden = false;
    bool IsReadOnly = false;
    bool IsSymbolicLink = false;
};

// Information on one path; none when it does not exist or is a "system"
// entry (a device, FIFO or socket), which Kestra never lists, copies or reads.
std::optional<TFileInfo> GetFileInfo(const std::string& path);

// The entries of a folder, without "." and ".." and without system entries,
// in no particular order. False (and errorText set) when the folder cannot
// be read.
bool ReadFolder(const std::string& folder, std::vector<TFileInfo>& entries,
                std::string* errorText = nullptr);

// An entry of a folder as it stands on disk: a symbolic link is a link,
// whatever it points to, so that walks never follow one into a folder.
enum class TNodeKind { File, Directory, Link, System };

struct TFolderNode {
    std::string Name;
    TNodeKind Kind;
};

// The entries of a folder without "." and ".." (hidden entries included), in
// no particular order; 0 or the system's error number, also when the folder
// could not be read to its end.
int ListNodes(const std::string& folder, std::vector<TFolderNode>& entries);

// The same for a folder open as folder (which stays open); the walks read
// folders by descriptor, so that a folder swapped for a link while they
// walk leads them nowhere.
int ListNodesAt(int folder, std::vector<TFolderNode>& entries);

// A descriptor, closed when its owner ends.
class TFd {
public:
    explicit TFd(int fd = -1) : Fd(fd) {}
    ~TFd();
    TFd(TFd&& other) noexcept : Fd(other.Fd) { other.Fd = -1; }
    TFd& operator=(TFd&& other) noexcept;
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;

    int Get() const { return Fd; }
    // Closes now: a write the kernel held back can still fail here. 0 or
    // the system's error number.
    int Close();

private:
    int Fd;
};

// Opens the folder name of the folder open as parent (AT_FDCWD: name is a
// path), never through a link; -1 and errno on failure, ENOTDIR when what
// stands there is a link or anything else but a folder.
int OpenFolderAt(int parent, const std::string& name);

// Renames from in fromFolder to to in toFolder unless to exists; 0 or the
// system's error number (EEXIST when to exists).
int RenameNoReplaceAt(int fromFolder, const std::string& from, int toFolder, const std::string& to);

// Flushes the entries of folder to the disk, so that a name given in it
// outlives a crash.
void SyncFolder(const std::string& folder);

// The system's text for an error number.
std::string ErrorText(int error);

// Bytes free to an ordinary user on the file system that holds path.
std::optional<std::uint64_t> FreeSpace(const std::string& path);

bool FileExists(const std::string& path);
bool IsDirectory(const std::string& path);

// Makes folder and every missing folder above it, each private (0700);
// true when folder is a folder afterwards.
bool MakeFolders(const std::string& folder);

// Writes content to path through a temporary file in the same folder that is
// flushed and then renamed over path; on any failure path is left as it was
// and the temporary file is removed, errno telling why. A symbolic link at
// path, even one to a file not made yet, stays a link: the file it names is
// written.
bool WriteFileAtomically(const std::string& path, std::string_view content);

// Writes every byte to fd, going on where a signal or a pipe that takes
// little at a time cut a write short. False on any other failure. Safe
// between fork and exec: it calls nothing but write.
bool WriteAll(int fd, std::string_view bytes);

// The whole content of a file; none when it cannot be read, errno telling
// why (EISDIR for a folder, EINVAL for any other entry that is no file).
std::optional<std::string> ReadWholeFile(const std::string& path);

// --- Paths -------------------------------------------------------------

bool IsRoot(std::string_view path);            // "/"
std::string ParentOf(std::string_view path);   // "/a/b" -> "/a", "/a" -> "/"
std::string BaseNameOf(std::string_view path); // "/a/b.zip" -> "b.zip"
// dir and name with a '/' between them, unless dir is the root.
std::string JoinPath(const std::string& dir, const std::string& name);
std::string CurrentDirectory();
std::string ExecutableDirectory(); // the folder of the running program
std::string HomeDirectory();

// A bare program name looked up on PATH, or a path with a '/' checked as it
// stands; the full path of the executable found, or none. The folder
// skipFolder, when given, is passed over on PATH: a program that stands in
// for a system one under its name finds the system one, not itself.
std::optional<std::string> FindProgram(const std::string& name, const std::string& skipFolder = {});

// A name with its control characters replaced by '?', for lists, titles and
// messages: a hostile name cannot drive a terminal or fake a second line.
std::string DisplayName(std::string_view name);

} // namespace kestra
