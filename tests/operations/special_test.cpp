// UUEncode, UUDecode, Fix, Test, Comment and Self Extracting with the real
// session runner, front-ends and archivers, on real archives of every kind
// that offers them: what the archiver says is read in the session's output,
// what it makes in the pane folder.

#include "drivers/uueobject.h"
#include "operations/commandtable.h"
#include "operations/special.h"
#include "operationsession.h"
#include "support/files.h"
#include "support/process.h"
#include "support/xdisplay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

namespace kestra {
namespace {

namespace fs = std::filesystem;
using test::Line;
using test::Names;
using test::ReadFile;
using test::WriteFile;

class SpecialTest : public test::OperationSession {
protected:
    std::string Pane(const std::string& name) const { return PaneFolder + "/" + name; }

    TPaneState CaretPane(const std::string& name) const {
        return {PaneFolder, TArchiverId::None, "", {Line(name)}, Line(name)};
    }

    // Runs operation on name in the pane folder; what the session wrote.
    std::string RunOn(TOperation operation, const std::string& name, TOperationResult& result) {
        return RunCaught(operation, CaretPane(name), result);
    }
};

// The archiver's verdict is read in the session; the archive is left as it
// was, and the pane is not read again.
TEST_F(SpecialTest, TestShowsTheVerdictOfEveryKindWithoutARefresh) {
    const struct {
        const char* Data;
        const char* Name;
        const char* Verdict;
    } cases[] = {
        {"zip/three.zip", "good.zip", "No errors detected in compressed data of good.zip."},
        {"zip/truncated.zip", "damaged.zip", "End-of-central-directory signature not found"},
        {"lzh/level1.lzh", "level1.lzh", "sub/deep/c.dat\t- Tested"},
        {"zoo/stored.zoo", "stored.zoo", "6 passed, 0 failed."},
        {"pak/basic.pak", "basic.pak", "No errors detected"},
        {"arj/basic.arj", "basic.arj", "10 file(s)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        CopyData(c.Data, c.Name);
        const auto before = ReadFile(Pane(c.Name));
        TOperationResult result;
        const std::string output = RunOn(TestArchive, c.Name, result);
        EXPECT_NE(output.find(c.Verdict), std::string::npos) << output;
        EXPECT_EQ(PanesToRead(TestArchive, result), RefreshNone);
        EXPECT_EQ(ReadFile(Pane(c.Name)), before);
    }
    EXPECT_EQ(Runner.Runs, 6);
}

// What each archiver makes of the archive, or why it cannot, as the user
// reads it in the session window; the pane is read again after each. A
// windowless session reads its input from nowhere, so a comment gets as far
// as the archiver's first question.
TEST_F(SpecialTest, FixCommentAndSelfExtractReachTheArchive) {
    const struct {
        const char* Case;
        TOperation Operation;
        const char* Data;
        const char* Name;
        const char* Said;
        const char* Made; // a file the command made in the pane folder
    } cases[] = {
        {"fix a damaged ZIP", FixArchive, "zip/truncated.zip", "fix.zip", "salvaging with zip -FF",
         "PKFIXED.ZIP"},
        {"comment a ZIP", CommentArchive, "zip/three.zip", "comment.zip", "Comment for README.TXT",
         nullptr},
        {"comment a ZOO", CommentArchive, "zoo/stored.zoo", "comment.zoo", "Comment for a.txt",
         nullptr},
        {"comment a PAK", CommentArchive, "pak/basic.pak", "comment.pak",
         "ARC archives keep no comments", nullptr},
        {"a ZIP self-extracting", SelfExtract, "zip/three.zip", "sfx.zip",
         "is a self-extracting program", "sfx"},
        {"an LZH self-extracting", SelfExtract, "lzh/level1.lzh", "sfx.lzh",
         "no LZH self-extracting program can be made on Linux", nullptr},
        {"a PAK self-extracting", SelfExtract, "pak/basic.pak", "sfx.pak",
         "no PAK self-extracting program can be made on Linux", nullptr},
        {"an ARJ self-extracting", SelfExtract, "arj/basic.arj", "sfx.arj", "ARJ32 v", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        CopyData(c.Data, c.Name);
        TOperationResult result;
        const std::string output = RunOn(c.Operation, c.Name, result);
        EXPECT_NE(output.find(c.Said), std::string::npos) << output;
        EXPECT_EQ(PanesToRead(c.Operation, result), RefreshSource);
        if (c.Made != nullptr) {
            EXPECT_TRUE(test::Exists(Pane(c.Made))) << output;
        }
    }
    EXPECT_EQ(Runner.Runs, 8);
}

// The self-extracting ZIP is a program that extracts its members where it
// runs.
TEST_F(SpecialTest, TheSelfExtractingZipExtracts) {
    CopyData("zip/three.zip", "three.zip");
    TOperationResult result;
    RunOn(SelfExtract, "three.zip", result);
    const std::string out = Folder.File("extracted");
    fs::create_directories(out);
    const std::string command = "cd '" + out + "' && '" + Pane("three") + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(Names(out), (std::vector<std::string>{"README.TXT", "docs", "empty.dat"}));
    EXPECT_EQ(fs::file_size(out + "/docs/guide.txt"), 1234u);
}

// A binary file encoded in the sections the UUE options ask for, then
// decoded from them: the same bytes again.
TEST_F(SpecialTest, UuEncodeThenUuDecodeGiveTheFileBack) {
    std::string data;
    for (int i = 0; i < 2000; ++i) {
        data += static_cast<char>((i * 7919) % 256);
    }
    auto* uue = dynamic_cast<TUueObject*>(Archivers.ArchiverById(TArchiverId::Uue));
    ASSERT_NE(uue, nullptr);
    const struct {
        const char* SectionSize;
        std::vector<std::string> Sections;
    } cases[] = {
        {"950", {"bin data.bin.uue"}},
        {"10",
         {"bin data.bin.u01", "bin data.bin.u02", "bin data.bin.u03", "bin data.bin.u04",
          "bin data.bin.u05"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.SectionSize);
        fs::remove_all(PaneFolder);
        fs::create_directories(PaneFolder);
        ASSERT_TRUE(WriteFile(Pane("bin data.bin"), data));
        uue->SectionSize.Text = c.SectionSize;
        TOperationResult result;
        std::string output = RunOn(UuEncode, "bin data.bin", result);
        EXPECT_EQ(PanesToRead(UuEncode, result), RefreshSource);
        std::vector<std::string> expected = c.Sections;
        expected.insert(expected.begin(), "bin data.bin");
        ASSERT_EQ(Names(PaneFolder), expected) << output;
        fs::remove(Pane("bin data.bin"));
        output = RunOn(UuDecode, c.Sections.front(), result);
        EXPECT_EQ(PanesToRead(UuDecode, result), RefreshSource);
        EXPECT_EQ(ReadFile(Pane("bin data.bin")), data) << output;
    }
}

// The menus offer the archive commands only for archives; reached otherwise
// they beep and start no session.
TEST_F(SpecialTest, NoArchiveOrAFolderBeeps) {
    ASSERT_TRUE(WriteFile(Pane("notes.txt"), "n"));
    const TListLine folder = test::FolderLine("sub.zip");
    ExpectStopped(TestArchive, CaretPane("notes.txt"), 1);
    ExpectStopped(FixArchive, {PaneFolder, TArchiverId::None, "", {folder}, folder}, 1);
    ExpectStopped(UuEncode, {PaneFolder, TArchiverId::None, "", {folder}, folder}, 1);
}

// A comment typed by the user in the real terminal window of the session
// reaches the archive. The keys: ZIP's members keep their comments (Enter)
// and the archive's own comment ends with a line holding a dot; ZOO's first
// member gets the comment and the four others that are not deleted keep
// theirs.
TEST_F(SpecialTest, ACommentTypedInTheTerminalReachesTheArchive) {
    using namespace std::chrono_literals;
    test::TXDisplay display;
    std::string error;
    ASSERT_TRUE(display.Start(error)) << error;
    const struct {
        const char* Data;
        const char* Name;
        std::vector<const char*> Keys;
    } cases[] = {
        {"zip/three.zip",
         "three.zip",
         {"Return", "Return", "Return", "k", "e", "s", "t", "r", "a", "Return", "period",
          "Return"}},
        {"zoo/stored.zoo",
         "stored.zoo",
         {"k", "e", "s", "t", "r", "a", "Return", "Return", "Return", "Return", "Return"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        CopyData(c.Data, c.Name);
        bool typed = false;
        std::thread user([&] {
            std::vector<std::string> windows;
            if (!test::WaitUntil(
                    [&] {
                        return !(windows = display.WindowsNamed("^Kestra Shell$", true)).empty();
                    },
                    20s)) {
                return;
            }
            // Keys typed before the terminal has taken the focus are lost.
            std::this_thread::sleep_for(1s);
            typed = true;
            for (const char* key : c.Keys) {
                typed = typed && display.PressKey(windows.front(), key);
            }
            if (!test::WaitUntil([&] { return display.WindowsNamed("^Kestra Shell$").empty(); },
                                 20s)) {
                display.KillServer(); // the session then ends, and the test fails
            }
        });
        const TOperationResult result = CommentArchive(Context(CaretPane(c.Name)));
        user.join();
        EXPECT_TRUE(typed);
        EXPECT_EQ(result.Code, TOutcome::Done) << result.Message;
        EXPECT_EQ(PanesToRead(CommentArchive, result), RefreshSource);
        EXPECT_NE(ReadFile(Pane(c.Name)).value_or("").find("kestra"), std::string::npos);
    }
    const test::TProgramRun zip = test::RunProgram({"unzip", "-z", Pane("three.zip")});
    EXPECT_NE(zip.Output.find("kestra"), std::string::npos) << zip.Output;
    const test::TProgramRun zoo = test::RunProgram({"lsar", "-L", Pane("stored.zoo")});
    EXPECT_NE(zoo.Output.find("kestra"), std::string::npos) << zoo.Output;
}

} // namespace
} // namespace kestra
