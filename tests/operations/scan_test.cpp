// Scan with a scripted user and the real session: the front-ends extract
// the selected archives into a scratch folder under the work folder, and
// ClamAV's clamscan, through the scan front-end, scans it with a signature
// database of the EICAR test file made by the test.

#include "operations/commandtable.h"
#include "operations/scan.h"
#include "operationsession.h"
#include "platform/files.h"
#include "support/eicar.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kestra {
namespace {

using test::FolderLine;
using test::Line;

class ScanTest : public test::OperationSession {
protected:
    void SetUp() override {
        const std::string signatures = Folder.File("signatures");
        std::filesystem::create_directories(signatures);
        const test::TEicarDatabase database = test::MakeEicarDatabase(signatures);
        ASSERT_TRUE(database.Made) << database.PathOrError;
        Database.emplace("KESTRA_SCAN_DATABASE", database.PathOrError);
        const test::TProgramRun zip =
            test::RunProgram({"zip", "-q", PaneFolder + "/infected.zip", "eicar.com"}, signatures);
        ASSERT_EQ(zip.Status, 0) << zip.Output;
        CopyData("zip/three.zip", "clean.zip");
        CopyData("lzh/level1.lzh", "clean.lzh");
        ASSERT_TRUE(test::WriteFile(PaneFolder + "/notes.txt", "not an archive"));
    }

    std::optional<test::TScopedEnvironment> Database;
};

// Every archive goes into one fresh scratch folder, which is gone afterwards;
// what is no archive is not scanned, and the source pane is left as it is.
TEST_F(ScanTest, TheVerdictOfTheScannerOnTheExtractedFiles) {
    const struct {
        const char* Case;
        TSelection Selection;
        const char* Verdict;
    } cases[] = {
        {"found",
         {Line("clean.zip"), Line("infected.zip"), Line("notes.txt")},
         "scan: FOUND: a virus was found (exit status 1)."},
        {"clean",
         {Line("clean.zip"), Line("clean.lzh"), FolderLine("sub.zip")},
         "scan: clean: no virus found (exit status 0)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        TOperationResult result;
        const std::string output = RunCaught(Scan, FolderPane(c.Selection), result);
        EXPECT_EQ(result.Code, TOutcome::Done) << result.Message;
        EXPECT_NE(output.find(c.Verdict), std::string::npos) << output;
        EXPECT_EQ(PanesToRead(Scan, result), RefreshNone);
        EXPECT_TRUE(test::Names(WorkFolder).empty());
    }
    EXPECT_EQ(Runner.Runs, 2);
    EXPECT_TRUE(User.Messages.empty());
}

// The scanner's name is a program word of its own, whatever it holds.
TEST_F(ScanTest, TheScannerGivenByPathWithABlank) {
    std::filesystem::create_directories(Folder.File("my tools"));
    ScanProgram = Folder.File("my tools/scan");
    std::filesystem::create_symlink(KESTRA_PROGRAM_DIR "/tools/scan", ScanProgram);
    TOperationResult result;
    const std::string output = RunCaught(Scan, FolderPane({Line("infected.zip")}), result);
    EXPECT_NE(output.find("eicar.com: "), std::string::npos) << output;
    EXPECT_NE(output.find("exit status 1"), std::string::npos) << output;
}

TEST_F(ScanTest, NothingToScanStartsNoSession) {
    const struct {
        const char* Case;
        TPaneState Source;
        int Beeps;
    } cases[] = {
        {"no archive", FolderPane({Line("notes.txt"), FolderLine("folder.zip")}), 0},
        {"nothing selected", FolderPane({}), 1},
        {"an open archive",
         {PaneFolder, TArchiverId::Zip, PaneFolder + "/clean.zip", {Line("README.TXT")}, {}},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        ExpectStopped(Scan, c.Source, c.Beeps);
    }
    EXPECT_EQ(Runner.Runs, 0);
    EXPECT_TRUE(User.Messages.empty());
    EXPECT_TRUE(test::Names(WorkFolder).empty());
}

// Without a work folder nothing is extracted anywhere.
TEST_F(ScanTest, AMissingWorkFolderIsReported) {
    std::filesystem::remove(WorkFolder);
    const TOperationResult result = Scan(Context(FolderPane({Line("infected.zip")})));
    EXPECT_EQ(result.Code, TOutcome::Failed);
    ASSERT_EQ(User.Messages.size(), 1u);
    EXPECT_EQ(User.Messages[0].Caption, "Scan");
    EXPECT_NE(User.Messages[0].Text.find("does not exist"), std::string::npos);
    EXPECT_EQ(Runner.Runs, 0);
    EXPECT_EQ(test::Names(PaneFolder),
              (std::vector<std::string>{"clean.lzh", "clean.zip", "infected.zip", "notes.txt"}));
}

} // namespace
} // namespace kestra
