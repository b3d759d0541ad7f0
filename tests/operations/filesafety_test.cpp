// Copy, Move, Duplicate and Delete where a user's files are at stake: links
// that lead onto the target or out of the tree, names taken in the target,
// folders swapped for links while a walk is under way, targets that appear
// while a file is copied, folder permissions, and reads that fail half way.
// Each scenario is the smallest tree that shows it; the whole of it is
// compared afterwards, so that whatever was touched shows.

#include "filecontext.h"
#include "operations/archivechoices.h"
#include "operations/copymove.h"
#include "operations/duplicate.h"
#include "operations/shellsessionrunner.h"
#include "platform/copyfile.h"
#include "platform/files.h"
#include "platform/filetree.h"
#include "support/files.h"
#include "support/scripteduser.h"
#include "support/tempfolder.h"
#include "support/tmpfs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kestra {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TScriptedUser;
using test::TShownMessage;
using test::TTempFolder;
using test::TTmpfs;
using test::WriteFile;

// The scripted user, who can also change the file system at a progress
// report: the point where a walk is under way and has files still to do.
class THookedUser : public TScriptedUser {
public:
    std::function<void(std::string_view name)> AtReport;

    bool ReportProgress(std::uint64_t itemsDone, std::uint64_t bytesDone,
                        std::string_view currentName) override {
        const bool cancel = TScriptedUser::ReportProgress(itemsDone, bytesDone, currentName);
        if (AtReport) {
            std::exchange(AtReport, {})(currentName); // once
        }
        return cancel;
    }
};

// Every entry below folder, each as "prefix/name" with what it is: a
// link's text, a file's content, a folder's '/' and permissions. Links are
// never followed, not even a link to itself.
void AddTree(const std::string& folder, const std::string& prefix,
             std::vector<std::string>& entries) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string path = entry.path().string();
        const std::string name = prefix + "/" + entry.path().filename().string();
        const fs::file_status status = entry.symlink_status();
        if (fs::is_symlink(status)) {
            entries.push_back(name + " -> " + fs::read_symlink(entry.path()).string());
        } else if (fs::is_directory(status)) {
            char mode[8];
            std::snprintf(mode, sizeof mode, "%04o", test::ModeOf(path));
            entries.push_back(name + "/ " + mode);
            AddTree(path, name, entries);
        } else {
            // A large file by its size, so that a difference stays readable.
            const std::string content = ReadFile(path).value_or("?");
            entries.push_back(
                name + ": " +
                (content.size() > 100 ? std::to_string(content.size()) + " bytes" : content));
        }
    }
}

void Link(const std::string& text, const std::string& path) {
    ASSERT_EQ(::symlink(text.c_str(), path.c_str()), 0) << path;
}

void Folder(const std::string& path, mode_t mode = 0755) {
    ASSERT_EQ(::mkdir(path.c_str(), mode), 0) << path;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path; // whatever the umask
}

void File(const std::string& path, const std::string& content, mode_t mode = 0644) {
    ASSERT_TRUE(WriteFile(path, content)) << path;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

enum class TCommand { Copy, Move, Duplicate };

// The panes of one scenario: home is the source pane, target the other
// pane, on a file system of its own when the scenario asks for two;
// outside is a folder no command is given.
struct TPlaces {
    std::string Home;
    std::string Target;
    std::string Outside;
};

TListLine FileLine(const std::string& name) {
    return {name, name, 0, false};
}

TListLine FolderLine(const std::string& name) {
    return {"\\" + name, name, 0, true};
}

struct TScenario {
    const char* Case;
    TCommand Command;
    TListLine Line;
    std::function<void(const TPlaces&)> Make;
    std::vector<std::string> Expected; // the tree afterwards
    std::vector<std::string> Summaries;
    bool OtherFileSystem = false;
    std::optional<std::string> Typed = std::nullopt; // the name Duplicate is given
    std::size_t CancelAtReport = 0;
    // What changes on the file system at the first progress report.
    std::function<void(const TPlaces&)> Meanwhile = nullptr;
};

class FileSafetyTest : public testing::Test {
protected:
    void SetUp() override {
        Folder(Places.Home);
        Folder(Places.Outside);
    }

    void TearDown() override { Writable(Root.Path); }

    // Every folder below folder writable again, so that it can be removed
    // by an ordinary user too.
    static void Writable(const std::string& folder) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            if (fs::is_directory(entry.symlink_status())) {
                ::chmod(entry.path().c_str(), 0755);
                Writable(entry.path().string());
            }
        }
    }

    // Empty panes again, the target on this file system or on another one
    // of size bytes.
    void Fresh(bool otherFileSystem, std::uint64_t size = 1 << 20) {
        Writable(Root.Path);
        fs::remove_all(Places.Home);
        fs::remove_all(Places.Outside);
        fs::remove_all(Root.File("target"));
        Other.reset();
        User.Messages.clear();
        User.CancelAtReport = 0;
        User.ProgressReports.clear();
        SetUp();
        Places.Target = Root.File("target");
        if (otherFileSystem) {
            Other.emplace(size);
            ::chmod(Other->Path.c_str(), 0755);
            Places.Target = Other->Path;
        } else {
            Folder(Places.Target);
        }
    }

    // Runs the scenario and checks the tree and the summaries afterwards.
    void Check(const TScenario& s) {
        SCOPED_TRACE(s.Case);
        Fresh(s.OtherFileSystem);
        s.Make(Places);
        User.InputAnswers = {s.Typed};
        User.CancelAtReport = s.CancelAtReport;
        if (s.Meanwhile) {
            User.AtReport = [&](std::string_view) { s.Meanwhile(Places); };
        }
        Run(s.Command, s.Line);
        EXPECT_EQ(Tree(), s.Expected);
        EXPECT_EQ(Summaries(), s.Summaries);
    }

    TOperationResult Run(TCommand command, const TListLine& line) {
        const TOperationContext context = test::FileOperationContext(
            {Places.Home, TArchiverId::None, "", {line}, line},
            {Places.Target, TArchiverId::None, "", {}, {}}, {Archivers, User, Runner, Choices});
        switch (command) {
        case TCommand::Copy:
            return CopySelection(context);
        case TCommand::Move:
            return MoveSelection(context);
        case TCommand::Duplicate:
            break;
        }
        return Duplicate(context);
    }

    // home, target and outside as one list, each entry under its pane's
    // name.
    std::vector<std::string> Tree() const {
        std::vector<std::string> entries;
        AddTree(Places.Home, "home", entries);
        AddTree(Places.Target, "target", entries);
        AddTree(Places.Outside, "outside", entries);
        std::sort(entries.begin(), entries.end());
        return entries;
    }

    // The failure summaries shown, with the panes' paths named as in Tree.
    std::vector<std::string> Summaries() const {
        std::vector<std::string> shown;
        for (const TShownMessage& message : User.Messages) {
            if (message.Text.find("could not be") != std::string::npos ||
                message.Text.starts_with("Could not")) {
                std::string text = message.Text;
                for (const auto& [path, name] :
                     {std::pair{Places.Home, "home"}, std::pair{Places.Target, "target"}}) {
                    for (std::size_t at; (at = text.find(path)) != std::string::npos;) {
                        text.replace(at, path.size(), name);
                    }
                }
                shown.push_back(text);
            }
        }
        return shown;
    }

    TTempFolder Root;
    TPlaces Places{Root.File("home"), Root.File("target"), Root.File("outside")};
    std::optional<TTmpfs> Other;
    THookedUser User;
    TDriverHost Host{User, User, Root.File("kestra.ini")};
    TArchiverTable Archivers{Host};
    TShellSessionRunner Runner;
    TArchiveChoices Choices;
};

// Links that lead onto the target, or out of it, and names the target
// already holds: nothing is written through a link and no file is replaced
// without a question.
TEST_F(FileSafetyTest, LinksAndTakenNamesInTheTarget) {
    const auto bashrc = [](const TPlaces& p) {
        File(p.Target + "/.bashrc", "settings");
        Link("../target/.bashrc", p.Home + "/.bashrc");
    };
    const auto dots = [](const TPlaces& p) {
        Folder(p.Home + "/dots");
        Folder(p.Target + "/dots");
        File(p.Target + "/dots/.bashrc", "settings");
        Link("../../target/dots/.bashrc", p.Home + "/dots/.bashrc");
    };
    const std::vector<std::string> dotsAfter = {
        "home/dots/ 0755", "home/dots/.bashrc -> ../../target/dots/.bashrc", "target/dots/ 0755",
        "target/dots/.bashrc: settings"};
    const auto photosAt = [](const std::string& linkText) {
        return [linkText](const TPlaces& p) {
            Folder(p.Home + "/Photos");
            File(p.Home + "/Photos/pic.jpg", "new");
            Link(linkText, p.Target + "/Photos");
        };
    };
    const std::vector<std::string> photosAfterLink = {
        "home/Photos/ 0755", "home/Photos/pic.jpg: new", "target/Photos -> ../outside"};
    const auto sameNames = [](mode_t mode) {
        return [mode](const TPlaces& p) {
            Folder(p.Home + "/Photos");
            File(p.Home + "/Photos/pic.jpg", "new");
            File(p.Home + "/Photos/add.jpg", "add");
            Folder(p.Target + "/Photos");
            File(p.Target + "/Photos/pic.jpg", "old", mode);
        };
    };
    const std::vector<std::string> sameNamesAfter = {
        "home/Photos/ 0755", "home/Photos/pic.jpg: new", "target/Photos/ 0755",
        "target/Photos/add.jpg: add", "target/Photos/pic.jpg: old"};
    const std::string notAFolder = "1 item could not be copied:\n\nhome/Photos: Not a directory";

    const TScenario scenarios[] = {
        {"a link copied onto the file it leads to",
         TCommand::Copy,
         FileLine(".bashrc"),
         bashrc,
         {"home/.bashrc -> ../target/.bashrc", "target/.bashrc: settings"},
         {}},
        {"a link moved onto the file it leads to",
         TCommand::Move,
         FileLine(".bashrc"),
         bashrc,
         {"home/.bashrc -> ../target/.bashrc", "target/.bashrc: settings"},
         {}},
        {"a link in a copied folder onto the file it leads to",
         TCommand::Copy,
         FolderLine("dots"),
         dots,
         dotsAfter,
         {}},
        {"a link in a moved folder onto the file it leads to",
         TCommand::Move,
         FolderLine("dots"),
         dots,
         dotsAfter,
         {"1 item could not be moved:\n\nhome/dots: Directory not empty"}},
        {"a folder copied onto a link to another folder",
         TCommand::Copy,
         FolderLine("Photos"),
         photosAt("../outside"),
         photosAfterLink,
         {notAFolder}},
        {"a folder moved onto a link to another folder",
         TCommand::Move,
         FolderLine("Photos"),
         photosAt("../outside"),
         photosAfterLink,
         {"1 item could not be moved:\n\nhome/Photos: Not a directory"}},
        {"a folder copied onto a file",
         TCommand::Copy,
         FolderLine("Photos"),
         [](const TPlaces& p) {
             Folder(p.Home + "/Photos");
             File(p.Home + "/Photos/pic.jpg", "new");
             File(p.Target + "/Photos", "file");
         },
         {"home/Photos/ 0755", "home/Photos/pic.jpg: new", "target/Photos: file"},
         {notAFolder}},
        {"a folder duplicated onto a link to another folder",
         TCommand::Duplicate,
         FolderLine("Photos"),
         [](const TPlaces& p) {
             Folder(p.Home + "/Photos");
             File(p.Home + "/Photos/pic.jpg", "new");
             Link("../outside", p.Home + "/Album");
         },
         {"home/Album -> ../outside", "home/Photos/ 0755", "home/Photos/pic.jpg: new"},
         {"1 item could not be copied:\n\nhome/Photos: Not a directory"},
         false,
         "Album"},
        {"a folder moved onto the same names, one of them read-only",
         TCommand::Move,
         FolderLine("Photos"),
         sameNames(0444),
         sameNamesAfter,
         {"1 item could not be moved:\n\nhome/Photos/pic.jpg: File exists"}},
        {"a folder moved onto the same names on another file system",
         TCommand::Move,
         FolderLine("Photos"),
         sameNames(0644),
         sameNamesAfter,
         {"1 item could not be moved:\n\nhome/Photos/pic.jpg: File exists"},
         true},
    };
    for (const TScenario& s : scenarios) {
        Check(s);
    }
}

// A folder made by a copy, a move to another file system or a duplicate has
// its source's permissions, a read-only one with its entries in it.
TEST_F(FileSafetyTest, FolderPermissionsAreKept) {
    // A read-only folder is left out of the move: its entries could not
    // be deleted by an ordinary user.
    const auto make = [](bool readOnly) {
        return [readOnly](const TPlaces& p) {
            Folder(p.Home + "/private", 0700);
            File(p.Home + "/private/s", "s");
            if (readOnly) {
                Folder(p.Home + "/private/ro");
                File(p.Home + "/private/ro/f", "f");
                ASSERT_EQ(::chmod((p.Home + "/private/ro").c_str(), 0500), 0);
            }
        };
    };
    const auto tree = [](const std::string& at) {
        return std::vector<std::string>{at + "/ 0700", at + "/ro/ 0500", at + "/ro/f: f",
                                        at + "/s: s"};
    };
    const auto both = [&](const std::string& a, const std::string& b) {
        std::vector<std::string> entries = tree(a);
        const std::vector<std::string> more = tree(b);
        entries.insert(entries.end(), more.begin(), more.end());
        std::sort(entries.begin(), entries.end());
        return entries;
    };
    const TScenario scenarios[] = {
        {"copied",
         TCommand::Copy,
         FolderLine("private"),
         make(true),
         both("home/private", "target/private"),
         {}},
        {"moved to another file system",
         TCommand::Move,
         FolderLine("private"),
         make(false),
         {"target/private/ 0700", "target/private/s: s"},
         {},
         true},
        {"duplicated",
         TCommand::Duplicate,
         FolderLine("private"),
         make(true),
         both("home/copy", "home/private"),
         {},
         false,
         "copy"},
    };
    for (const TScenario& s : scenarios) {
        Check(s);
    }
}

// A folder duplicated over a file takes the file's place only when it is
// whole; a full path typed for it is taken as that path.
TEST_F(FileSafetyTest, DuplicateOfAFolderOverAFile) {
    const auto make = [](const TPlaces& p) {
        Folder(p.Home + "/Photos");
        File(p.Home + "/Photos/pic.jpg", "pic");
        File(p.Home + "/Album", "album");
    };
    const std::vector<std::string> photos = {"home/Photos/ 0755", "home/Photos/pic.jpg: pic"};
    const auto with = [&](std::vector<std::string> more) {
        more.insert(more.end(), photos.begin(), photos.end());
        std::sort(more.begin(), more.end());
        return more;
    };
    const TScenario scenarios[] = {
        {"replaced",
         TCommand::Duplicate,
         FolderLine("Photos"),
         make,
         with({"home/Album/ 0755", "home/Album/pic.jpg: pic"}),
         {},
         false,
         "Album"},
        {"cancelled during the copy",
         TCommand::Duplicate,
         FolderLine("Photos"),
         make,
         with({"home/Album: album"}),
         {},
         false,
         "Album",
         1},
    };
    for (const TScenario& s : scenarios) {
        Check(s);
    }

    SCOPED_TRACE("a copy that does not fit, to a full path on another file system");
    Fresh(true, 64 << 10);
    make(Places);
    File(Places.Home + "/Photos/big", std::string(256 << 10, 'b'));
    File(Places.Target + "/Album", "album");
    User.InputAnswers = {Places.Target + "/Album"};
    Run(TCommand::Duplicate, FolderLine("Photos"));
    EXPECT_EQ(Tree(), (std::vector<std::string>{
                          "home/Album: album", "home/Photos/ 0755", "home/Photos/big: 262144 bytes",
                          "home/Photos/pic.jpg: pic", "target/Album: album"}));
    EXPECT_EQ(Summaries(), (std::vector<std::string>{
                               "1 item could not be copied:\n\nhome/Photos/big: No space left "
                               "on device"}));

    SCOPED_TRACE("a full path");
    Fresh(false);
    make(Places);
    User.InputAnswers = {Places.Target + "/copy"};
    Run(TCommand::Duplicate, FolderLine("Photos"));
    EXPECT_EQ(Tree(), with({"home/Album: album", "target/copy/ 0755", "target/copy/pic.jpg: pic"}));
    EXPECT_EQ(Summaries(), std::vector<std::string>{});
}

// A target that appears while its file is copied was never agreed to be
// overwritten: it stays, and the file is told as not done.
TEST_F(FileSafetyTest, ATargetThatAppearsMeanwhileIsKept) {
    const auto make = [](const TPlaces& p) { File(p.Home + "/a", "new"); };
    const auto appears = [](const TPlaces& p) { File(p.Target + "/a", "other"); };
    const TScenario scenarios[] = {
        {"copied",
         TCommand::Copy,
         FileLine("a"),
         make,
         {"home/a: new", "target/a: other"},
         {"1 item could not be copied:\n\nhome/a: File exists"},
         false,
         std::nullopt,
         0,
         appears},
        {"moved to another file system",
         TCommand::Move,
         FileLine("a"),
         make,
         {"home/a: new", "target/a: other"},
         {"1 item could not be moved:\n\nhome/a: File exists"},
         true,
         std::nullopt,
         0,
         appears},
    };
    for (const TScenario& s : scenarios) {
        Check(s);
    }

    SCOPED_TRACE("a file renamed within one file system");
    Fresh(false);
    make(Places);
    appears(Places);
    EXPECT_EQ(MoveFile(Places.Home + "/a", Places.Target + "/a"), EEXIST);
    EXPECT_EQ(Tree(), (std::vector<std::string>{"home/a: new", "target/a: other"}));
}

// A sub-folder swapped for a link to a folder outside while the walk is in
// it: the walk goes on in the folder it opened, and outside is not touched.
TEST_F(FileSafetyTest, AFolderSwappedForALinkMidWalkLeadsNowhere) {
    const auto make = [](bool targetHolds) {
        return [targetHolds](const TPlaces& p) {
            Folder(p.Home + "/tree");
            Folder(p.Home + "/tree/sub");
            File(p.Home + "/tree/sub/f1", "inside");
            File(p.Home + "/tree/sub/f2", "inside");
            File(p.Outside + "/f1", "outside");
            File(p.Outside + "/f2", "outside");
            if (targetHolds) { // so that the move walks, not renames
                Folder(p.Target + "/tree");
                Folder(p.Target + "/tree/sub");
            }
        };
    };
    const auto swap = [](const TPlaces& p) {
        ASSERT_EQ(::rename((p.Home + "/tree/sub").c_str(), (p.Home + "/tree/was-sub").c_str()), 0);
        Link("../../outside", p.Home + "/tree/sub");
    };
    const std::vector<std::string> copied = {"target/tree/ 0755", "target/tree/sub/ 0755",
                                             "target/tree/sub/f1: inside",
                                             "target/tree/sub/f2: inside"};
    const auto with = [&](std::vector<std::string> more) {
        const std::vector<std::string> common = {
            "home/tree/ 0755", "home/tree/sub -> ../../outside", "home/tree/was-sub/ 0755",
            "outside/f1: outside", "outside/f2: outside"};
        more.insert(more.end(), common.begin(), common.end());
        more.insert(more.end(), copied.begin(), copied.end());
        std::sort(more.begin(), more.end());
        return more;
    };
    const TScenario scenarios[] = {
        {"copied",
         TCommand::Copy,
         FolderLine("tree"),
         make(false),
         with({"home/tree/was-sub/f1: inside", "home/tree/was-sub/f2: inside"}),
         {},
         false,
         std::nullopt,
         0,
         swap},
        {"moved",
         TCommand::Move,
         FolderLine("tree"),
         make(true),
         with({}),
         {"1 item could not be moved:\n\nhome/tree/sub: Not a directory"},
         false,
         std::nullopt,
         0,
         swap},
    };
    for (const TScenario& s : scenarios) {
        Check(s);
    }
}

// Delete for good, with a folder swapped for a link to a folder outside as
// soon as its first file is gone: only the tree's own files go.
TEST_F(FileSafetyTest, DeleteTreeNeverFollowsAFolderSwappedForALink) {
    constexpr int Files = 2000;
    const std::string tree = Places.Home + "/tree";
    const std::string sub = tree + "/sub";
    Folder(tree);
    Folder(sub);
    for (int i = 0; i < Files; ++i) {
        File(sub + "/f" + std::to_string(i), "inside");
        File(Places.Outside + "/f" + std::to_string(i), "outside");
    }
    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, sub.c_str(), IN_DELETE), 0);
    std::thread swapper([&] {
        char event[sizeof(inotify_event) + NAME_MAX + 1];
        if (::read(watch, event, sizeof event) > 0) {
            ::rename(sub.c_str(), (Places.Home + "/was-sub").c_str());
            ::symlink(Places.Outside.c_str(), sub.c_str());
        }
    });
    TTreeFailures failures;
    DeleteTree(tree, failures);
    swapper.join();
    ::close(watch);
    EXPECT_EQ(test::Names(Places.Outside).size(), static_cast<std::size_t>(Files));
}

// A source that gives less than its size says is no copy, however the
// kernel or the read loop found its end.
TEST(FileDataTest, AShortCopyIsNoCopy) {
    TTempFolder folder;
    ASSERT_TRUE(WriteFile(folder.File("source"), "content"));
    const int from = ::open(folder.File("source").c_str(), O_RDONLY | O_CLOEXEC);
    const int to = ::open(folder.File("target").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(from, 0);
    ASSERT_GE(to, 0);
    // Read to its end already: the kernel's first answer is 0, and so is
    // the read loop's.
    ASSERT_EQ(::lseek(from, 0, SEEK_END), 7);
    EXPECT_EQ(CopyFileData(from, to, 7), EIO);
    // From the start, the whole file.
    ASSERT_EQ(::lseek(from, 0, SEEK_SET), 0);
    EXPECT_EQ(CopyFileData(from, to, 7), 0);
    ::close(from);
    ::close(to);
    EXPECT_EQ(ReadFile(folder.File("target")), "content");
}

// A folder that opens but cannot be read (here, a process's folder of
// /proc whose process has ended since it was opened) is no listing.
TEST(FileDataTest, AFolderReadInPartIsAFailure) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::pause();
        ::_exit(0);
    }
    const TFd folder(::open(("/proc/" + std::to_string(child) + "/net").c_str(),
                            O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ASSERT_GE(folder.Get(), 0);
    std::vector<TFolderNode> entries;
    // The kernel's reason varies; the C library takes some of them for the
    // end of the folder, but not this one.
    EXPECT_NE(ListNodesAt(folder.Get(), entries), 0);
}

} // namespace
} // namespace kestra
