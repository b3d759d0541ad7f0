// Create Directory on a real folder: what it asks, what it makes, and the
// system's reason for what it cannot make.

#include "operations/commandtable.h"
#include "operations/createdirectory.h"
#include "operationsession.h"
#include "platform/files.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace kestra::test {
namespace {

class CreateDirectory : public OperationSession {};

TEST_F(CreateDirectory, MakesTheFolderTypedInThePanesFolder) {
    User.InputAnswers.push_back("new folder");
    const TOperationResult result = kestra::CreateDirectory(Context(FolderPane({})));
    EXPECT_EQ(result.Code, TOutcome::Done);
    EXPECT_EQ(PanesToRead(kestra::CreateDirectory, result), RefreshSource);
    EXPECT_TRUE(IsDirectory(PaneFolder + "/new folder"));
    EXPECT_EQ(result.Caret, "new folder");
    ASSERT_EQ(User.InputRequests.size(), 1u);
    EXPECT_EQ(User.InputRequests[0].Caption, "Create New Directory");
    EXPECT_EQ(User.InputRequests[0].Prompt, PaneFolder);
    EXPECT_TRUE(User.Messages.empty());
}

// No name is as Cancel: joined to the pane's folder it would name that
// folder itself, which exists.
TEST_F(CreateDirectory, CancelOrNoNameMakesNothing) {
    for (const std::optional<std::string>& answer :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
        SCOPED_TRACE(answer ? "no name" : "cancel");
        User.InputAnswers.push_back(answer);
        const TOperationResult result = kestra::CreateDirectory(Context(FolderPane({})));
        EXPECT_EQ(result.Code, TOutcome::Cancelled);
        EXPECT_EQ(PanesToRead(kestra::CreateDirectory, result), RefreshNone);
        EXPECT_TRUE(User.Messages.empty());
        std::vector<TFileInfo> entries;
        ASSERT_TRUE(ReadFolder(PaneFolder, entries));
        EXPECT_TRUE(entries.empty());
    }
}

// Each refusal names the system's reason and still reads the pane again.
TEST_F(CreateDirectory, ReportsWhatCannotBeMade) {
    ASSERT_TRUE(WriteFile(PaneFolder + "/taken", ""));
    const struct {
        std::string Name;
        std::string Reason;
    } cases[] = {
        {"taken", ErrorText(EEXIST)},
        {"..", ErrorText(EEXIST)},
        {"sub/inner", "A directory name cannot hold \"/\""},
        {"/tmp/elsewhere", "A directory name cannot hold \"/\""},
        {std::string(300, 'n'), ErrorText(ENAMETOOLONG)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        User.Messages.clear();
        User.InputAnswers.push_back(c.Name);
        const TOperationResult result = kestra::CreateDirectory(Context(FolderPane({})));
        EXPECT_EQ(result.Code, TOutcome::Failed);
        EXPECT_EQ(PanesToRead(kestra::CreateDirectory, result), RefreshSource);
        ASSERT_EQ(User.Messages.size(), 1u);
        EXPECT_EQ(User.Messages[0].Caption, "Create New Directory");
        EXPECT_EQ(User.Messages[0].Text,
                  "Cannot create the directory " + c.Name + ": " + c.Reason + ".");
    }
    EXPECT_FALSE(IsDirectory(PaneFolder + "/sub"));
    EXPECT_FALSE(IsDirectory("/tmp/elsewhere"));
}

// A folder under a file cannot be made: the pane's folder has become a file.
TEST_F(CreateDirectory, ReportsAPaneFolderThatIsNoFolder) {
    ASSERT_TRUE(WriteFile(PaneFolder + "/file", ""));
    TPaneState pane = FolderPane({});
    pane.Path = PaneFolder + "/file";
    User.InputAnswers.push_back("new");
    EXPECT_EQ(kestra::CreateDirectory(Context(pane)).Code, TOutcome::Failed);
    ASSERT_EQ(User.Messages.size(), 1u);
    EXPECT_EQ(User.Messages[0].Text,
              "Cannot create the directory new: " + ErrorText(ENOTDIR) + ".");
}

} // namespace
} // namespace kestra::test
