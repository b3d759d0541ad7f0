/*
 * Runs the file routines against real entries in temporary folders, then checks path splitting,
 * program lookup and the cleaning of names for display. One table of expected entries serves both
 * the folder listing and the query for a single path, so the two have to agree. Tests that depend
 * on HOME, PATH or the current folder set them through scoped objects. The interrupted write
 * changes the signal mask, a signal handler and a process-wide timer by hand, so the order of its
 * steps matters.
 */
#include "platform/files.h"

#include "support/environment.h"
#include "support/files.h"
#include "support/tempfolder.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>

namespace kestra {
namespace {

using test::ReadFile;
using test::TScopedCurrentDirectory;
using test::TScopedEnvironment;
using test::TTempFolder;
using test::WriteFile;

// A fixed moment long past, so a listing that reported the time of creation would not match it.
constexpr std::time_t FileTime = 1000000000;

// --- Listing and attributes ---------------------------------------------

// A folder holding one entry of every kind the listing must tell apart.
class FolderListing : public testing::Test {
protected:
    // Contents are written before times and permissions are set: a later write would move the
    // time, and mode 0444 could refuse it. The results of these calls are not checked here, so a
    // failed step shows up as a mismatch in a test.
    void SetUp() override {
        WriteFile(Folder.File("file.txt"), "12345");
        const timespec times[2] = {{FileTime, 0}, {FileTime, 0}};
        utimensat(AT_FDCWD, Folder.File("file.txt").c_str(), times, 0);
        WriteFile(Folder.File(".hidden"), "");
        WriteFile(Folder.File("readonly"), "ro");
        chmod(Folder.File("readonly").c_str(), 0444);
        // Mode 0555 has no write bit, which is why the table expects this folder, and the link to
        // it, to be read-only.
        mkdir(Folder.File("sub").c_str(), 0555);
        // Link targets are relative and resolve from the link's own folder, so they hold wherever
        // the temporary folder lies.
        symlink("sub", Folder.File("link-to-sub").c_str());
        symlink("file.txt", Folder.File("link-to-file").c_str());
        symlink("nowhere", Folder.File("dangling").c_str());
        // The FIFO is absent from ExpectedEntries on purpose: the listing has to leave it out.
        mkfifo(Folder.File("fifo").c_str(), 0600);
    }

    TTempFolder Folder;
};

struct TExpectedEntry {
    const char* Name;
    std::uint64_t Size;
    bool IsDirectory;
    bool IsHidden;
    bool IsReadOnly;
    bool IsSymbolicLink;
};

// A link takes its size, folder flag and read-only flag from its target: link-to-file has the 5
// bytes of file.txt, and link-to-sub counts as a read-only folder. The dangling link has no target
// to ask, so it is still listed, with size 0 and only the link flag set. Folders have size 0.
const TExpectedEntry ExpectedEntries[] = {
    {"file.txt", 5, false, false, false, false}, {".hidden", 0, false, true, false, false},
    {"readonly", 2, false, false, true, false},  {"sub", 0, true, false, true, false},
    {"link-to-sub", 0, true, false, true, true}, {"link-to-file", 5, false, false, false, true},
    {"dangling", 0, false, false, false, true},
};

void ExpectDescribes(const TFileInfo& info, const TExpectedEntry& expected) {
    SCOPED_TRACE(expected.Name);
    EXPECT_EQ(info.Name, expected.Name);
    EXPECT_EQ(info.Size, expected.Size);
    EXPECT_EQ(info.IsDirectory, expected.IsDirectory);
    EXPECT_EQ(info.IsHidden, expected.IsHidden);
    EXPECT_EQ(info.IsReadOnly, expected.IsReadOnly);
    EXPECT_EQ(info.IsSymbolicLink, expected.IsSymbolicLink);
}

TEST_F(FolderListing, ReadFolderListsAllButSystemEntries) {
    // The stale entry must be gone afterwards. If ReadFolder appended to the vector, the size
    // would be 8 instead of 7.
    std::vector<TFileInfo> entries{TFileInfo{"stale"}};
    ASSERT_TRUE(ReadFolder(Folder.Path, entries));
    // SetUp makes eight entries and seven are expected. Together with the search for each name
    // below, the equal count shows that neither the FIFO nor "." and ".." slipped in.
    ASSERT_EQ(entries.size(), std::size(ExpectedEntries));
    for (const TExpectedEntry& expected : ExpectedEntries) {
        // Entries are looked up by name, so the test does not depend on the order in which the
        // folder is read.
        const auto found = std::find_if(entries.begin(), entries.end(), [&](const TFileInfo& e) {
            return e.Name == expected.Name;
        });
        ASSERT_NE(found, entries.end()) << expected.Name;
        ExpectDescribes(*found, expected);
    }
}

TEST_F(FolderListing, GetFileInfoDescribesEachPath) {
    for (const TExpectedEntry& expected : ExpectedEntries) {
        const auto info = GetFileInfo(Folder.File(expected.Name));
        ASSERT_TRUE(info) << expected.Name;
        ExpectDescribes(*info, expected);
    }
    EXPECT_EQ(GetFileInfo(Folder.File("file.txt"))->ModificationTime, FileTime);
    // The link itself was made during SetUp and has a recent time of its own; getting FileTime
    // shows that the target's time is reported.
    EXPECT_EQ(GetFileInfo(Folder.File("link-to-file"))->ModificationTime, FileTime);
    // A slash at the end must not leave the name empty.
    EXPECT_EQ(GetFileInfo(Folder.File("sub/"))->Name, "sub");
}

TEST_F(FolderListing, SystemAndMissingEntriesHaveNoInfo) {
    EXPECT_FALSE(GetFileInfo(Folder.File("fifo")));
    // A device outside the test folder is turned down just as the FIFO is.
    EXPECT_FALSE(GetFileInfo("/dev/null"));
    EXPECT_FALSE(GetFileInfo(Folder.File("missing")));
}

TEST_F(FolderListing, UnreadableFolderSaysWhy) {
    std::vector<TFileInfo> entries;
    std::string errorText;
    EXPECT_FALSE(ReadFolder(Folder.File("missing"), entries, &errorText));
    EXPECT_EQ(errorText, "No such file or directory");
    // The same string is passed again, so the second reason has to replace the first and not
    // follow it.
    EXPECT_FALSE(ReadFolder(Folder.File("file.txt"), entries, &errorText));
    EXPECT_EQ(errorText, "Not a directory");
}

TEST_F(FolderListing, ExistenceAndFolderTests) {
    // For existence the link itself counts, even with its target missing, while IsDirectory below
    // goes through the link to what it points at.
    EXPECT_TRUE(FileExists(Folder.File("dangling")));
    EXPECT_FALSE(FileExists(Folder.File("missing")));
    EXPECT_TRUE(IsDirectory(Folder.File("link-to-sub")));
    EXPECT_FALSE(IsDirectory(Folder.File("file.txt")));
    EXPECT_FALSE(IsDirectory(Folder.File("missing")));
}

TEST_F(FolderListing, ReadWholeFileReadsOnlyRegularFiles) {
    // The link is followed to its target, so "regular file" is judged after the link is resolved.
    EXPECT_EQ(ReadWholeFile(Folder.File("link-to-file")), "12345");
    // A FIFO must neither hang the read nor be read.
    EXPECT_FALSE(ReadWholeFile(Folder.File("fifo")));
    EXPECT_FALSE(ReadWholeFile(Folder.File("sub")));
    EXPECT_FALSE(ReadWholeFile(Folder.File("missing")));
}

TEST(FreeSpaceOf, FolderAndMissingPath) {
    TTempFolder folder;
    EXPECT_TRUE(FreeSpace(folder.Path));
    EXPECT_FALSE(FreeSpace(folder.File("missing")));
}

// --- Atomic writes ----------------------------------------------------------

TEST(WriteFileAtomicallyTo, NewFileIsPrivate) {
    TTempFolder folder;
    // The length is given because the string would otherwise end at its NUL: 6 bytes, the NUL, 4
    // bytes and the line feed make 12.
    const std::string content("binary\0data\n", 12);
    ASSERT_TRUE(WriteFileAtomically(folder.File("new"), content));
    EXPECT_EQ(ReadFile(folder.File("new")), content);
    struct stat st {};
    stat(folder.File("new").c_str(), &st);
    // The mask drops the file type but keeps the set-id and sticky bits, so those must be clear
    // too.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// Renaming a new file over the link's own name would turn the link into a plain file and leave
// real.ini old. Both checks are needed to rule that out.
TEST(WriteFileAtomicallyTo, LinkStaysALinkToTheNewContent) {
    TTempFolder folder;
    WriteFile(folder.File("real.ini"), "old");
    symlink("real.ini", folder.File("link.ini").c_str());
    ASSERT_TRUE(WriteFileAtomically(folder.File("link.ini"), "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.File("link.ini")));
    EXPECT_EQ(ReadFile(folder.File("real.ini")), "new");
}

// A folder already holds the target's name, so a file cannot take its place. The count of 1 is
// that folder alone; a leftover temporary file would make it 2.
TEST(WriteFileAtomicallyTo, FailureLeavesNoTemporaryFile) {
    TTempFolder folder;
    ASSERT_EQ(mkdir(folder.File("taken").c_str(), 0700), 0);
    EXPECT_FALSE(WriteFileAtomically(folder.File("taken"), "content"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path),
                            std::filesystem::directory_iterator()),
              1);
}

// --- Writing every byte ---------------------------------------------------

std::atomic<int> Interruptions{0};

// A caught signal interrupts a blocked write, whereas an ignored one would not. The count later
// proves that the timer did fire during the test.
void CountInterruption(int) {
    ++Interruptions;
}

// A slow reader on a pipe while a timer keeps interrupting the writer: each
// write stops early, with EINTR or after part of the bytes, and WriteAll
// must go on exactly where it stopped.
TEST(WriteAllTo, GoesOnAfterInterruptedAndShortWrites) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::string data;
    // A million bytes are far more than a pipe holds by default, so the writer has to block. The
    // rising numbers make a lost or repeated stretch visible in the comparison.
    for (int i = 0; data.size() < 1'000'000; ++i) {
        data += std::to_string(i) + ' ';
    }
    // The reader thread keeps the timer's signal blocked, so that it is the
    // writer's write the signal cuts short.
    sigset_t alarm;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    // A new thread inherits the signal mask, so the block must be in place before the reader
    // starts and is lifted in this thread only afterwards.
    pthread_sigmask(SIG_BLOCK, &alarm, nullptr);
    std::string received;
    std::thread reader([&] {
        char buffer[4096];
        ssize_t got = 0;
        // The read returns 0 only once the write end is closed and the pipe is empty.
        while ((got = read(ends[0], buffer, sizeof buffer)) > 0) {
            received.append(buffer, static_cast<std::size_t>(got));
            // The pause keeps the pipe full most of the time, so the signals find the writer
            // waiting.
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });
    pthread_sigmask(SIG_UNBLOCK, &alarm, nullptr);
    struct sigaction count {};
    count.sa_handler = CountInterruption; // no SA_RESTART: the write returns
    struct sigaction previous {};
    sigaction(SIGALRM, &count, &previous);
    // The timer first fires after 1000 microseconds and then again every 1000, that is, each
    // millisecond.
    const itimerval often{{0, 1000}, {0, 1000}};
    // The handler has to be installed first, since an uncaught SIGALRM ends the process.
    setitimer(ITIMER_REAL, &often, nullptr);

    const bool written = WriteAll(ends[1], data);

    const itimerval off{};
    // The timer stops before the previous handler returns, or a late signal could meet the default
    // action and end the test program.
    setitimer(ITIMER_REAL, &off, nullptr);
    sigaction(SIGALRM, &previous, nullptr);
    // Closing the write end is what ends the reader's loop; joining first would wait forever.
    // After the join, received can be read without a race.
    close(ends[1]);
    reader.join();
    close(ends[0]);
    EXPECT_TRUE(written);
    EXPECT_GT(Interruptions, 0);
    EXPECT_EQ(received.size(), data.size());
    // Comparing inside EXPECT_TRUE keeps a failure from printing both long strings, as EXPECT_EQ
    // would.
    EXPECT_TRUE(received == data);
}

TEST(WriteAllTo, FailsWhereNothingCanBeWritten) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // With no reader left, a write fails with EPIPE and also raises SIGPIPE, which would end the
    // process if it were not ignored below.
    close(ends[0]);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    sigaction(SIGPIPE, &ignore, &previous);
    EXPECT_FALSE(WriteAll(ends[1], "to nobody"));
    sigaction(SIGPIPE, &previous, nullptr);
    close(ends[1]);
    // No open file has descriptor -1, so this failure comes without any signal.
    EXPECT_FALSE(WriteAll(-1, "x"));
}

// --- Paths ----------------------------------------------------------------

struct TPathCase {
    const char* Path;
    const char* Parent;
    const char* BaseName;
    bool IsRoot;
};

class PathParts : public testing::TestWithParam<TPathCase> {};

TEST_P(PathParts, ParentBaseNameAndRoot) {
    const TPathCase& c = GetParam();
    EXPECT_EQ(ParentOf(c.Path), c.Parent);
    EXPECT_EQ(BaseNameOf(c.Path), c.BaseName);
    EXPECT_EQ(IsRoot(c.Path), c.IsRoot);
}

// Slashes at the end or doubled do not count as parts: "/a/b/" and "/a//b" both split into "/a"
// and "b", and "//" is the root. A relative name without a folder has the parent ".", and so has
// the empty path, whose base name stays empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, PathParts,
    testing::Values(TPathCase{"/", "/", "/", true}, TPathCase{"//", "/", "/", true},
                    TPathCase{"/a", "/", "a", false}, TPathCase{"/a/b.zip", "/a", "b.zip", false},
                    TPathCase{"/a/b/", "/a", "b", false}, TPathCase{"/a//b", "/a", "b", false},
                    TPathCase{"/a b/c d", "/a b", "c d", false},
                    TPathCase{"name", ".", "name", false},
                    TPathCase{"dir/name", "dir", "name", false}, TPathCase{"", ".", "", false}));

TEST(CurrentDirectoryOf, TheProcess) {
    EXPECT_EQ(CurrentDirectory(), std::filesystem::current_path().string());
}

TEST(ExecutableDirectoryOf, TheRunningProgram) {
    // This holds only while the test program is built under the name platform_tests.
    EXPECT_TRUE(FileExists(ExecutableDirectory() + "/platform_tests"));
}

TEST(HomeDirectoryOf, HomeVariableElseUserDatabase) {
    {
        TScopedEnvironment home("HOME", "/home/someone/");
        EXPECT_EQ(HomeDirectory(), "/home/someone");
    }
    // The account running the tests needs an entry in the user database, because the result is
    // used without a null check.
    const std::string fromDatabase = getpwuid(getuid())->pw_dir;
    // An empty HOME and an absent one must both fall back to the database.
    for (const std::optional<std::string>& value :
         {std::optional<std::string>(""), std::optional<std::string>()}) {
        TScopedEnvironment home("HOME", value);
        EXPECT_EQ(HomeDirectory(), fromDatabase);
    }
}

// --- Finding programs -----------------------------------------------------

class FindProgramIn : public testing::Test {
protected:
    void SetUp() override {
        WriteFile(Folder.File("tool"), "#!/bin/sh\n");
        chmod(Folder.File("tool").c_str(), 0755);
        WriteFile(Folder.File("plain"), "text");
        chmod(Folder.File("plain").c_str(), 0644);
        // A folder with mode 0755 has its execute bits set, so a check of those bits alone would
        // take it for a program.
        mkdir(Folder.File("folder").c_str(), 0755);
    }

    TTempFolder Folder;
    // Declared after Folder because its initialiser reads Folder.Path. The double colon makes an
    // empty element, so finding "tool" means passing a missing folder and the current one first.
    TScopedEnvironment Path{"PATH", "/nonexistent::" + Folder.Path};
};

TEST_F(FindProgramIn, BareNamesOnPathAndPathsAsTheyStand) {
    struct TCase {
        std::string Name;
        std::optional<std::string> Expected;
    };
    // A name with a slash is tested as it stands, without PATH, and must still be an executable
    // file: "plain" fails either way for want of execute bits.
    const TCase cases[] = {
        {"tool", Folder.File("tool")},
        {Folder.File("tool"), Folder.File("tool")},
        {"plain", std::nullopt},
        {Folder.File("plain"), std::nullopt},
        {"folder", std::nullopt},
        {"missing", std::nullopt},
        {Folder.File("missing"), std::nullopt},
        {"", std::nullopt},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(FindProgram(c.Name), c.Expected) << c.Name;
    }
}

TEST_F(FindProgramIn, EmptyPathElementIsTheCurrentFolder) {
    TScopedCurrentDirectory inFolder(Folder.Path);
    // The colon at the end leaves an empty last element. This local value takes over from the
    // fixture's PATH, which names the folder outright and would give the full path instead of
    // "./tool".
    TScopedEnvironment path("PATH", "/nonexistent:");
    EXPECT_EQ(FindProgram("tool"), "./tool");
}

// --- Names shown ----------------------------------------------------------

struct TDisplayCase {
    std::string Name;
    std::string Shown;
};

class DisplayNameOf : public testing::TestWithParam<TDisplayCase> {};

TEST_P(DisplayNameOf, ReplacesControlCharacters) {
    EXPECT_EQ(DisplayName(GetParam().Name), GetParam().Shown);
}

// Each control character becomes one "?", even where it takes two bytes: C2 9B turns into a single
// mark. C2 A0, just past that range, stays, and so do bytes that are not valid UTF-8. The "csi"
// literal is split because the hex escape would otherwise swallow the digits "31".
INSTANTIATE_TEST_SUITE_P(Cases, DisplayNameOf,
                         testing::Values(TDisplayCase{"plain name.zip", "plain name.zip"},
                                         TDisplayCase{"two\nlines", "two?lines"},
                                         TDisplayCase{"\x1b]0;title\x07", "?]0;title?"},
                                         TDisplayCase{"tab\tcr\r", "tab?cr?"},
                                         TDisplayCase{std::string("nul\0x", 5), "nul?x"},
                                         TDisplayCase{"del\x7f", "del?"},
                                         // U+009B, the one-byte CSI, written in UTF-8.
                                         TDisplayCase{"csi\xC2\x9B"
                                                      "31m",
                                                      "csi?31m"},
                                         TDisplayCase{"caf\xC3\xA9 \xC2\xA0nbsp",
                                                      "caf\xC3\xA9 \xC2\xA0nbsp"},
                                         TDisplayCase{"bad\xFF\xC2", "bad\xFF\xC2"}));

} // namespace
} // namespace kestra
