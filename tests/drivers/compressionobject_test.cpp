/*
 * Exercises what archiver objects inherit from TCompressionObject: building include lists,
 * flipping toggles, asking for passwords and the default command slots. A small subclass with two
 * flags takes the place of a real archiver. A scripted user supplies the answers to prompts and
 * records messages, check marks and input requests, so the tests compare what was shown as well as
 * what was returned. Passwords take the longest path: the typed text is stored in the part, the
 * returned switch holds only a reference to it, and adding the part hands both line and password
 * to the script.
 */
#include "drivers/commandline.h"
#include "drivers/compressionobject.h"
#include "savedsettings.h"

#include "support/environment.h"
#include "support/files.h"
#include "support/process.h"
#include "support/scripteduser.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <array>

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

    // The two flags start with different values, so a command that flips the wrong one, or writes
    // a fixed value, shows up in the tests below.
    bool MoveFiles = false;
    bool CreateSubdirectories = true;

protected:
    // The span owns nothing; it views the member table and is valid only as long as this object
    // lives.
    std::span<const TToggle> Toggles() override { return ToggleTable; }

private:
    // The entries hold the addresses of this object's own flags, so a memberwise copy would still
    // point at the flags of the object it came from. The order of entries is the order in which
    // the tests expect the check marks.
    std::array<TToggle, 2> ToggleTable{
        {{MoveId, &MoveFiles}, {SubdirectoriesId, &CreateSubdirectories}}};
};

class CompressionObjectTest : public ::testing::Test {
protected:
    TScriptedUser User;
    TTempFolder Folder;
    // Members are built in the order of declaration: Host needs User and Folder, and Object needs
    // Host, so the four must stay in this order. One scripted user fills both of the host's user
    // roles. The fixture only names kestra.ini and does not write it.
    TDriverHost Host{User, User, Folder.File("kestra.ini")};
    TTwoToggleObject Object{Host};
};

// --- Include lists ---------------------------------------------------------

TListLine FileLine(std::string name) {
    // The first field is the row as displayed, with size and date behind the name, and the second
    // is the bare name. A list built from the wrong field would therefore not match the expected
    // text.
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

TEST_P(IncludeListTest, HoldsOneExactNamePerLine) {
    const std::string list = Folder.File("~qorinc1.tmp");
    const TListFile written = Object.IncludeList({list, &GetParam().Selection});
    EXPECT_EQ(written.Name, list);
    EXPECT_EQ(written.Text, GetParam().Expected);
    // One message covers the whole list, however many names were dropped; the line feed case loses
    // two names and still expects one.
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
    // Without a selection the text is a lone asterisk with no line feed, unlike the lists above
    // that end each name with one.
    EXPECT_EQ(Object.IncludeList({list}), (TListFile{list, "*"}));
}

TEST_F(CompressionObjectTest, LeftOutNameIsShownWithoutItsControlCharacters) {
    const TSelection selection = {FileLine("evil\nname"), FileLine("worse\n\x1b[2Jname")};
    // Both names are dropped, and the text must then be empty. Falling back to the asterisk here
    // would turn a selection of unusable names into every file.
    EXPECT_EQ(Object.IncludeList({Folder.File("list"), &selection}).Text, "");
    ASSERT_EQ(User.Messages.size(), 1u);
    const test::TShownMessage& shown = User.Messages.front();
    // The line feed is replaced by a question mark, so the user can still recognise the name.
    EXPECT_NE(shown.Text.find("evil?name"), std::string::npos) << shown.Text;
    EXPECT_EQ(shown.Text.find('\x1b'), std::string::npos);
    EXPECT_EQ(shown.Icon, TIcon::Exclamation);
    EXPECT_EQ(shown.Buttons, TButtons::Ok);
}

// --- Toggles and check marks -----------------------------------------------

TEST_F(CompressionObjectTest, ToggleMarksEveryToggleInOrder) {
    Object.OptionsDialog(TTwoToggleObject::MoveId);

    EXPECT_TRUE(Object.MoveFiles);
    EXPECT_TRUE(Object.CreateSubdirectories);
    // The command flips MoveFiles alone, from false to true, yet marks for both toggles are sent
    // in table order; the second repeats its unchanged value.
    const std::vector<std::pair<int, bool>> expected = {{TTwoToggleObject::MoveId, true},
                                                        {TTwoToggleObject::SubdirectoriesId, true}};
    EXPECT_EQ(User.CheckMarks, expected);
}

TEST_F(CompressionObjectTest, ToggleTwiceLeavesFlagAndCheckMarkAsTheyWere) {
    for (const int id : {TTwoToggleObject::MoveId, TTwoToggleObject::SubdirectoriesId}) {
        const bool moveBefore = Object.MoveFiles;
        const bool subdirectoriesBefore = Object.CreateSubdirectories;
        // Marks from the previous round would otherwise satisfy the size check below.
        User.CheckMarks.clear();

        Object.OptionsDialog(id);
        Object.OptionsDialog(id);

        EXPECT_EQ(Object.MoveFiles, moveBefore);
        EXPECT_EQ(Object.CreateSubdirectories, subdirectoriesBefore);
        // The iterator arithmetic below needs at least two elements, so a shorter record has to
        // end the test here.
        ASSERT_GE(User.CheckMarks.size(), 2u);
        // A command sends one mark for each of the two toggles, so the last two marks belong to
        // the second call and must show the values from before the first.
        const std::vector<std::pair<int, bool>> lastMarks(User.CheckMarks.end() - 2,
                                                          User.CheckMarks.end());
        const std::vector<std::pair<int, bool>> expected = {
            {TTwoToggleObject::MoveId, moveBefore},
            {TTwoToggleObject::SubdirectoriesId, subdirectoriesBefore}};
        EXPECT_EQ(lastMarks, expected) << "command " << id;
    }
}

TEST_F(CompressionObjectTest, CommandThatIsNoToggleDoesNothing) {
    // 307 is in neither table entry, which hold 314 and 404.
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
    // Script holds what earlier parts brought along. Part is the one being built and collects new
    // passwords until it is added to the script.
    TCommandScript Script;
    TCommandPart Part;
};

TEST_F(PasswordTest, AskedAsTheArchiversNeedIt) {
    User.InputAnswers.push_back("secret");
    Object.PasswordSwitch(Script, Part, "-s");

    ASSERT_EQ(User.InputRequests.size(), 1u);
    EXPECT_EQ(User.InputRequests[0].Caption, "Password Protection");
    EXPECT_EQ(User.InputRequests[0].Prompt, "Enter password:");
    EXPECT_EQ(User.InputRequests[0].MaxLength, 59u);
    EXPECT_TRUE(User.InputRequests[0].IsSecret);
}

// The line names the password only through the session's environment, and
// the shell turns it back into the password.
TEST_F(PasswordTest, TypedPasswordStaysOutOfTheCommandFile) {
    // Blanks, both kinds of quote, a dollar sign and a semicolon are all in here, so a mistake in
    // quoting changes what the shell prints below.
    const std::string password = "pa$$ w'rd\"; rm -rf ~";
    User.InputAnswers.push_back(password);

    const std::string passwordSwitch = Object.PasswordSwitch(Script, Part, "-s");
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    ASSERT_EQ(passwordSwitch.rfind("-s", 0), 0u);
    ASSERT_GT(passwordSwitch.size(), 2u);
    Part.Lines.push_back(FormatCommand("%s %s %s\n", {"pkunzip", passwordSwitch, "/data/a.zip"}));
    Script.Add(Part);

    EXPECT_EQ(Script.Text(), "pkunzip " + passwordSwitch + " /data/a.zip\n");
    EXPECT_EQ(Script.Text().find("pa$$"), std::string::npos);

    // PasswordSwitch put the password into the part; it is the call to Add that brought it here.
    ASSERT_EQ(Script.Passwords.size(), 1u);
    const auto& [variable, value] = Script.Passwords.front();
    EXPECT_EQ(value, password);

    // The variable has to be set before the shell starts, since the child process takes its value
    // from the inherited environment.
    const test::TScopedEnvironment session(variable, value);
    // Without the double quotes inside the switch, the shell would split the value at its blanks,
    // and printf would print the pieces joined together without them.
    EXPECT_EQ(test::RunProgram({"/bin/sh", "-c", "printf '%s' " + passwordSwitch}).Output,
              "-s" + password);
}

// The references go on from the script's passwords and the part's own.
TEST_F(PasswordTest, ReferencesContinueTheScriptsNumbering) {
    // One password in the script and none in the part gives number 2. The next call counts one in
    // each and gives number 3.
    Script.Passwords = {{"KESTRA_PASSWORD_1", "earlier"}};
    User.InputAnswers = {"second", "third"};

    EXPECT_EQ(Object.PasswordSwitch(Script, Part, "-s"), "-s\"$KESTRA_PASSWORD_2\"");
    EXPECT_EQ(Object.PasswordSwitch(Script, Part, "/G="), "/G=\"$KESTRA_PASSWORD_3\"");
    const TSessionVariables expected = {{"KESTRA_PASSWORD_2", "second"},
                                        {"KESTRA_PASSWORD_3", "third"}};
    EXPECT_EQ(Part.Passwords, expected);
}

TEST_F(PasswordTest, NoSwitchWhenCancelledOrEmpty) {
    // The missing value is a cancelled prompt and the empty string a confirmed but empty one. Both
    // give no switch and store nothing, so no number is used up.
    User.InputAnswers.push_back(std::nullopt);
    User.InputAnswers.push_back("");

    EXPECT_EQ(Object.PasswordSwitch(Script, Part, "-s"), "");
    EXPECT_EQ(Object.PasswordSwitch(Script, Part, "-g"), "");
    EXPECT_EQ(User.InputRequests.size(), 2u);
    EXPECT_TRUE(Part.Passwords.empty());
}

// --- Base slots ---------------------------------------------------------------

// No line, no list and no reason: no failure, so an operation's other lines
// still run.
TEST_F(CompressionObjectTest, BaseSlotsGiveNothing) {
    const std::string list = Folder.File("list");
    const TCommandScript script;
    // The results are compared with a default part, so a line, a password or a reason in one of
    // them would fail the test.
    const std::vector<TCommandPart> parts = {
        Object.CompressCommand(script, "a.zip", {list}, true),
        Object.UncompressCommand(script, "a.zip", TListRequest{list}),
        Object.ViewFilesCommand(script, "a.zip", TListRequest{list}),
        Object.ListCommand(script, "a.zip"),
        Object.ExtractAllCommand(script, "a.zip"),
        Object.FixCommand(script, "a.zip"),
        Object.TestCommand(script, "a.zip"),
        Object.CommentCommand(script, "a.zip"),
        Object.SelfExtractCommand(script, "a.zip"),
        Object.DeleteCommand(script, "a.zip", {list}),
    };
    for (const TCommandPart& part : parts) {
        EXPECT_EQ(part, TCommandPart{});
    }
    test::SaveSettingsTo(Object, Host.SettingsFile);
    // Neither the slots, which were handed this list name, nor saving the settings may create a
    // file.
    EXPECT_FALSE(ReadFile(list).has_value());
    EXPECT_FALSE(ReadFile(Host.SettingsFile).has_value());
}

} // namespace
} // namespace kestra
