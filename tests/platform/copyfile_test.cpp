// The copy routine and the tree routines on real folders, some of them on a
// small tmpfs of their own where two file systems are needed.

#include "platform/copyfile.h"
#include "platform/files.h"
#include "platform/filetree.h"
#include "support/files.h"
#include "support/tempfolder.h"
#include "support/tmpfs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kestra {
namespace {

using test::ModeOf;
using test::Names;
using test::ReadFile;
using test::TTempFolder;
using test::TTmpfs;
using test::WriteFile;

struct stat StatOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

bool SameTime(const struct stat& a, const struct stat& b) {
    return a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

void MakeSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
    ::close(fd);
}

// A time with nanoseconds, which a copy through seconds would lose.
void SetTime(const std::string& path) {
    const timespec times[2] = {{1'000'000'000, 123'456'789}, {1'000'000'000, 123'456'789}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

struct TKeptFile {
    const char* What;
    std::string Content;
    mode_t Mode;
};

TEST(CopyFileTest, KeepsDataTimeAndPermissions) {
    const TKeptFile cases[] = {
        {"read-only", "read-only data", 0444},
        {"empty", "", 0640},
        {"large", std::string(3 << 20, 'x'), 0755},
    };
    for (const TKeptFile& file : cases) {
        SCOPED_TRACE(file.What);
        TTempFolder folder;
        const std::string source = folder.File("source");
        ASSERT_TRUE(WriteFile(source, file.Content));
        SetTime(source);
        ASSERT_EQ(::chmod(source.c_str(), file.Mode), 0);
        ASSERT_EQ(CopyFile(source, folder.File("target")), 0);
        EXPECT_EQ(ReadFile(folder.File("target")), file.Content);
        EXPECT_EQ(ModeOf(folder.File("target")), file.Mode);
        EXPECT_TRUE(SameTime(StatOf(source), StatOf(folder.File("target"))));
        EXPECT_EQ(Names(folder.Path), (std::vector<std::string>{"source", "target"}));
    }
}

TEST(CopyFileTest, ReplacesATargetButNotAReadOnlyOrTheSameFile) {
    TTempFolder folder;
    ASSERT_TRUE(WriteFile(folder.File("source"), "new"));
    ASSERT_TRUE(WriteFile(folder.File("old"), "old and longer"));
    ASSERT_TRUE(WriteFile(folder.File("locked"), "locked"));
    ASSERT_EQ(::chmod(folder.File("locked").c_str(), 0444), 0);
    ASSERT_EQ(::link(folder.File("source").c_str(), folder.File("hardlink").c_str()), 0);

    EXPECT_EQ(CopyFile(folder.File("source"), folder.File("old")), 0);
    EXPECT_EQ(ReadFile(folder.File("old")), "new");
    EXPECT_EQ(CopyFile(folder.File("source"), folder.File("locked")), EACCES);
    EXPECT_EQ(ReadFile(folder.File("locked")), "locked");
    EXPECT_EQ(CopyFile(folder.File("source"), folder.File("hardlink")), SameFile);
    EXPECT_EQ(ReadFile(folder.File("source")), "new");
}

TEST(CopyFileTest, CopiesALinkAsALinkAndNeverOpensAFifo) {
    TTempFolder folder;
    ASSERT_EQ(::symlink("../elsewhere", folder.File("link").c_str()), 0);
    ASSERT_EQ(::mkfifo(folder.File("fifo").c_str(), 0600), 0);

    ASSERT_EQ(CopyFile(folder.File("link"), folder.File("copy")), 0);
    char text[64] = {};
    ASSERT_GT(::readlink(folder.File("copy").c_str(), text, sizeof text - 1), 0);
    EXPECT_STREQ(text, "../elsewhere");
    // No writer ever comes: opening the FIFO for reading would wait forever.
    EXPECT_EQ(CopyFile(folder.File("fifo"), folder.File("fifo copy")), EINVAL);
    EXPECT_FALSE(test::Exists(folder.File("fifo copy")));
}

// The file size limit makes the write fail halfway with EFBIG; in a child,
// so that the limit ends with it.
TEST(CopyFileTest, AWriteFailingHalfwayLeavesTheOldTargetWhole) {
    TTempFolder folder;
    ASSERT_TRUE(WriteFile(folder.File("source"), std::string(256 << 10, 's')));
    ASSERT_TRUE(WriteFile(folder.File("target"), "the old target"));
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64 << 10, 64 << 10};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(CopyFile(folder.File("source"), folder.File("target")) == EFBIG ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(ReadFile(folder.File("target")), "the old target");
    EXPECT_EQ(Names(folder.Path), (std::vector<std::string>{"source", "target"}));
}

TEST(CopyFileTest, CopiesToAnotherFileSystem) {
    TTempFolder folder;
    TTmpfs other(1 << 20);
    ASSERT_TRUE(WriteFile(folder.File("source"), "across"));
    SetTime(folder.File("source"));
    ASSERT_EQ(CopyFile(folder.File("source"), other.File("target"), {.Flush = true, .Chunk = {}}),
              0);
    EXPECT_EQ(ReadFile(other.File("target")), "across");
    EXPECT_TRUE(SameTime(StatOf(folder.File("source")), StatOf(other.File("target"))));
}

// A tree with what a walk must take (hidden files and folders, a link to a
// folder, kept as a link) and what it must leave (a FIFO, a socket).
void MakeTree(const std::string& root) {
    ASSERT_EQ(::mkdir(root.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((root + "/.git").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((root + "/sub").c_str(), 0700), 0);
    ASSERT_TRUE(WriteFile(root + "/.hidden", "hidden"));
    ASSERT_TRUE(WriteFile(root + "/.git/config", "config"));
    ASSERT_TRUE(WriteFile(root + "/sub/file", "file"));
    ASSERT_EQ(::symlink("sub", (root + "/folderlink").c_str()), 0);
    ASSERT_EQ(::mkfifo((root + "/fifo").c_str(), 0600), 0);
    MakeSocket(root + "/socket");
}

// A folder renamed as a whole takes its system entries along, unopened.
void ExpectTreeCopied(const std::string& copy, bool renamed = false) {
    const std::vector<std::string> walked{".git", ".hidden", "folderlink", "sub"};
    const std::vector<std::string> whole{".git", ".hidden", "fifo", "folderlink", "socket", "sub"};
    EXPECT_EQ(Names(copy), renamed ? whole : walked);
    EXPECT_EQ(ReadFile(copy + "/.git/config"), "config");
    EXPECT_EQ(ReadFile(copy + "/sub/file"), "file");
    EXPECT_TRUE(S_ISLNK(StatOf(copy + "/folderlink").st_mode));
}

TEST(FileTreeTest, CopyTreeTakesHiddenEntriesAndLinksButNoSystemEntries) {
    TTempFolder folder;
    MakeTree(folder.File("tree"));
    TTreeFailures failures;
    CopyTree(folder.File("tree"), folder.File("copy"), failures);
    EXPECT_TRUE(failures.empty());
    ExpectTreeCopied(folder.File("copy"));
}

TEST(FileTreeTest, CopyTreeCollectsWhatItCouldNotCopy) {
    TTempFolder folder;
    MakeTree(folder.File("tree"));
    ASSERT_EQ(::mkdir(folder.File("copy").c_str(), 0755), 0);
    ASSERT_TRUE(WriteFile(folder.File("copy/.hidden"), "kept"));
    ASSERT_EQ(::chmod(folder.File("copy/.hidden").c_str(), 0444), 0);
    TTreeFailures failures;
    CopyTree(folder.File("tree"), folder.File("copy"), failures);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].Path, folder.File("tree/.hidden"));
    EXPECT_EQ(failures[0].Reason, ErrorText(EACCES));
    EXPECT_EQ(ReadFile(folder.File("copy/.hidden")), "kept");
}

// Within one file system the folder itself is renamed (its inode stays);
// across two it is copied and the source deleted, all but the system
// entries, which keep the source folder. The move across comes last: it
// leaves the source folder behind.
TEST(FileTreeTest, MoveTreeWithinAndAcrossFileSystems) {
    TTempFolder folder;
    TTmpfs other(1 << 20);
    for (const std::string& parent : {folder.File("here"), other.Path}) {
        SCOPED_TRACE(parent);
        MakeTree(folder.File("tree"));
        ::mkdir(parent.c_str(), 0755);
        const ino_t inode = StatOf(folder.File("tree")).st_ino;
        TTreeFailures failures;
        MoveTree(folder.File("tree"), parent, failures);
        const bool across = parent == other.Path;
        ExpectTreeCopied(parent + "/tree", !across);
        if (across) {
            EXPECT_EQ(Names(folder.File("tree")), (std::vector<std::string>{"fifo", "socket"}));
            ASSERT_EQ(failures.size(), 1u);
            EXPECT_EQ(failures[0].Reason, ErrorText(ENOTEMPTY));
        } else {
            EXPECT_TRUE(failures.empty());
            EXPECT_EQ(StatOf(parent + "/tree").st_ino, inode);
            EXPECT_FALSE(test::Exists(folder.File("tree")));
        }
    }
}

TEST(FileTreeTest, DeleteTreeRemovesHiddenEntriesAndNeverFollowsALink) {
    TTempFolder folder;
    ASSERT_EQ(::mkdir(folder.File("tree").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(folder.File("tree/.config").c_str(), 0755), 0);
    ASSERT_TRUE(WriteFile(folder.File("tree/.config/file"), "x"));
    ASSERT_EQ(::mkdir(folder.File("outside").c_str(), 0755), 0);
    ASSERT_TRUE(WriteFile(folder.File("outside/kept"), "kept"));
    ASSERT_EQ(::symlink("../outside", folder.File("tree/link").c_str()), 0);
    TTreeFailures failures;
    DeleteTree(folder.File("tree"), failures);
    EXPECT_TRUE(failures.empty());
    EXPECT_FALSE(test::Exists(folder.File("tree")));
    EXPECT_EQ(ReadFile(folder.File("outside/kept")), "kept");
}

// A link given to a tree routine as its folder is handled as the link:
// nothing is taken out of, or deleted in, the folder it points to. The move
// goes to another file system, where following the link would empty it.
TEST(FileTreeTest, ALinkGivenAsTheFolderIsHandledAsALink) {
    TTempFolder folder;
    TTmpfs other(1 << 20);
    ASSERT_EQ(::mkdir(folder.File("real").c_str(), 0755), 0);
    ASSERT_TRUE(WriteFile(folder.File("real/kept"), "kept"));
    for (const char* name : {"copied", "moved", "deleted"}) {
        ASSERT_EQ(::symlink("real", folder.File(name).c_str()), 0);
    }
    TTreeFailures failures;
    CopyTree(folder.File("copied"), folder.File("copy"), failures);
    MoveTree(folder.File("moved"), other.Path, failures);
    DeleteTree(folder.File("deleted"), failures);
    EXPECT_TRUE(failures.empty());
    EXPECT_TRUE(S_ISLNK(StatOf(folder.File("copy")).st_mode));
    EXPECT_TRUE(S_ISLNK(StatOf(other.File("moved")).st_mode));
    EXPECT_EQ(Names(folder.Path), (std::vector<std::string>{"copied", "copy", "real"}));
    EXPECT_EQ(ReadFile(folder.File("real/kept")), "kept");
}

TEST(FileTreeTest, DotAndDotDotAreNeverWalked) {
    TTempFolder folder;
    ASSERT_EQ(::mkdir(folder.File("tree").c_str(), 0755), 0);
    TTreeFailures failures;
    DeleteTree(folder.File("tree/.."), failures);
    CopyTree(folder.File("tree/."), folder.File("copy"), failures);
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(Names(folder.Path), (std::vector<std::string>{"tree"}));
}

} // namespace
} // namespace kestra
