// Copy and Move with a scripted user on real folders; a small tmpfs of its
// own stands for a second, or a nearly full, file system.

#include "filecontext.h"
#include "operations/archivechoices.h"
#include "operations/commandtable.h"
#include "operations/copymove.h"
#include "operations/shellsessionrunner.h"
#include "platform/files.h"
#include "support/files.h"
#include "support/scripteduser.h"
#include "support/tempfolder.h"
#include "support/tmpfs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace kestra {
namespace {

using test::Names;
using test::ReadFile;
using test::TProgressReport;
using test::TScriptedUser;
using test::TShownMessage;
using test::TTempFolder;
using test::TTmpfs;
using test::WriteFile;

TListLine FileLine(const std::string& name, std::uint64_t size = 0) {
    return {name, name, size, false};
}

TListLine FolderLine(const std::string& name) {
    return {"\\" + name, name, 0, true};
}

ino_t InodeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_ino;
}

struct TCommand {
    const char* Caption;
    TOperation Operation;
};

constexpr TCommand Copy{"Copy", CopySelection};
constexpr TCommand Move{"Move", MoveSelection};

class CopyMoveTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::mkdir(Source.c_str(), 0755), 0);
        ASSERT_EQ(::mkdir(Target.c_str(), 0755), 0);
    }

    TOperationResult Run(const TCommand& command, TSelection selection, const std::string& source,
                         const std::string& target) {
        return command.Operation(
            test::FileOperationContext({source, TArchiverId::None, "", std::move(selection), {}},
                                       {target, TArchiverId::None, "", {}, {}}, Parts()));
    }
    TOperationResult Run(const TCommand& command, TSelection selection) {
        return Run(command, std::move(selection), Source, Target);
    }

    TTempFolder Folder;
    const std::string Source = Folder.File("Source");
    const std::string Target = Folder.File("Target");
    TScriptedUser User;
    TDriverHost Host{User, User, Folder.File("kestra.ini")};
    TArchiverTable Archivers{Host};
    TShellSessionRunner Runner;
    TArchiveChoices Choices;

    test::TFileOperationParts Parts() { return {Archivers, User, Runner, Choices}; }
};

// One line leaves a blank for the plural s, so two blanks stand before
// "to"; Cancel ends before anything is touched.
TEST_F(CopyMoveTest, TheConfirmationCountsTheLinesAndCancelTouchesNothing) {
    ASSERT_TRUE(WriteFile(Source + "/a", "a"));
    const struct {
        TCommand Command;
        TSelection Selection;
        std::string Text;
    } cases[] = {
        {Copy, {FileLine("a")}, "OK to copy 1 file  to " + Target},
        {Move, {FileLine("a"), FileLine("b"), FolderLine("c")}, "OK to move 3 files to " + Target},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        User.Messages.clear();
        User.MessageAnswers = {IDCANCEL};
        const TOperationResult result = Run(c.Command, c.Selection);
        EXPECT_EQ(result.Code, TOutcome::Cancelled);
        EXPECT_EQ(PanesToRead(c.Command.Operation, result), RefreshNone);
        EXPECT_EQ(User.Messages, (std::vector<TShownMessage>{{c.Text, c.Command.Caption,
                                                              TIcon::None, TButtons::OkCancel}}));
        EXPECT_FALSE(test::Exists(Target + "/a"));
        EXPECT_TRUE(test::Exists(Source + "/a"));
    }
}

// The same folder under another text (a link, "..") is the same folder.
TEST_F(CopyMoveTest, IdenticalFoldersAreRefusedWhateverTheirText) {
    ASSERT_EQ(::symlink(Source.c_str(), Folder.File("link").c_str()), 0);
    ASSERT_EQ(::mkdir((Source + "/sub").c_str(), 0755), 0);
    for (const std::string& other : {Source, Folder.File("link"), Source + "/sub/.."}) {
        for (const auto& [command, caption] :
             {std::pair{Copy, "Copy Error"}, {Move, "Move Error"}}) {
            SCOPED_TRACE(other + " " + caption);
            User.Messages.clear();
            const TOperationResult result = Run(command, {FolderLine("sub")}, Source, other);
            EXPECT_EQ(result.Code, TOutcome::Cancelled);
            EXPECT_EQ(User.Messages, (std::vector<TShownMessage>{
                                         {"Source and Destination directories are identical",
                                          caption, TIcon::Exclamation, TButtons::Ok}}));
        }
    }
    EXPECT_TRUE(test::Exists(Source + "/sub"));
}

// A folder never goes into itself or below itself, decided by whole path
// components: "x" goes into "xy" beside it. The selected file after a
// refused folder is still copied.
TEST_F(CopyMoveTest, AFolderIsNeverTakenIntoItselfButIntoANameThatBeginsLikeIt) {
    ASSERT_EQ(::mkdir((Source + "/x").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((Source + "/x/child").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((Source + "/xy").c_str(), 0755), 0);
    ASSERT_TRUE(WriteFile(Source + "/x/inside", "inside"));
    ASSERT_TRUE(WriteFile(Source + "/x/child/f", "f"));
    const struct {
        TCommand Command;
        std::string TargetFolder;
        bool Refused;
    } cases[] = {
        {Copy, Source + "/x", true},
        {Move, Source + "/x/child", true},
        {Copy, Source + "/xy", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.TargetFolder);
        User.Messages.clear();
        ASSERT_TRUE(WriteFile(Source + "/file", "file"));
        Run(c.Command, {FolderLine("x"), FileLine("file")}, Source, c.TargetFolder);
        ASSERT_EQ(User.Messages.size(), c.Refused ? 2u : 1u);
        if (c.Refused) {
            EXPECT_EQ(User.Messages[1],
                      (TShownMessage{std::string("Can not ") +
                                         (c.Command.Operation == CopySelection ? "copy" : "move") +
                                         " a directory to one of it's children",
                                     c.Command.Caption, TIcon::Exclamation, TButtons::Ok}));
        }
        EXPECT_EQ(ReadFile(c.TargetFolder + "/file"), "file");
        EXPECT_EQ(ReadFile(c.TargetFolder + "/x/inside"),
                  c.Refused ? std::nullopt : std::optional<std::string>("inside"));
    }
    EXPECT_EQ(ReadFile(Source + "/x/child/f"), "f");
}

// The first existing target is replaced, the second kept; names show as
// they are, with control characters as '?'.
TEST_F(CopyMoveTest, TheOverwriteQuestionIsAnsweredBothWays) {
    for (const TCommand& command : {Copy, Move}) {
        SCOPED_TRACE(command.Caption);
        User.Messages.clear();
        for (const char* name : {"Upper", "ctl\x01"}) {
            ASSERT_TRUE(WriteFile(Source + "/" + name, "new"));
            ASSERT_TRUE(WriteFile(Target + "/" + name, "old"));
        }
        User.MessageAnswers = {IDOK, IDOK, IDCANCEL};
        const TOperationResult result = Run(command, {FileLine("Upper"), FileLine("ctl\x01")});
        ASSERT_EQ(User.Messages.size(), 3u);
        EXPECT_EQ(User.Messages[1],
                  (TShownMessage{"Upper exist.  OK to overwrite?", command.Caption, TIcon::Question,
                                 TButtons::OkCancel}));
        EXPECT_EQ(User.Messages[2].Text, "ctl? exist.  OK to overwrite?");
        EXPECT_EQ(ReadFile(Target + "/Upper"), "new");
        EXPECT_EQ(ReadFile(Target + "/ctl\x01"), "old");
        EXPECT_EQ(test::Exists(Source + "/Upper"), command.Operation == CopySelection);
        EXPECT_TRUE(test::Exists(Source + "/ctl\x01"));
        EXPECT_EQ(PanesToRead(command.Operation, result),
                  command.Operation == CopySelection ? unsigned{RefreshTarget}
                                                     : unsigned{RefreshSource | RefreshTarget});
    }
}

// Two files of 100 KiB fit on 256 KiB, the third does not: the first two
// stay copied, the rest is not looked at and no pane is read again.
TEST_F(CopyMoveTest, AFileThatDoesNotFitEndsTheWholeCommand) {
    for (const TCommand& command : {Copy, Move}) {
        SCOPED_TRACE(command.Caption);
        TTmpfs small(256 << 10);
        User.Messages.clear();
        TSelection selection;
        for (const char* name : {"a", "b", "c", "d", "e"}) {
            ASSERT_TRUE(WriteFile(Source + "/" + name, std::string(100 << 10, *name)));
            selection.push_back(FileLine(name, 100 << 10));
        }
        const TOperationResult result = Run(command, selection, Source, small.Path);
        EXPECT_EQ(result.Code, TOutcome::Failed);
        // What was copied before the disk filled shows.
        EXPECT_EQ(PanesToRead(command.Operation, result),
                  command.Operation == CopySelection ? unsigned{RefreshTarget}
                                                     : unsigned{RefreshSource | RefreshTarget});
        ASSERT_EQ(User.Messages.size(), 2u);
        EXPECT_EQ(User.Messages[1],
                  (TShownMessage{
                      "Canot " + std::string(command.Operation == CopySelection ? "copy" : "move") +
                          " to: " + small.Path + "/c.  Not enouth available disk space",
                      command.Caption, TIcon::Stop, TButtons::Ok}));
        for (const char* name : {"a", "b"}) {
            EXPECT_TRUE(test::Exists(small.File(name))) << name;
        }
        for (const char* name : {"c", "d", "e"}) {
            EXPECT_FALSE(test::Exists(small.File(name))) << name;
            EXPECT_TRUE(test::Exists(Source + "/" + name)) << name;
        }
    }
}

// Within one file system a file and a folder are renamed (their inodes
// stay); across two they are copied with their time and the sources go.
TEST_F(CopyMoveTest, MoveWithinOneFileSystemAndAcrossTwo) {
    TTmpfs other(1 << 20);
    for (const std::string& target : {Target, other.Path}) {
        SCOPED_TRACE(target);
        ASSERT_TRUE(WriteFile(Source + "/file", "file", 1'000'000'000));
        ASSERT_EQ(::mkdir((Source + "/folder").c_str(), 0755), 0);
        ASSERT_TRUE(WriteFile(Source + "/folder/.hidden", "hidden"));
        const ino_t file = InodeOf(Source + "/file");
        const ino_t folder = InodeOf(Source + "/folder");
        const TOperationResult result =
            Run(Move, {FileLine("file", 4), FolderLine("folder")}, Source, target);
        EXPECT_EQ(result.Code, TOutcome::Done);
        EXPECT_EQ(PanesToRead(MoveSelection, result), unsigned{RefreshSource | RefreshTarget});
        EXPECT_EQ(ReadFile(target + "/file"), "file");
        EXPECT_EQ(ReadFile(target + "/folder/.hidden"), "hidden");
        EXPECT_EQ(GetFileInfo(target + "/file")->ModificationTime, 1'000'000'000);
        EXPECT_FALSE(test::Exists(Source + "/file"));
        EXPECT_FALSE(test::Exists(Source + "/folder"));
        EXPECT_EQ(InodeOf(target + "/file") == file, target == Target);
        EXPECT_EQ(InodeOf(target + "/folder") == folder, target == Target);
        EXPECT_EQ(User.Messages.size(), 1u); // the confirmation only
        User.Messages.clear();
    }
}

// What could not be done is said once at the end, with the system's reason:
// a read-only target is kept, and in Move its source stays.
TEST_F(CopyMoveTest, FailuresAreSummedUpAtTheEnd) {
    for (const auto& [command, done] : {std::pair{Copy, "copied"}, {Move, "moved"}}) {
        SCOPED_TRACE(command.Caption);
        User.Messages.clear();
        ASSERT_TRUE(WriteFile(Source + "/locked", "new"));
        ASSERT_TRUE(WriteFile(Source + "/free", "free"));
        ASSERT_TRUE(WriteFile(Target + "/locked", "old"));
        ASSERT_EQ(::chmod((Target + "/locked").c_str(), 0444), 0);
        const TOperationResult result = Run(command, {FileLine("locked"), FileLine("free")});
        EXPECT_EQ(result.Code, TOutcome::Done);
        ASSERT_EQ(User.Messages.size(), 3u);
        EXPECT_EQ(User.Messages[2],
                  (TShownMessage{"1 item could not be " + std::string(done) + ":\n\n" + Source +
                                     "/locked: " + ErrorText(EACCES),
                                 command.Caption, TIcon::Exclamation, TButtons::Ok}));
        EXPECT_EQ(ReadFile(Target + "/locked"), "old");
        EXPECT_EQ(ReadFile(Target + "/free"), "free");
        EXPECT_TRUE(test::Exists(Source + "/locked"));
        ::unlink((Target + "/locked").c_str());
        ::unlink((Target + "/free").c_str());
    }
}

// A read-only target folder and sources gone since they were listed: each
// item is told with the system's reason, the rest is done, and in Move no
// source goes that did not arrive.
TEST_F(CopyMoveTest, ItemsThatCannotBeDoneAreToldWithTheSystemsReason) {
    TTmpfs readOnly(64 << 10);
    readOnly.MakeReadOnly();
    const struct {
        const char* Case;
        std::string Target;
        const char* File;   // the selected file
        const char* Folder; // the selected folder
        int Error;
        bool Listed;   // whether the file and the folder are there
        bool Writable; // whether a third file, there, arrives
    } cases[] = {
        {"a read-only target", readOnly.Path, "f", "d", EROFS, true, false},
        {"sources gone since they were listed", Target, "gone", "gone folder", ENOENT, false, true},
    };
    for (const TCommand& command : {Copy, Move}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(command.Caption) + ", " + c.Case);
            User.Messages.clear();
            const std::string file = Source + "/" + c.File;
            const std::string folder = Source + "/" + c.Folder;
            if (c.Listed) {
                ASSERT_TRUE(WriteFile(file, "file"));
                ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
                ASSERT_TRUE(WriteFile(folder + "/inner", "inner"));
            }
            ASSERT_TRUE(WriteFile(Source + "/kept", "kept"));
            const TOperationResult result =
                Run(command, {FileLine(c.File), FolderLine(c.Folder), FileLine("kept")}, Source,
                    c.Target);
            EXPECT_EQ(result.Code, TOutcome::Done);
            const std::string done = command.Operation == CopySelection ? "copied" : "moved";
            ASSERT_EQ(User.Messages.size(), 2u);
            std::string told = std::string(c.Writable ? "2 items" : "3 items") + " could not be " +
                               done + ":\n\n" + file + ": " + ErrorText(c.Error) + "\n" + folder +
                               ": " + ErrorText(c.Error);
            if (!c.Writable) {
                told += "\n" + Source + "/kept: " + ErrorText(c.Error);
            }
            EXPECT_EQ(User.Messages[1].Text, told);
            EXPECT_EQ(ReadFile(c.Target + "/kept").has_value(), c.Writable);
            EXPECT_EQ(test::Exists(Source + "/kept"),
                      !c.Writable || command.Operation == CopySelection);
            EXPECT_EQ(test::Exists(file), c.Listed);
            EXPECT_EQ(ReadFile(folder + "/inner"),
                      c.Listed ? std::optional<std::string>("inner") : std::nullopt);
            EXPECT_FALSE(test::Exists(c.Target + "/" + c.File));
            EXPECT_FALSE(test::Exists(c.Target + "/" + c.Folder));
            ::unlink(file.c_str());
            std::filesystem::remove_all(folder);
            std::filesystem::remove_all(Source + "/kept");
            std::filesystem::remove_all(Target + "/kept");
        }
    }
}

// Folders are copied without a check of the space first: the file that
// does not fit is told with the system's reason, no part of it is left,
// and in Move it stays in its folder, which stays too.
TEST_F(CopyMoveTest, AFolderThatDoesNotFitIsDoneAsFarAsItGoes) {
    const std::string content(100 << 10, 'x');
    for (const auto& [command, done] : {std::pair{Copy, "copied"}, {Move, "moved"}}) {
        SCOPED_TRACE(command.Caption);
        TTmpfs small(256 << 10);
        User.Messages.clear();
        ASSERT_EQ(::mkdir((Source + "/folder").c_str(), 0755), 0);
        for (const char* name : {"a", "b", "c"}) {
            ASSERT_TRUE(WriteFile(Source + "/folder/" + name, content));
        }
        const TOperationResult result = Run(command, {FolderLine("folder")}, Source, small.Path);
        EXPECT_EQ(result.Code, TOutcome::Done);
        ASSERT_EQ(User.Messages.size(), 2u);
        const std::string& told = User.Messages[1].Text;
        const std::string heading = "1 item could not be " + std::string(done) + ":\n\n";
        EXPECT_TRUE(told.starts_with(heading + Source + "/folder/")) << told;
        EXPECT_TRUE(told.ends_with(": " + ErrorText(ENOSPC))) << told;
        int arrived = 0;
        for (const char* name : {"a", "b", "c"}) {
            const std::string source = Source + "/folder/" + name;
            const auto copied = ReadFile(small.File("folder/") + name);
            if (copied) {
                ++arrived;
                EXPECT_EQ(*copied, content) << name << " arrived cut short";
                EXPECT_EQ(test::Exists(source), command.Operation == CopySelection) << name;
            } else {
                EXPECT_NE(told.find(source + ": "), std::string::npos) << name;
                EXPECT_EQ(ReadFile(source), content) << name;
            }
        }
        EXPECT_EQ(arrived, 2);
        EXPECT_EQ(Names(small.File("folder")).size(), 2u) << "a temporary file was left";
        std::filesystem::remove_all(Source + "/folder");
    }
}

// Past the first few, the failures are only counted.
TEST_F(CopyMoveTest, TheSummaryNamesTheFirstFiveFailures) {
    ASSERT_EQ(::mkdir((Source + "/folder").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((Target + "/folder").c_str(), 0755), 0);
    for (int i = 0; i < 7; ++i) {
        const std::string name = "/folder/" + std::to_string(i);
        ASSERT_TRUE(WriteFile(Source + name, "new"));
        ASSERT_TRUE(WriteFile(Target + name, "old"));
        ASSERT_EQ(::chmod((Target + name).c_str(), 0444), 0);
    }
    Run(Copy, {FolderLine("folder")});
    ASSERT_EQ(User.Messages.size(), 2u);
    const std::string& text = User.Messages[1].Text;
    EXPECT_TRUE(text.starts_with("7 items could not be copied:\n\n")) << text;
    // The heading, five names and the count of the rest, a line each.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 5 + 1) << text;
    EXPECT_TRUE(text.ends_with("\n... and 2 more")) << text;
}

// The totals count every file below the selection, hidden ones included;
// the reports only grow and end on the totals, at the last file.
TEST_F(CopyMoveTest, ProgressCountsTheFilesAndBytesOfTheSelection) {
    ASSERT_EQ(::mkdir((Source + "/folder").c_str(), 0755), 0);
    ASSERT_TRUE(WriteFile(Source + "/folder/.hidden", "1234"));
    ASSERT_TRUE(WriteFile(Source + "/a", "a"));
    ASSERT_TRUE(WriteFile(Source + "/b", "bb"));
    ASSERT_TRUE(WriteFile(Source + "/c", "ccc"));
    const TSelection selection{FolderLine("folder"), FileLine("a"), FileLine("b"), FileLine("c")};
    // The Move finds the copies in place: it overwrites them file by file.
    for (const TCommand& command : {Copy, Move}) {
        SCOPED_TRACE(command.Caption);
        User.ProgressTotals.clear();
        User.ProgressReports.clear();
        User.ProgressEnds = 0;
        EXPECT_EQ(Run(command, selection).Code, TOutcome::Done);
        EXPECT_EQ(User.ProgressTotals,
                  (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{4, 10}}));
        EXPECT_EQ(User.ProgressEnds, 1);
        ASSERT_FALSE(User.ProgressReports.empty());
        EXPECT_EQ(User.ProgressReports.back(), (TProgressReport{4, 10, Source + "/c"}));
        const auto shrinks = [](const TProgressReport& a, const TProgressReport& b) {
            return b.Items < a.Items || b.Bytes < a.Bytes;
        };
        const auto& reports = User.ProgressReports;
        EXPECT_EQ(std::adjacent_find(reports.begin(), reports.end(), shrinks), reports.end());
        EXPECT_EQ(ReadFile(Target + "/folder/.hidden"), "1234");
    }
}

// Cancel takes effect after the file during which it was pressed: that file
// is complete, the rest untouched, and the command ends as it always does,
// with the panes read again.
TEST_F(CopyMoveTest, CancelEndsAfterTheCurrentFile) {
    const struct {
        TCommand Command;
        std::size_t CancelAt; // the report that ends the second file
        unsigned Refresh;
    } cases[] = {
        // A copied file reports its data and then its end; a renamed one
        // only its end.
        {Copy, 4, RefreshTarget},
        {Move, 2, RefreshSource | RefreshTarget},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Command.Caption);
        User.Messages.clear();
        User.ProgressReports.clear();
        User.CancelAtReport = c.CancelAt;
        TSelection selection;
        for (const char* name : {"a", "b", "c", "d", "e"}) {
            ASSERT_TRUE(WriteFile(Source + "/" + name, name));
            selection.push_back(FileLine(name, 1));
        }
        const TOperationResult result = Run(c.Command, selection);
        EXPECT_EQ(result.Code, TOutcome::Done);
        EXPECT_EQ(PanesToRead(c.Command.Operation, result), c.Refresh);
        EXPECT_EQ(User.ProgressReports.size(), c.CancelAt);
        EXPECT_EQ(User.Messages.size(), 1u); // the confirmation only
        EXPECT_EQ(Names(Target), (std::vector<std::string>{"a", "b"}));
        EXPECT_EQ(ReadFile(Target + "/b"), "b");
        EXPECT_EQ(Names(Source), (c.Command.Operation == CopySelection
                                      ? std::vector<std::string>{"a", "b", "c", "d", "e"}
                                      : std::vector<std::string>{"c", "d", "e"}));
        ::unlink((Target + "/a").c_str());
        ::unlink((Target + "/b").c_str());
    }
}

// Cancel during a large file gives that file up: the old target stays
// whole, no partial file is left, and Move keeps its source.
TEST_F(CopyMoveTest, CancelInsideALargeFileLeavesTheOldTargetWhole) {
    const std::string big(64 << 20, 'n');
    ASSERT_TRUE(WriteFile(Source + "/big", big));
    for (const TCommand& command : {Copy, Move}) {
        SCOPED_TRACE(command.Caption);
        User.Messages.clear();
        User.ProgressReports.clear();
        User.CancelAtReport = 3;
        ASSERT_TRUE(WriteFile(Target + "/big", "old"));
        const TOperationResult result = Run(command, {FileLine("big", big.size())});
        EXPECT_EQ(result.Code, TOutcome::Done);
        ASSERT_EQ(User.ProgressReports.size(), 3u);
        EXPECT_EQ(User.ProgressReports.back().Items, 0u);
        EXPECT_LT(User.ProgressReports.back().Bytes, big.size());
        EXPECT_EQ(User.Messages.size(), 2u); // the confirmation and the overwrite question
        EXPECT_EQ(ReadFile(Target + "/big"), "old");
        EXPECT_EQ(Names(Target), std::vector<std::string>{"big"});
        EXPECT_EQ(ReadFile(Source + "/big").value_or("").size(), big.size());
    }
}

TEST_F(CopyMoveTest, NothingIsDoneWithAnOpenArchive) {
    const TOperationContext context = test::FileOperationContext(
        {Source, TArchiverId::Zip, Source + "/a.zip", {FileLine("a")}, {}},
        {Target, TArchiverId::None, "", {}, {}}, Parts());
    EXPECT_EQ(CopySelection(context).Code, TOutcome::Cancelled);
    EXPECT_EQ(User.Beeps, 1);
    EXPECT_TRUE(User.Messages.empty());
}

} // namespace
} // namespace kestra
