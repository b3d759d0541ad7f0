// Rename with a scripted user on real files and folders: the dialog, the
// rename itself, and the refusal to replace anything that has the typed
// name.

#include "operations/commandtable.h"
#include "operations/rename.h"
#include "operationsession.h"
#include "platform/files.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace kestra {
namespace {

using test::FolderLine;
using test::Line;
using test::Names;
using test::ReadFile;
using test::TShownMessage;
using test::WriteFile;

// Each item's content tells it apart: a.txt holds "a", b.txt holds "b" and docs/inner/d.txt holds
// "d", so a replaced file shows by what is read at its path.
class RenameTest : public test::OperationSession {
protected:
    // Runs before each test, and again by hand for each case of the table below. The folder
    // "empty" has to stay empty: a plain POSIX rename of a folder onto an empty one succeeds and
    // replaces it, so this is the target that shows whether Rename refuses by itself.
    void SetUp() override {
        ASSERT_TRUE(WriteFile(Pane("a.txt"), "a"));
        ASSERT_TRUE(WriteFile(Pane("b.txt"), "b"));
        std::filesystem::create_directories(Pane("docs/inner"));
        ASSERT_TRUE(WriteFile(Pane("docs/inner/d.txt"), "d"));
        std::filesystem::create_directories(Pane("empty"));
        std::filesystem::create_directories(Pane("sub"));
    }

    std::string Pane(const std::string& name) const { return PaneFolder + "/" + name; }

    // The line is both the selection and the caret.
    TPaneState CaretPane(const TListLine& caret) const {
        return {PaneFolder, TArchiverId::None, "", {caret}, caret};
    }
};

// "Rename Error" with the reason on a second line.
TShownMessage RenameError(const std::string& reason) {
    return {"Rename Error\n" + reason, "Error", TIcon::None, TButtons::Ok};
}

// Each case gives the text typed and the state expected afterwards. CaretAfter is empty when
// nothing was renamed and also when the item left the pane folder, as with "sub/moved.txt"; a full
// path back into the same folder still gives the bare name, "c.txt".
TEST_F(RenameTest, RenamesOrRefusesAndNeverReplaces) {
    const std::string exists = ErrorText(EEXIST);
    const struct {
        const char* Case;
        TListLine Caret;
        std::optional<std::string> Typed;
        std::optional<std::string> Refusal; // the reason told, when refused
        std::vector<std::string> Left;      // in the pane folder
        const char* Moved;                  // where the item's content is now
        const char* Content;
        const char* CaretAfter; // the line the pane's caret goes to
    } cases[] = {
        {"blanks and letters beyond ASCII",
         Line("a.txt"),
         "new näme ü.txt",
         std::nullopt,
         {"b.txt", "docs", "empty", "new näme ü.txt", "sub"},
         "new näme ü.txt",
         "a",
         "new näme ü.txt"},
        {"a directory line",
         FolderLine("docs"),
         "papers",
         std::nullopt,
         {"a.txt", "b.txt", "empty", "papers", "sub"},
         "papers/inner/d.txt",
         "d",
         "papers"},
        {"a path into another folder",
         Line("a.txt"),
         "sub/moved.txt",
         std::nullopt,
         {"b.txt", "docs", "empty", "sub"},
         "sub/moved.txt",
         "a",
         ""},
        {"a full path into the same folder",
         Line("a.txt"),
         PaneFolder + "/c.txt",
         std::nullopt,
         {"b.txt", "c.txt", "docs", "empty", "sub"},
         "c.txt",
         "a",
         "c.txt"},
        {"onto an existing file",
         Line("a.txt"),
         "b.txt",
         exists,
         {"a.txt", "b.txt", "docs", "empty", "sub"},
         "b.txt",
         "b",
         ""},
        {"onto an existing empty folder",
         FolderLine("docs"),
         "empty",
         exists,
         {"a.txt", "b.txt", "docs", "empty", "sub"},
         "docs/inner/d.txt",
         "d",
         ""},
        {"the name offered, unchanged",
         Line("a.txt"),
         "a.txt",
         std::nullopt,
         {"a.txt", "b.txt", "docs", "empty", "sub"},
         "a.txt",
         "a",
         ""},
        {"onto itself by another spelling",
         Line("a.txt"),
         "./a.txt",
         exists,
         {"a.txt", "b.txt", "docs", "empty", "sub"},
         "a.txt",
         "a",
         ""},
        {"gone meanwhile",
         Line("gone.txt"),
         "back.txt",
         ErrorText(ENOENT),
         {"a.txt", "b.txt", "docs", "empty", "sub"},
         "a.txt",
         "a",
         ""},
        {"to nothing",
         Line("a.txt"),
         "",
         "The new name is empty",
         {"a.txt", "b.txt", "docs", "empty", "sub"},
         "a.txt",
         "a",
         ""},
        {"cancelled",
         Line("a.txt"),
         std::nullopt,
         std::nullopt,
         {"a.txt", "b.txt", "docs", "empty", "sub"},
         "a.txt",
         "a",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        // Earlier cases have moved or renamed items, so each one starts from a new tree. The pane
        // folder is made first because SetUp writes a.txt into it before making any folder.
        std::filesystem::remove_all(PaneFolder);
        std::filesystem::create_directories(PaneFolder);
        SetUp();
        // The scripted user lives through the whole loop, and the checks below count one case's
        // messages and requests.
        User.Messages.clear();
        User.InputRequests.clear();
        // No value cancels the dialog; an empty string is an answer, and is refused.
        User.InputAnswers = {c.Typed};
        const TOperationResult result = Rename(Context(CaretPane(c.Caret)));
        ASSERT_EQ(User.InputRequests.size(), 1u);
        EXPECT_EQ(User.InputRequests[0].Caption, "Rename File");
        EXPECT_EQ(User.InputRequests[0].Prompt, "Enter new name of file:");
        EXPECT_EQ(User.InputRequests[0].InitialText, c.Caret.Name);
        EXPECT_EQ(User.InputRequests[0].MaxLength, 127u);
        EXPECT_EQ(User.Messages,
                  c.Refusal ? std::vector{RenameError(*c.Refusal)} : std::vector<TShownMessage>{});
        // Compares spelling, not the file meant: "a.txt" typed for a.txt is no renaming and ends
        // as Cancelled, while "./a.txt" counts as one and is refused because the name exists.
        const bool renaming = c.Typed && *c.Typed != c.Caret.Name;
        // The refusal is asked first, since a refused name mostly differs from the old one too.
        EXPECT_EQ(result.Code, c.Refusal  ? TOutcome::Failed
                               : renaming ? TOutcome::Done
                                          : TOutcome::Cancelled);
        // A refused rename has the source pane read again as well: in the case of gone.txt the
        // pane shows a line whose file no longer exists.
        EXPECT_EQ(PanesToRead(Rename, result), c.Refusal || renaming ? RefreshSource : RefreshNone);
        EXPECT_EQ(result.Caret, c.CaretAfter);
        // Only the top level is listed, so a file moved to sub/moved.txt shows here just by the
        // absence of a.txt; the next check finds it by its content.
        EXPECT_EQ(Names(PaneFolder), c.Left);
        EXPECT_EQ(ReadFile(Pane(c.Moved)), c.Content);
        // A b.txt that cannot be read passes here, but its presence is already settled above, as
        // Left names it in every case.
        EXPECT_EQ(ReadFile(Pane("b.txt")).value_or("b"), "b");
    }
    // Never reset in the loop, so this covers all the cases.
    EXPECT_EQ(Runner.Runs, 0);
}

TEST_F(RenameTest, NoCaretLineOrAnArchivePaneBeeps) {
    // This pane has a caret line, so its beep can only come from the open archive. No a.zip exists
    // in the pane folder; the state alone has to be enough.
    const TPaneState archivePane{
        PaneFolder, TArchiverId::Zip, Pane("a.zip"), {Line("x")}, Line("x")};
    for (const TPaneState& pane : {FolderPane({}), archivePane}) {
        // Without the reset the second pane would count two beeps.
        User.Beeps = 0;
        EXPECT_EQ(Rename(Context(pane)).Code, TOutcome::Cancelled);
        EXPECT_EQ(User.Beeps, 1);
    }
    // Neither pane got as far as the dialog.
    EXPECT_TRUE(User.InputRequests.empty());
}

} // namespace
} // namespace kestra
