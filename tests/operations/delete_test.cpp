// Delete with a scripted user: files and folder trees of a folder pane, for
// good or to a trash of the test's own, and members of open archives of
// every kind deleted by the real archivers through the real session.

#include "operations/commandtable.h"
#include "operations/delete.h"
#include "operationsession.h"
#include "support/files.h"
#include "support/tmpfs.h"

#include <QUrl>
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestra {
namespace {

using test::Exists;
using test::FolderLine;
using test::Line;
using test::Names;
using test::ReadFile;
using test::TShownMessage;
using test::WriteFile;

class DeleteTest : public test::OperationSession {
protected:
    void SetUp() override {
        for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
            ASSERT_TRUE(WriteFile(Pane(name), name));
        }
        MakeTree();
    }

    std::string Pane(const std::string& name) const { return PaneFolder + "/" + name; }

    // A tree with hidden entries, a FIFO and a link to a folder outside it.
    void MakeTree() const {
        std::filesystem::create_directories(Pane("tree/.hidden folder"));
        ASSERT_TRUE(WriteFile(Pane("tree/.hidden folder/.secret"), "x"));
        ASSERT_TRUE(WriteFile(Pane("tree/plain.txt"), "y"));
        ASSERT_EQ(::mkfifo(Pane("tree/pipe").c_str(), 0600), 0);
        std::filesystem::create_directories(Outside);
        ASSERT_TRUE(WriteFile(Outside + "/keep.txt", "keep"));
        std::filesystem::create_directory_symlink(Outside, Pane("tree/outside link"));
    }

    TShownMessage Question(const std::string& text) const {
        return {text, "Delete", TIcon::None, TButtons::OkCancel};
    }
    std::string FilesQuestion(const std::string& count) const {
        return "OK to delete " + count + " from " + PaneFolder;
    }

    const std::string Outside = Folder.File("outside");
};

TEST_F(DeleteTest, AsksAndDeletesForGood) {
    const struct {
        const char* Case;
        TSelection Selection;
        std::vector<int> Answers;
        std::vector<std::string> Questions;
        std::vector<std::string> Left;
    } cases[] = {
        {"three files",
         {Line("a.txt"), Line("b.txt"), Line("c.txt")},
         {},
         {FilesQuestion("3 files")},
         {"tree"}},
        {"one file", {Line("a.txt")}, {}, {FilesQuestion("1 file ")}, {"b.txt", "c.txt", "tree"}},
        {"cancelled",
         {Line("a.txt")},
         {IDCANCEL},
         {FilesQuestion("1 file ")},
         {"a.txt", "b.txt", "c.txt", "tree"}},
        {"a tree",
         {Line("a.txt"), FolderLine("tree")},
         {},
         {FilesQuestion("2 files"), "OK to delete directory - " + PaneFolder + "/tree"},
         {"b.txt", "c.txt"}},
        {"a tree declined",
         {FolderLine("tree"), Line("a.txt")},
         {IDOK, IDCANCEL},
         {FilesQuestion("2 files"), "OK to delete directory - " + PaneFolder + "/tree"},
         {"b.txt", "c.txt", "tree"}},
        {"the parent line",
         {FolderLine("..")},
         {},
         {FilesQuestion("1 file "), "OK to delete directory - " + PaneFolder + "/.."},
         {"a.txt", "b.txt", "c.txt", "tree"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        std::filesystem::remove_all(PaneFolder);
        std::filesystem::create_directories(PaneFolder);
        SetUp();
        User.Messages.clear();
        User.MessageAnswers.assign(c.Answers.begin(), c.Answers.end());
        const TOperationResult result = Delete(Context(FolderPane(c.Selection)));
        std::vector<TShownMessage> asked;
        for (const std::string& question : c.Questions) {
            asked.push_back(Question(question));
        }
        EXPECT_EQ(User.Messages, asked);
        // Declined at the first question, nothing changed and no pane is read.
        const bool declined = std::string_view(c.Case) == "cancelled";
        EXPECT_EQ(result.Code, declined ? TOutcome::Cancelled : TOutcome::Done);
        EXPECT_EQ(PanesToRead(Delete, result), declined ? RefreshNone : RefreshSource);
        EXPECT_EQ(Names(PaneFolder), c.Left);
        EXPECT_EQ(Names(Outside), std::vector<std::string>{"keep.txt"});
        EXPECT_TRUE(Exists(PaneFolder + "/.."));
    }
    EXPECT_EQ(Runner.Runs, 0);
}

// What cannot be deleted is told once, at the end, after everything else
// has gone: a file that is not there, and a folder of the tree that is a
// mount point (root may delete anything else), which keeps the tree too.
TEST_F(DeleteTest, FailuresAreSummedUpOnceAtTheEnd) {
    std::filesystem::create_directories(Pane("tree/mounted"));
    ASSERT_EQ(::mount("tmpfs", Pane("tree/mounted").c_str(), "tmpfs", 0, "size=64k"), 0);
    const TOperationResult result =
        Delete(Context(FolderPane({Line("missing.txt"), FolderLine("tree"), Line("a.txt")})));
    ::umount2(Pane("tree/mounted").c_str(), MNT_DETACH);
    ASSERT_EQ(User.Messages.size(), 3u);
    const TShownMessage& report = User.Messages.back();
    EXPECT_EQ(report.Caption, "Delete");
    EXPECT_EQ(report.Icon, TIcon::Exclamation);
    EXPECT_NE(report.Text.find("3 items could not be deleted"), std::string::npos) << report.Text;
    for (const std::string& named : {Pane("missing.txt"), Pane("tree/mounted"), Pane("tree")}) {
        EXPECT_NE(report.Text.find(named + ": "), std::string::npos) << named;
    }
    EXPECT_EQ(Names(PaneFolder), (std::vector<std::string>{"b.txt", "c.txt", "tree"}));
    EXPECT_EQ(Names(Pane("tree")), std::vector<std::string>{"mounted"});
    EXPECT_EQ(PanesToRead(Delete, result), RefreshSource);
}

std::vector<std::string> MemberNames(TArchiverId id, const std::string& archive) {
    TArchiveDirectory directory;
    EXPECT_EQ(ReadArchive(KindOf(id), archive, directory), 0) << archive;
    std::vector<std::string> names;
    for (const TArchiveMember& member : directory.Members) {
        names.emplace_back(member.Name);
    }
    return names;
}

// Members of an open archive go without a question, by the archiver; the
// pane then lists the rest.
TEST_F(DeleteTest, MembersOfAnOpenArchiveOfEveryKind) {
    const struct {
        const char* Data;
        const char* Name;
        TArchiverId Id;
        const char* Member;
    } cases[] = {
        {"zip/three.zip", "three.zip", TArchiverId::Zip, "README.TXT"},
        {"lzh/level1.lzh", "level1.lzh", TArchiverId::Lzh, "a.txt"},
        {"zoo/stored.zoo", "stored.zoo", TArchiverId::Zoo, "a.txt"},
        {"pak/basic.pak", "basic.pak", TArchiverId::Pak, "a.txt"},
        {"arj/basic.arj", "basic.arj", TArchiverId::Arj, "a.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        CopyData(c.Data, c.Name);
        const std::string archive = Pane(c.Name);
        std::vector<std::string> rest = MemberNames(c.Id, archive);
        ASSERT_EQ(std::erase(rest, c.Member), 1u);
        const TPaneState pane{PaneFolder, c.Id, archive, {Line(c.Member)}, Line(c.Member)};
        const TOperationResult result = Delete(Context(pane));
        EXPECT_EQ(result.Code, TOutcome::Done) << result.Message;
        EXPECT_EQ(PanesToRead(Delete, result), RefreshSource);
        EXPECT_TRUE(User.Messages.empty());
        EXPECT_EQ(MemberNames(c.Id, archive), rest);
    }
    EXPECT_EQ(Runner.Runs, 5);
}

TEST_F(DeleteTest, AnArchivePaneWithoutItsArchiverIsAFatalError) {
    const TPaneState pane{PaneFolder, static_cast<TArchiverId>(9), Pane("a.txt"), {Line("x")}, {}};
    EXPECT_EQ(Delete(Context(pane)).Code, TOutcome::Failed);
    EXPECT_EQ(User.Messages,
              (std::vector<TShownMessage>{
                  {"Invalid Compression Object", "Fatal Error", TIcon::Stop, TButtons::Ok}}));
    EXPECT_EQ(Runner.Runs, 0);
}

TEST_F(DeleteTest, NothingSelectedBeeps) {
    const TOperationResult result = Delete(Context(FolderPane({})));
    EXPECT_EQ(result.Code, TOutcome::Cancelled);
    EXPECT_EQ(User.Beeps, 1);
    EXPECT_TRUE(User.Messages.empty());
}

// The trash of the test's own: XDG_DATA_HOME names where it is.
class DeleteToTrashTest : public DeleteTest {
protected:
    DeleteToTrashTest() {
        ToTrash = true;
        std::filesystem::create_directories(DataHome); // as ~/.local/share always is
    }

    std::string Trash(const std::string& name) const { return DataHome + "/Trash/" + name; }

    // The original path the trash record of name gives.
    std::string RecordedPath(const std::string& name) const {
        const std::string record = ReadFile(Trash("info/" + name + ".trashinfo")).value_or("");
        const std::size_t start = record.find("Path=");
        if (start == std::string::npos) {
            return {};
        }
        const std::size_t end = record.find('\n', start);
        const std::string encoded = record.substr(start + 5, end - start - 5);
        return QUrl::fromPercentEncoding(QByteArray::fromStdString(encoded)).toStdString();
    }

    const std::string DataHome = Folder.File("data home");
    test::TScopedEnvironment OwnTrash{"XDG_DATA_HOME", DataHome};
};

TEST_F(DeleteToTrashTest, FilesAndTreesGoToTheTrashWithTheirOriginalPath) {
    const TOperationResult result =
        Delete(Context(FolderPane({Line("a.txt"), FolderLine("tree")})));
    EXPECT_EQ(User.Messages.size(), 2u); // the two questions, nothing more
    EXPECT_EQ(Names(PaneFolder), (std::vector<std::string>{"b.txt", "c.txt"}));
    EXPECT_EQ(ReadFile(Trash("files/a.txt")), "a.txt");
    EXPECT_EQ(Names(Trash("files/tree")),
              (std::vector<std::string>{".hidden folder", "outside link", "pipe", "plain.txt"}));
    EXPECT_EQ(RecordedPath("a.txt"), Pane("a.txt"));
    EXPECT_EQ(RecordedPath("tree"), Pane("tree"));
    EXPECT_EQ(Names(Outside), std::vector<std::string>{"keep.txt"});
    EXPECT_EQ(PanesToRead(Delete, result), RefreshSource);
}

// A file system of its own whose trash folder cannot be made (a file
// stands in its place) takes nothing into the trash; what lies there goes for
// good only when the user says so: Enter, on No, keeps it.
TEST_F(DeleteToTrashTest, WhatTheTrashCannotTakeIsAskedAbout) {
    test::TTmpfs other(1 << 20);
    ASSERT_TRUE(WriteFile(other.File(".Trash-" + std::to_string(::getuid())), ""));
    const std::string question = " cannot be moved to the trash.\n\nDelete it for good?";
    const struct {
        const char* Case;
        int Answer;
        bool Gone;
    } cases[] = {{"kept", IDNO, false}, {"deleted for good", IDYES, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        ASSERT_TRUE(WriteFile(other.File("far.txt"), "far"));
        User.Messages.clear();
        User.MessageAnswers = {IDOK, c.Answer};
        const TPaneState pane{other.Path, TArchiverId::None, "", {Line("far.txt")}, {}};
        Delete(Context(pane));
        ASSERT_EQ(User.Messages.size(), 2u);
        EXPECT_EQ(User.Messages[1],
                  (TShownMessage{other.File("far.txt") + question, "Delete", TIcon::Question,
                                 TButtons::YesNo, TDefaultButton::Second}));
        EXPECT_EQ(Exists(other.File("far.txt")), !c.Gone);
    }
}

// The trash knows names as text: a name that is no UTF-8 would reach it as
// another name, here that of the file beside it, which would be trashed in
// its place. Such a name is asked about like any the trash cannot take.
TEST_F(DeleteToTrashTest, NameThatIsNoTextIsAskedAboutNotTakenForAnother) {
    const std::string raw = "bad\xff.txt";
    const std::string decoded = "bad\xef\xbf\xbd.txt"; // the raw byte read as text
    ASSERT_TRUE(WriteFile(Pane(raw), "raw"));
    ASSERT_TRUE(WriteFile(Pane(decoded), "other"));
    User.MessageAnswers = {IDOK, IDNO};
    Delete(Context(FolderPane({Line(raw)})));
    ASSERT_EQ(User.Messages.size(), 2u);
    EXPECT_NE(User.Messages[1].Text.find("cannot be moved to the trash"), std::string::npos);
    EXPECT_EQ(ReadFile(Pane(raw)), "raw");
    EXPECT_EQ(ReadFile(Pane(decoded)), "other");
}

// Without a home trash (its place is under a file here) nothing is taken
// for trashed: the entry is asked about and stays, and nothing lands in
// the current folder.
TEST_F(DeleteToTrashTest, NoHomeTrashMeansAQuestionAndNothingElsewhere) {
    ASSERT_TRUE(WriteFile(Folder.File("a file"), ""));
    const test::TScopedEnvironment noTrash("XDG_DATA_HOME", Folder.File("a file/share"));
    User.MessageAnswers = {IDOK, IDNO};
    Delete(Context(FolderPane({Line("a.txt")})));
    ASSERT_EQ(User.Messages.size(), 2u);
    EXPECT_EQ(User.Messages[1].Buttons, TButtons::YesNo);
    EXPECT_TRUE(Exists(Pane("a.txt")));
    EXPECT_TRUE(Names(Elsewhere).empty());
}

} // namespace
} // namespace kestra
