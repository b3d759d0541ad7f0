// Convert with a scripted user and the real session: the front-ends and arj
// extract each selected archive into a scratch folder under the work folder
// and pack it again as the chosen kind, beside its source; the new archives
// are read back with Kestra's own readers.

#include "operations/commandtable.h"
#include "operations/convert.h"
#include "operationsession.h"
#include "platform/files.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace kestra {
namespace {

using test::FolderLine;
using test::Line;

using TMemberSizes = std::map<std::string, std::uint64_t>;

constexpr int ZipId = 1;
constexpr int ArjId = 5;

class ConvertTest : public test::OperationSession {
protected:
    // A folder whose own name holds a dot: the new archives still go
    // beside their sources.
    // ARJ stores folders only when told to, as PKZIP is by default.
    ConvertTest() : OperationSession("old.dir", "[ARJ]\nRecurse=11\n") {}

    void SetUp() override {
        CopyData("zip/three.zip", "a.zip");
        CopyData("lzh/level1.lzh", "b.lzh");
        CopyData("pak/basic.pak", "c.pak");
        CopyData("zoo/stored.zoo", "d.zoo");
        CopyData("arj/basic.arj", "e.arj");
        CopyData("arj/names.arj", "skipped.arj");
        ASSERT_TRUE(test::WriteFile(Pane("notes.txt"), "not an archive"));
    }

    std::string Pane(const std::string& name) const { return PaneFolder + "/" + name; }

    // The files an archive holds, with their sizes. Folders and empty files
    // are not counted: not every kind stores folders, and the ARJ reader
    // lists neither.
    TMemberSizes Members(const std::string& name) const {
        TArchiveDirectory directory;
        const std::string archive = Pane(name);
        EXPECT_EQ(ReadArchive(*KindByName(archive), archive, directory), 0) << name;
        TMemberSizes members;
        for (const TArchiveMember& member : directory.Members) {
            if (!member.Name.ends_with('/') && member.Size != 0) {
                members[std::string(member.Name)] = member.Size;
            }
        }
        return members;
    }

    TOperationResult Run(const TSelection& selection, int target) {
        test::TDialogAnswer answer{true, {false, false, false, false, false}};
        const int order[] = {5, 2, 4, 1, 3};
        for (std::size_t i = 0; i < 5; ++i) {
            answer.Values[i] = order[i] == target;
        }
        User.DialogAnswers.push_back(answer);
        TOperationResult result;
        SessionOutput = RunCaught(Convert, FolderPane(selection), result);
        return result;
    }

    std::string SessionOutput;
    // The user's answer to ARJ's question before it deletes the files it
    // moved into an archive, given where ARJ reads its default switches:
    // the windowless session has no terminal to ask on.
    test::TScopedEnvironment AnswerYes{"ARJ_SW", "-y"};
};

TEST_F(ConvertTest, EveryKindToArjAndBackToZip) {
    const std::map<std::string, TMemberSizes> sources = {{"a.zip", Members("a.zip")},
                                                         {"b.lzh", Members("b.lzh")},
                                                         {"c.pak", Members("c.pak")},
                                                         {"d.zoo", Members("d.zoo")},
                                                         {"e.arj", Members("e.arj")}};
    const std::optional<std::string> skipped = ReadWholeFile(Pane("skipped.arj"));

    TOperationResult result = Run({Line("a.zip"), Line("b.lzh"), Line("notes.txt"), Line("c.pak"),
                                   Line("d.zoo"), Line("skipped.arj")},
                                  ArjId);
    EXPECT_EQ(result.Code, TOutcome::Done) << result.Message << SessionOutput;
    EXPECT_EQ(PanesToRead(Convert, result), RefreshSource);
    for (const char* stem : {"a", "b", "c", "d"}) {
        SCOPED_TRACE(stem);
        const auto source = std::find_if(sources.begin(), sources.end(), [&](const auto& entry) {
            return entry.first.starts_with(std::string(stem) + ".");
        });
        EXPECT_EQ(Members(std::string(stem) + ".arj"), source->second) << SessionOutput;
    }
    EXPECT_EQ(ReadWholeFile(Pane("skipped.arj")), skipped);

    result = Run({Line("e.arj"), Line("a.zip")}, ZipId);
    EXPECT_EQ(result.Code, TOutcome::Done) << result.Message << SessionOutput;
    EXPECT_EQ(Members("e.zip"), sources.at("e.arj")) << SessionOutput;
    EXPECT_EQ(Members("a.zip"), sources.at("a.zip")); // the source stays as it was

    EXPECT_EQ(
        test::Names(PaneFolder),
        (std::vector<std::string>{"a.arj", "a.zip", "b.arj", "b.lzh", "c.arj", "c.pak", "d.arj",
                                  "d.zoo", "e.arj", "e.zip", "notes.txt", "skipped.arj"}));
    EXPECT_TRUE(test::Names(WorkFolder).empty());
    EXPECT_EQ(Runner.Runs, 2);
    EXPECT_TRUE(User.Messages.empty());
}

// Where something was selected, the user is told why nothing was done.
TEST_F(ConvertTest, NothingToConvertStartsNoSession) {
    const struct {
        const char* Case;
        TPaneState Source;
        std::size_t Dialogs;
        int Beeps;
        std::vector<std::string> Messages;
    } cases[] = {
        {"only the target kind and no archive",
         FolderPane({Line("e.arj"), Line("notes.txt")}),
         1,
         0,
         {"Nothing was converted: every archive selected is of the kind ARJ already."}},
        {"no archive",
         FolderPane({Line("notes.txt")}),
         1,
         0,
         {"Nothing was converted: no file selected is an archive."}},
        {"nothing selected", FolderPane({}), 1, 1, {}},
        {"an open archive",
         {PaneFolder, TArchiverId::Zip, Pane("a.zip"), {Line("README.TXT")}, {}},
         0,
         0,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        User.Dialogs.clear();
        User.Messages.clear();
        User.DialogAnswers = {{true, {true, false, false, false, false}}};
        ExpectStopped(Convert, c.Source, c.Beeps);
        EXPECT_EQ(User.Dialogs.size(), c.Dialogs);
        std::vector<std::string> shown;
        for (const test::TShownMessage& message : User.Messages) {
            EXPECT_EQ(message.Caption, "Convert");
            shown.push_back(message.Text);
        }
        EXPECT_EQ(shown, c.Messages);
    }
    EXPECT_EQ(Runner.Runs, 0);
    EXPECT_TRUE(test::Names(WorkFolder).empty());
}

TEST(ConvertName, OnlyTheLastExtensionIsReplaced) {
    const struct {
        const char* Path;
        const char* Converted;
    } cases[] = {
        {"/work/FOO.ZIP", "/work/FOO.arj"},
        {"/srv/report.2023.zip", "/srv/report.2023.arj"},
        {"/srv/old.dir/README", "/srv/old.dir/README.arj"},
        {"/srv/old.dir/a.b.lzh", "/srv/old.dir/a.b.arj"},
        {"plain", "plain.arj"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithExtension(c.Path, "arj"), c.Converted) << c.Path;
    }
}

} // namespace
} // namespace kestra
