// Rename with a scripted user on real files and folders: the dialog, the
// rename itself, and the refusal to replace anything that has the typed
// name.

#include "operations/rename.h"
#include "operationsession.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kestra {
namespace {

using test::FolderLine;
using test::Line;
using test::Names;
using test::ReadFile;
using test::TShownMessage;
using test::WriteFile;

class RenameTest : public test::OperationSession {
protected:
    void SetUp() override {
        ASSERT_TRUE(WriteFile(Pane("a.txt"), "a"));
        ASSERT_TRUE(WriteFile(Pane("b.txt"), "b"));
        std::filesystem::create_directories(Pane("docs/inner"));
        ASSERT_TRUE(WriteFile(Pane("docs/inner/d.txt"), "d"));
        std::filesystem::create_directories(Pane("empty"));
        std::filesystem::create_directories(Pane("sub"));
    }

    std::string Pane(const std::string& name) const { return PaneFolder + "/" + name; }

    TPaneState CaretPane(const TListLine& caret) const {
        return {PaneFolder, 0, "", {caret}, caret};
    }
};

const TShownMessage RenameError{"Rename Error", "Error", TIcon::None, TButtons::Ok};

TEST_F(RenameTest, RenamesOrRefusesAndNeverReplaces) {
    const struct {
        const char* Case;
        TListLine Caret;
        std::optional<std::string> Typed;
        bool Refused;
        std::vector<std::string> Left; // in the pane folder
        const char* Moved;             // where the item's content is now
        const char* Content;
    } cases[] = {
        {"blanks and letters beyond ASCII",
         Line("a.txt"),
         "new näme ü.txt",
         false,
         {"b.txt", "docs", "empty", "new näme ü.txt", "sub"},
         "new näme ü.txt",
         "a"},
        {"a directory line",
         FolderLine("docs"),
         "papers",
         false,
         {"a.txt", "b.txt", "empty", "papers", "sub"},
         "papers/inner/d.txt",
         "d"},
        {"a path into another folder",
         Line("a.txt"),
         "sub/moved.txt",
         false,
         {"b.txt", "docs", "empty", "sub"},
         "sub/moved.txt",
         "a"},
        {"onto an existing file",
         Line("a.txt"),
         "b.txt",
         true,
         {"a.txt", "b.txt", "docs", "empty", "sub"},
         "b.txt",
         "b"},
        {"onto an existing empty folder",
         FolderLine("docs"),
         "empty",
         true,
         {"a.txt", "b.txt", "docs", "empty", "sub"},
         "docs/inner/d.txt",
         "d"},
        {"onto itself",
         Line("a.txt"),
         "a.txt",
         true,
         {"a.txt", "b.txt", "docs", "empty", "sub"},
         "a.txt",
         "a"},
        {"to nothing",
         Line("a.txt"),
         "",
         true,
         {"a.txt", "b.txt", "docs", "empty", "sub"},
         "a.txt",
         "a"},
        {"cancelled",
         Line("a.txt"),
         std::nullopt,
         false,
         {"a.txt", "b.txt", "docs", "empty", "sub"},
         "a.txt",
         "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        std::filesystem::remove_all(PaneFolder);
        std::filesystem::create_directories(PaneFolder);
        SetUp();
        User.Messages.clear();
        User.InputRequests.clear();
        User.InputAnswers = {c.Typed};
        const TOperationResult result = Rename(Context(CaretPane(c.Caret)));
        ASSERT_EQ(User.InputRequests.size(), 1u);
        EXPECT_EQ(User.InputRequests[0].Caption, "Rename File");
        EXPECT_EQ(User.InputRequests[0].Prompt, "Enter new name of file:");
        EXPECT_EQ(User.InputRequests[0].InitialText, c.Caret.Name);
        EXPECT_EQ(User.InputRequests[0].MaxLength, 127u);
        EXPECT_EQ(User.Messages,
                  c.Refused ? std::vector{RenameError} : std::vector<TShownMessage>{});
        EXPECT_EQ(result.Refresh, c.Typed ? RefreshSource : RefreshNone);
        EXPECT_EQ(Names(PaneFolder), c.Left);
        EXPECT_EQ(ReadFile(Pane(c.Moved)), c.Content);
        EXPECT_EQ(ReadFile(Pane("b.txt")).value_or("b"), "b");
    }
    EXPECT_EQ(Runner.Runs, 0);
}

TEST_F(RenameTest, NoCaretLineOrAnArchivePaneBeeps) {
    const TPaneState archivePane{PaneFolder, 1, Pane("a.zip"), {Line("x")}, Line("x")};
    for (const TPaneState& pane : {FolderPane({}), archivePane}) {
        User.Beeps = 0;
        EXPECT_EQ(Rename(Context(pane)).Code, TOutcome::Cancelled);
        EXPECT_EQ(User.Beeps, 1);
    }
    EXPECT_TRUE(User.InputRequests.empty());
}

} // namespace
} // namespace kestra
