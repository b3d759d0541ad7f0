// Duplicate with a scripted user on real files and folder trees: the
// dialogs, the questions, the copy with its time and permissions, a full
// file system, and the duplicates that would be their own source.

#include "operations/commandtable.h"
#include "operations/duplicate.h"
#include "operationsession.h"
#include "platform/files.h"
#include "support/files.h"
#include "support/tmpfs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace kestra {
namespace {

namespace fs = std::filesystem;
using test::FolderLine;
using test::Line;
using test::ModeOf;
using test::Names;
using test::ReadFile;
using test::TShownMessage;
using test::WriteFile;

constexpr std::time_t Modified = 1'000'000'000;

// Every entry below folder, hidden ones too, with what it is: a link's
// target, a file's content, a folder's '/'.
std::vector<std::string> TreeOf(const std::string& folder) {
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).string();
        if (entry.is_symlink()) {
            entries.push_back(name + " -> " + fs::read_symlink(entry.path()).string());
        } else if (entry.is_directory()) {
            entries.push_back(name + "/");
        } else {
            entries.push_back(name + ": " + ReadFile(entry.path().string()).value_or("?"));
        }
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

// What the user types and answers, what is shown, and the refresh asked for.
struct TUserRun {
    std::optional<std::string> Typed;
    std::vector<int> Answers;
    std::vector<TShownMessage> Shown;
    unsigned Refresh;
};

class DuplicateTest : public test::OperationSession {
protected:
    void SetUp() override {
        ASSERT_TRUE(WriteFile(Pane("a.txt"), "a", Modified));
        ASSERT_EQ(::chmod(Pane("a.txt").c_str(), 0640), 0);
        ASSERT_EQ(::link(Pane("a.txt").c_str(), Pane("hard.txt").c_str()), 0);
        ASSERT_TRUE(WriteFile(Pane("b.txt"), "b"));
        fs::create_directories(Pane("tree/.hidden folder"));
        ASSERT_TRUE(WriteFile(Pane("tree/.hidden folder/.secret"), "s"));
        ASSERT_TRUE(WriteFile(Pane("tree/plain.txt"), "p"));
        fs::create_symlink("plain.txt", Pane("tree/link"));
        fs::create_directory_symlink("tree", Pane("tree link"));
        fs::create_directories(Pane("existing"));
        ASSERT_TRUE(WriteFile(Pane("existing/old.txt"), "o"));
        ASSERT_TRUE(WriteFile(Pane("existing/plain.txt"), "older"));
    }

    void Renew() {
        fs::remove_all(PaneFolder);
        fs::create_directories(PaneFolder);
        SetUp();
        User.Messages.clear();
        User.InputRequests.clear();
    }

    std::string Pane(const std::string& name) const { return PaneFolder + "/" + name; }

    // Duplicates caret with the user's answers and checks the dialog and
    // what the user was shown.
    TOperationResult Run(const TListLine& caret, const TUserRun& run, const char* title,
                         const char* prompt) {
        User.InputAnswers = {run.Typed};
        User.MessageAnswers.assign(run.Answers.begin(), run.Answers.end());
        const TOperationResult result =
            Duplicate(Context({PaneFolder, TArchiverId::None, "", {caret}, caret}));
        EXPECT_EQ(User.InputRequests.size(), 1u);
        if (!User.InputRequests.empty()) {
            EXPECT_EQ(User.InputRequests[0].Caption, title);
            EXPECT_EQ(User.InputRequests[0].Prompt, prompt);
            EXPECT_EQ(User.InputRequests[0].InitialText, caret.Name);
        }
        EXPECT_EQ(User.Messages, run.Shown);
        EXPECT_EQ(PanesToRead(Duplicate, result), run.Refresh);
        return result;
    }

    // The tree, hidden entries and its link included.
    const std::vector<std::string> Tree = {".hidden folder/", ".hidden folder/.secret: s",
                                           "link -> plain.txt", "plain.txt: p"};
};

TShownMessage Message(const std::string& text, TIcon icon = TIcon::Exclamation) {
    return {text, "Duplicate", icon, TButtons::Ok};
}

TShownMessage Overwrite(const std::string& typed) {
    return {typed + " exist.  OK to overwrite?", "Duplicate", TIcon::Question, TButtons::OkCancel};
}

TEST_F(DuplicateTest, AFile) {
    const struct {
        const char* Case;
        TUserRun Asked;
        const char* Copy; // a file that must now hold a's content
        const char* Kept; // b.txt's content afterwards
    } cases[] = {
        {"a new name", {"copy of a.txt", {}, {}, RefreshSource}, "copy of a.txt", "b"},
        {"the file itself",
         {"./a.txt", {}, {Message("Can not duplicate ./a.txt onto itself")}, RefreshSource},
         nullptr,
         "b"},
        {"its hard link",
         {"hard.txt", {}, {Message("Can not duplicate hard.txt onto itself")}, RefreshSource},
         nullptr,
         "b"},
        {"over a file, agreed",
         {"b.txt", {IDOK}, {Overwrite("b.txt")}, RefreshSource},
         "b.txt",
         "a"},
        {"over a file, declined",
         {"b.txt", {IDCANCEL}, {Overwrite("b.txt")}, RefreshNone},
         nullptr,
         "b"},
        {"cancelled", {std::nullopt, {}, {}, RefreshNone}, nullptr, "b"},
        {"no name", {"", {}, {}, RefreshNone}, nullptr, "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        Renew();
        Run(Line("a.txt"), c.Asked, "Duplicate File", "Enter name of duplicate file:");
        EXPECT_EQ(ReadFile(Pane("a.txt")), "a");
        EXPECT_EQ(ReadFile(Pane("b.txt")), c.Kept);
        if (c.Copy != nullptr) {
            EXPECT_EQ(ReadFile(Pane(c.Copy)), "a");
            EXPECT_EQ(ModeOf(Pane(c.Copy)), 0640u);
            EXPECT_EQ(fs::last_write_time(Pane(c.Copy)), fs::last_write_time(Pane("a.txt")));
        }
    }
}

// The space is checked on the pane's own file system, which has room: the
// copy routine finds the full one. A read-only folder and a file gone since
// it was listed fail the same way: each is told with the system's reason,
// and nothing of the copy is left.
TEST_F(DuplicateTest, AFileThatCannotBeCopiedIsToldWhyAndLeavesNothing) {
    test::TTmpfs small(64 << 10);
    test::TTmpfs readOnly(64 << 10);
    readOnly.MakeReadOnly();
    const std::string big(256 << 10, 'x');
    const struct {
        const char* Case;
        const char* Name; // the file at the caret
        std::string Typed;
        int Error;
    } cases[] = {
        {"a full file system", "big", small.File("big copy"), ENOSPC},
        {"a read-only folder", "a.txt", readOnly.File("a copy"), EROFS},
        {"a file gone since it was listed", "gone.txt", Pane("gone copy"), ENOENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        Renew();
        ASSERT_TRUE(WriteFile(Pane("big"), big));
        const TUserRun run{
            c.Typed,
            {},
            {Message("Could not duplicate.  " + c.Typed + ": " + ErrorText(c.Error), TIcon::Stop)},
            RefreshSource};
        const TOperationResult result =
            Run(Line(c.Name), run, "Duplicate File", "Enter name of duplicate file:");
        EXPECT_EQ(result.Code, TOutcome::Failed);
        EXPECT_FALSE(test::Exists(c.Typed));
        EXPECT_TRUE(Names(small.Path).empty());
        EXPECT_EQ(ReadFile(Pane("big")), big);
    }
}

// A typed name is shown as the copy's messages show names: a control
// character cannot fake a line of the question.
TEST_F(DuplicateTest, TypedNamesAreShownWithoutTheirControlCharacters) {
    ASSERT_TRUE(WriteFile(Pane("b\n.txt"), "b"));
    ASSERT_EQ(::link(Pane("a.txt").c_str(), Pane("a\x1b.txt").c_str()), 0);
    Run(Line("a.txt"), {"b\n.txt", {IDCANCEL}, {Overwrite("b?.txt")}, RefreshNone},
        "Duplicate File", "Enter name of duplicate file:");
    User.InputRequests.clear();
    User.Messages.clear();
    Run(Line("a.txt"),
        {"a\x1b.txt", {}, {Message("Can not duplicate a?.txt onto itself")}, RefreshSource},
        "Duplicate File", "Enter name of duplicate file:");
    User.InputRequests.clear();
    User.Messages.clear();
    Run(FolderLine("tree"), {"b\n.txt", {IDCANCEL}, {Overwrite("b?.txt")}, RefreshNone},
        "Duplicate Directory", "Enter name of duplicate directory:");
    EXPECT_EQ(ReadFile(Pane("b\n.txt")), "b");
}

TEST_F(DuplicateTest, ADirectory) {
    const std::vector<std::string> filled = {".hidden folder/", ".hidden folder/.secret: s",
                                             "link -> plain.txt", "old.txt: o", "plain.txt: p"};
    const TShownMessage intoItself = Message("Can not duplicate a directory into itself");
    const struct {
        const char* Case;
        TUserRun Asked;
        const char* Copy;                  // the folder that must now hold the copy
        std::vector<std::string> CopyTree; // its tree, when not the source's
    } cases[] = {
        {"a new name", {"tree copy", {}, {}, RefreshSource}, "tree copy", {}},
        {"an existing folder", {"existing", {}, {}, RefreshSource}, "existing", filled},
        {"itself", {"tree", {}, {intoItself}, RefreshSource}, nullptr, {}},
        {"inside itself", {"tree/inner", {}, {intoItself}, RefreshSource}, nullptr, {}},
        {"inside itself through a link",
         {"tree link/inner", {}, {intoItself}, RefreshSource},
         nullptr,
         {}},
        {"over a file, agreed",
         {"b.txt", {IDOK}, {Overwrite("b.txt")}, RefreshSource},
         "b.txt",
         {}},
        {"over a file, declined",
         {"b.txt", {IDCANCEL}, {Overwrite("b.txt")}, RefreshNone},
         nullptr,
         {}},
        {"cancelled", {std::nullopt, {}, {}, RefreshNone}, nullptr, {}},
        {"no name", {"", {}, {}, RefreshNone}, nullptr, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        Renew();
        const std::vector<std::string> before = Names(PaneFolder);
        Run(FolderLine("tree"), c.Asked, "Duplicate Directory",
            "Enter name of duplicate directory:");
        EXPECT_EQ(TreeOf(Pane("tree")), Tree);
        if (c.Copy != nullptr) {
            EXPECT_EQ(TreeOf(Pane(c.Copy)), c.CopyTree.empty() ? Tree : c.CopyTree);
        } else {
            EXPECT_EQ(Names(PaneFolder), before);
        }
    }
}

} // namespace
} // namespace kestra
