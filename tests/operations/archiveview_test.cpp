// Archive View with a scripted user and the real session runner: vantor runs
// the command file with the program folder's front-ends, without a terminal
// window, its output caught. The process's current folder is elsewhere
// throughout: the session runs in the folder of the source pane.

#include "operations/archiveview.h"
#include "operationsession.h"
#include "platform/files.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kestra {
namespace {

using test::Line;

class ArchiveViewSession : public test::OperationSession {
protected:
    void SetUp() override {
        CopyData("zip/three.zip", "three.zip");
        CopyData("lzh/level1.lzh", "level1.lzh");
        ASSERT_TRUE(std::filesystem::exists(KESTRA_PROGRAM_DIR "/tools/pkunzip"));
    }

    TPaneState Members(const std::string& member) const {
        return {PaneFolder, TArchiverId::Zip, Archive, {Line(member)}, Line(member)};
    }

    const std::string Archive = PaneFolder + "/three.zip";
};

// A folder's archives go by their bare names, so their listings show only
// when the session runs in the pane's folder, and a file that is no archive
// is passed over; the members of an open archive are shown with their
// contents.
TEST_F(ArchiveViewSession, RunsInThePaneFolderWhateverTheCurrentFolder) {
    const struct {
        const char* Case;
        TPaneState Source;
        std::vector<const char*> Shown;
    } cases[] = {
        {"listing",
         {PaneFolder,
          TArchiverId::None,
          "",
          {Line("three.zip"), Line("notes.txt"), Line("level1.lzh")},
          {}},
         {"docs/guide.txt", "sub/deep/c.dat"}},
        {"members", Members("README.TXT"), {"Read me first"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        TOperationResult result;
        const std::string output = RunCaught(ArchiveView, c.Source, result);
        EXPECT_EQ(result.Code, TOutcome::Done) << result.Message;
        for (const char* shown : c.Shown) {
            EXPECT_NE(output.find(shown), std::string::npos) << output;
        }
        EXPECT_FALSE(FileExists(CommandFileName()));
        EXPECT_FALSE(IsShellRunning());
    }
    EXPECT_EQ(Runner.Folders, (std::vector<std::string>{PaneFolder, PaneFolder}));
    EXPECT_TRUE(User.Messages.empty());
}

TEST_F(ArchiveViewSession, NothingToViewStartsNoSession) {
    const struct {
        const char* Case;
        TPaneState Source;
        int Beeps;
    } cases[] = {
        {"nothing selected", {PaneFolder, TArchiverId::None, "", {}, {}}, 1},
        {"no archive selected", {PaneFolder, TArchiverId::None, "", {Line("notes.txt")}, {}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        ExpectStopped(ArchiveView, c.Source, c.Beeps);
    }
    EXPECT_EQ(Runner.Runs, 0);
    EXPECT_FALSE(FileExists(CommandFileName()));
}

// A folder in the place of a file makes its writing fail.
TEST_F(ArchiveViewSession, AFileThatCannotBeWrittenStartsNoSessionAndIsReported) {
    for (const std::string& blocked : {CommandFileName(), IncludeListName(1)}) {
        SCOPED_TRACE(blocked);
        User.Messages.clear();
        ASSERT_TRUE(std::filesystem::create_directory(blocked));
        const TOperationResult result = ArchiveView(Context(Members("README.TXT")));
        std::filesystem::remove(blocked);
        EXPECT_EQ(result.Code, TOutcome::Failed);
        ASSERT_EQ(User.Messages.size(), 1u);
        EXPECT_EQ(User.Messages[0].Caption, "Archive View");
        EXPECT_EQ(User.Messages[0].Text, result.Message);
        EXPECT_NE(result.Message.find(DisplayName(blocked)), std::string::npos) << result.Message;
    }
    EXPECT_EQ(Runner.Runs, 0);
}

// While one session runs, a second operation beeps and leaves the command
// file and the lists that the running one reads as they are.
TEST_F(ArchiveViewSession, ASecondOperationIsRefusedBeforeItTouchesAnyFile) {
    const std::string go = Folder.File("go");
    TCommandScript running = StartCommandScript({false, false});
    running.Lines.push_back("while [ ! -e '" + go + "' ]; do sleep 0.05; done\n");
    ASSERT_EQ(WriteCommandScript(running), "");
    const std::optional<std::string> before = ReadWholeFile(CommandFileName());
    std::optional<std::string> during;
    bool listWritten = true;
    TOperationResult second;
    QTimer::singleShot(0, [&] {
        second = ArchiveView(Context(Members("README.TXT")));
        during = ReadWholeFile(CommandFileName());
        listWritten = FileExists(IncludeListName(1));
        std::ofstream(go).put('\n');
    });
    ASSERT_TRUE(Runner.Run({KESTRA_PROGRAM_DIR, false, "", Elsewhere, {}}).Ran());
    EXPECT_EQ(second.Code, TOutcome::Failed);
    EXPECT_EQ(User.Beeps, 1);
    EXPECT_TRUE(User.Messages.empty());
    EXPECT_EQ(during, before);
    EXPECT_FALSE(listWritten);
    EXPECT_EQ(Runner.Runs, 1);
}

} // namespace
} // namespace kestra
