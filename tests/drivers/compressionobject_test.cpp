#include "drivers/commandline.h"
#include "drivers/compressionobject.h"
#include "savedsettings.h"
#include "shell/commandfile.h"

#include "support/environment.h"
#include "support/files.h"
#include "support/process.h"
#include "support/scripteduser.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sys/stat.h>
#include <tuple>

namespace kestra {
namespace {

using test::ReadFile;
using test::TScriptedUser;
using test::TTempFolder;

// An archiver with two toggles and nothing else of its own.
class TTwoToggleObject : public TCompressionObject {
public:
    explicit TTwoToggleObject(TDriverHost& host) : TCompressionObject(host) {}

    using TCompressionObject::PasswordSwitch;

    static constexpr int MoveId = 314;
    static constexpr int SubdirectoriesId = 404;

    bool MoveFiles = false;
    bool CreateSubdirectories = true;

protected:
    std::span<const TToggle> Toggles() override { return ToggleTable; }

private:
    std::array<TToggle, 2> ToggleTable{
        {{MoveId, &MoveFiles}, {SubdirectoriesId, &CreateSubdirectories}}};
};

class CompressionObjectTest : public ::testing::Test {
protected:
    TScriptedUser User;
    TTempFolder Folder;
    TDriverHost Host{User, User, Folder.File("kestra.ini")};
    TTwoToggleObject Object{Host};
};

// --- Include lists ---------------------------------------------------------

TListLine FileLine(std::string name) {
    return {name + "  1234  01-02-93", name, 1234, false};
}
TListLine DirectoryLine(std::string name) {
    return {"\\" + name, name, 0, true};
}

struct TIncludeCase {
    const char* Label;
    TSelection Selection;
    std::string Expected;
    bool Tells; // the user hears of names that had to be left out
};

void PrintTo(const TIncludeCase& c, std::ostream* out) {
    *out << c.Label;
}

class IncludeListTest : public CompressionObjectTest,
                        public ::testing::WithParamInterface<TIncludeCase> {};

TEST_P(IncludeListTest, WritesOneExactNamePerLine) {
    const std::string list = Folder.File("~qorinc1.tmp");
    ASSERT_TRUE(Object.WriteIncludeList(list, &GetParam().Selection).Written);
    EXPECT_EQ(ReadFile(list), GetParam().Expected);
    EXPECT_EQ(User.Messages.size(), GetParam().Tells ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Selections, IncludeListTest,
    ::testing::Values(
        TIncludeCase{
            "directoryAndFile", {DirectoryLine("SUB"), FileLine("A.TXT")}, "SUB/*\nA.TXT\n", false},
        TIncludeCase{"namesWithBlanksKeptWhole",
                     {FileLine("my notes.txt"), DirectoryLine("old work")},
                     "my notes.txt\nold work/*\n",
                     false},
        TIncludeCase{"namesKeptExactly",
                     {FileLine("-rf"), FileLine("a$b;*'c"), FileLine("Read Me")},
                     "-rf\na$b;*'c\nRead Me\n",
                     false},
        TIncludeCase{"folderNamedStarIsThatFolderButFileNamedStarLeftOut",
                     {DirectoryLine("*"), FileLine("*"), FileLine("SUB/*")},
                     "*/*\n",
                     true},
        TIncludeCase{"namesLeadingOutOfTheFolderLeftOut",
                     {DirectoryLine(".."), FileLine("../up.txt"), FileLine("/etc/passwd"),
                      DirectoryLine("a/../.."), DirectoryLine("."), FileLine(""),
                      FileLine("a..b/..c"), FileLine(".hidden")},
                     "a..b/..c\n.hidden\n",
                     true},
        TIncludeCase{"lineFeedNamesLeftOutWithOneMessage",
                     {FileLine("a.txt"), FileLine("evil\nname"), DirectoryLine("bad\ndir"),
                      FileLine("b.txt")},
                     "a.txt\nb.txt\n",
                     true}),
    [](const auto& info) { return std::string(info.param.Label); });

TEST_F(CompressionObjectTest, IncludeListWithoutSelectionNamesEveryFile) {
    const std::string list = Folder.File("~qorinc1.tmp");
    std::ofstream(list) << "an earlier, longer list\n";

    ASSERT_TRUE(Object.WriteIncludeList(list, nullptr).Written);
    EXPECT_EQ(ReadFile(list), "*");
}

TEST_F(CompressionObjectTest, IncludeListIsPrivateToTheUser) {
    const std::string list = Folder.File("~qorinc2.tmp");
    ASSERT_TRUE(Object.WriteIncludeList(list, nullptr).Written);
    struct stat info {};
    ASSERT_EQ(::stat(list.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(CompressionObjectTest, LeftOutNameIsShownWithoutItsControlCharacters) {
    const TSelection selection = {FileLine("evil\nname"), FileLine("worse\n\x1b[2Jname")};
    ASSERT_TRUE(Object.WriteIncludeList(Folder.File("list"), &selection).Written);
    ASSERT_EQ(User.Messages.size(), 1u);
    const test::TShownMessage& shown = User.Messages.front();
    EXPECT_NE(shown.Text.find("evil?name"), std::string::npos) << shown.Text;
    EXPECT_EQ(shown.Text.find('\x1b'), std::string::npos);
    EXPECT_EQ(shown.Icon, TIcon::Exclamation);
    EXPECT_EQ(shown.Buttons, TButtons::Ok);
}

// The reason names the list and says what the system said, for the operation
// to show; the driver itself shows nothing. A symbolic link planted in the
// list's place is refused, not followed.
TEST_F(CompressionObjectTest, IncludeListThatCannotBeWrittenFailsWithItsReason) {
    const std::string notAFolder = Folder.File("plain");
    std::ofstream(notAFolder) << "x";
    const std::string target = Folder.File("target");
    std::ofstream(target) << "keep";
    const std::string link = Folder.File("~qorinc1.tmp");
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    const TSelection selection = {FileLine("A.TXT")};

    const std::vector<std::tuple<std::string, const TSelection*, std::string>> cases = {
        {notAFolder + "/list", &selection, "Not a directory"},
        {notAFolder + "/list", nullptr, "Not a directory"},
        {Folder.Path, &selection, "Is a directory"},
        {link, nullptr, "Too many levels of symbolic links"},
    };
    for (const auto& [list, listed, systemReason] : cases) {
        const TSlotResult result = Object.WriteIncludeList(list, listed);
        EXPECT_TRUE(result.Failed()) << list;
        EXPECT_NE(result.Reason.find("\"" + list + "\""), std::string::npos) << result.Reason;
        EXPECT_NE(result.Reason.find(systemReason), std::string::npos) << result.Reason;
    }
    EXPECT_EQ(ReadFile(target), "keep");
    EXPECT_TRUE(User.Messages.empty());
}

// --- Toggles and check marks -----------------------------------------------

TEST_F(CompressionObjectTest, ToggleMarksEveryToggleInOrder) {
    Object.OptionsDialog(TTwoToggleObject::MoveId);

    EXPECT_TRUE(Object.MoveFiles);
    EXPECT_TRUE(Object.CreateSubdirectories);
    const std::vector<std::pair<int, bool>> expected = {{TTwoToggleObject::MoveId, true},
                                                        {TTwoToggleObject::SubdirectoriesId, true}};
    EXPECT_EQ(User.CheckMarks, expected);
}

TEST_F(CompressionObjectTest, ToggleTwiceLeavesFlagAndCheckMarkAsTheyWere) {
    for (const int id : {TTwoToggleObject::MoveId, TTwoToggleObject::SubdirectoriesId}) {
        const bool moveBefore = Object.MoveFiles;
        const bool subdirectoriesBefore = Object.CreateSubdirectories;
        User.CheckMarks.clear();

        Object.OptionsDialog(id);
        Object.OptionsDialog(id);

        EXPECT_EQ(Object.MoveFiles, moveBefore);
        EXPECT_EQ(Object.CreateSubdirectories, subdirectoriesBefore);
        ASSERT_GE(User.CheckMarks.size(), 2u);
        const std::vector<std::pair<int, bool>> lastMarks(User.CheckMarks.end() - 2,
                                                          User.CheckMarks.end());
        const std::vector<std::pair<int, bool>> expected = {
            {TTwoToggleObject::MoveId, moveBefore},
            {TTwoToggleObject::SubdirectoriesId, subdirectoriesBefore}};
        EXPECT_EQ(lastMarks, expected) << "command " << id;
    }
}

TEST_F(CompressionObjectTest, CommandThatIsNoToggleDoesNothing) {
    Object.OptionsDialog(307);

    EXPECT_FALSE(Object.MoveFiles);
    EXPECT_TRUE(Object.CreateSubdirectories);
    EXPECT_TRUE(User.CheckMarks.empty());
    EXPECT_TRUE(User.Messages.empty());
    EXPECT_TRUE(User.InputRequests.empty());
}

// --- Password ---------------------------------------------------------------

class PasswordTest : public CompressionObjectTest {
protected:
    void SetUp() override { ASSERT_TRUE(CreateCommandFile()); }
    void TearDown() override { DeleteShellFiles(); }
};

TEST_F(PasswordTest, AskedAsTheArchiversNeedIt) {
    User.InputAnswers.push_back("secret");
    Object.PasswordSwitch("-s");

    ASSERT_EQ(User.InputRequests.size(), 1u);
    EXPECT_EQ(User.InputRequests[0].Caption, "Password Protection");
    EXPECT_EQ(User.InputRequests[0].Prompt, "Enter password:");
    EXPECT_EQ(User.InputRequests[0].MaxLength, 59u);
    EXPECT_TRUE(User.InputRequests[0].IsSecret);
}

// The line that reaches the command file names the password only through the
// session's environment, and the shell turns it back into the password.
TEST_F(PasswordTest, TypedPasswordStaysOutOfTheCommandFile) {
    const std::string password = "pa$$ w'rd\"; rm -rf ~";
    User.InputAnswers.push_back(password);

    const std::string passwordSwitch = Object.PasswordSwitch("-s");
    ASSERT_EQ(passwordSwitch.rfind("-s", 0), 0u);
    ASSERT_GT(passwordSwitch.size(), 2u);
    ASSERT_TRUE(
        AppendCommand(FormatCommand("%s %s %s\n", {"pkunzip", passwordSwitch, "/data/a.zip"})));

    const auto commandFile = ReadFile(CommandFileName());
    ASSERT_TRUE(commandFile.has_value());
    EXPECT_EQ(*commandFile, "pkunzip " + passwordSwitch + " /data/a.zip\n");
    EXPECT_EQ(commandFile->find("pa$$"), std::string::npos);

    ASSERT_EQ(SessionPasswords().size(), 1u);
    const auto& [variable, value] = SessionPasswords().front();
    EXPECT_EQ(value, password);

    const test::TScopedEnvironment session(variable, value);
    EXPECT_EQ(test::RunProgram({"/bin/sh", "-c", "printf '%s' " + passwordSwitch}).Output,
              "-s" + password);
}

TEST_F(PasswordTest, NoSwitchWhenCancelledOrEmpty) {
    User.InputAnswers.push_back(std::nullopt);
    User.InputAnswers.push_back("");

    EXPECT_EQ(Object.PasswordSwitch("-s"), "");
    EXPECT_EQ(Object.PasswordSwitch("-g"), "");
    EXPECT_EQ(User.InputRequests.size(), 2u);
    EXPECT_TRUE(SessionPasswords().empty());
}

// --- Base slots ---------------------------------------------------------------

// Nothing written and no reason: no failure, so an operation's other lines
// still run.
TEST_F(CompressionObjectTest, BaseSlotsWriteNothing) {
    ASSERT_TRUE(CreateCommandFile());
    const std::string list = Folder.File("list");
    const std::vector<TSlotResult> results = {
        Object.CompressCommand("a.zip", list, true),
        Object.UncompressCommand("a.zip", list, true),
        Object.ViewFilesCommand("a.zip", list, true),
        Object.ListCommand("a.zip"),
        Object.ExtractAllCommand("a.zip"),
        Object.FixCommand("a.zip"),
        Object.TestCommand("a.zip"),
        Object.CommentCommand("a.zip"),
        Object.SelfExtractCommand("a.zip"),
        Object.DeleteCommand("a.zip", list),
    };
    for (const TSlotResult& result : results) {
        EXPECT_FALSE(result.Written);
        EXPECT_EQ(result.Reason, "");
        EXPECT_FALSE(result.Failed());
    }
    test::SaveSettingsTo(Object, Host.SettingsFile);
    EXPECT_EQ(ReadFile(CommandFileName()), "");
    EXPECT_FALSE(ReadFile(list).has_value());
    EXPECT_FALSE(ReadFile(Host.SettingsFile).has_value());
    DeleteShellFiles();
}

} // namespace
} // namespace kestra
