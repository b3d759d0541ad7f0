/*
 * Command scripts are checked here both as values in memory and as files in the private folder. A
 * script gathers lines, include lists and passwords from its parts; writing it puts the lines and
 * lists on disk, while passwords stay beside the text as variables that the lines only refer to.
 * The fixture's tests share the real file names, so the files are deleted before and after each
 * test. The last group passes such references through a real /bin/sh.
 */
#include "shell/commandfile.h"

#include "platform/files.h"
#include "platform/privatefolder.h"
#include "support/environment.h"
#include "support/files.h"
#include "support/process.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace kestra {
namespace {

using test::Exists;
using test::ModeOf;
using test::ReadFile;

class CommandFileTest : public testing::Test {
protected:
    void SetUp() override {
        // The file names are built on this folder, so without it the test stops here. The deletion
        // that follows clears what an aborted run may have left.
        ASSERT_FALSE(PrivateFolder().empty());
        DeleteShellFiles();
    }
    void TearDown() override { DeleteShellFiles(); }
};

TEST_F(CommandFileTest, NamesLieInThePrivateFolder) {
    const std::string folder = PrivateFolder();
    EXPECT_EQ(CommandFileName(), folder + "/~qorcmd~.tmp");
    EXPECT_EQ(IncludeListName(1), folder + "/~qorinc1.tmp");
    EXPECT_EQ(IncludeListName(2), folder + "/~qorinc2.tmp");
    // Only the owner may enter, list or change the folder.
    EXPECT_EQ(ModeOf(folder), 0700u);
}

struct TStartCase {
    bool PauseBetweenCommands;
    bool HideShell;
    std::string Expected;
};

// GoogleTest finds this function by its name and argument type and uses it to describe a row in
// its messages.
void PrintTo(const TStartCase& c, std::ostream* out) {
    *out << "pause " << (c.PauseBetweenCommands ? "on" : "off") << ", hide "
         << (c.HideShell ? "on" : "off");
}

class StartCommandScriptTest : public CommandFileTest,
                               public testing::WithParamInterface<TStartCase> {};

TEST_P(StartCommandScriptTest, WritesTheDirectiveWhenNobodyIsToAnswerAPause) {
    const TCommandScript script =
        StartCommandScript({.HideShell = GetParam().HideShell,
                            .PauseBetweenCommands = GetParam().PauseBetweenCommands});
    // An empty string means that everything was written; otherwise the result is the reason to
    // show.
    ASSERT_EQ(WriteCommandScript(script), "");
    EXPECT_EQ(ReadFile(CommandFileName()), GetParam().Expected);
}

// Only a visible shell with pauses leaves the script empty. A hidden shell gets the directive even
// when pauses are asked for, since a key press could not be expected there.
INSTANTIATE_TEST_SUITE_P(Cases, StartCommandScriptTest,
                         testing::Values(TStartCase{true, false, ""},
                                         TStartCase{true, true, "$NOPROMPT\n"},
                                         TStartCase{false, false, "$NOPROMPT\n"},
                                         TStartCase{false, true, "$NOPROMPT\n"}));

// Fills the script directly and not through StartCommandScript, so no directive is put in front
// and the file can be compared with just these lines.
TCommandScript ScriptOf(std::vector<std::string> lines, std::vector<TListFile> lists = {}) {
    TCommandScript script;
    script.Lines = std::move(lines);
    script.Lists = std::move(lists);
    return script;
}

TEST_F(CommandFileTest, WriteReplacesAnEarlierScriptAndKeepsTheFilesPrivate) {
    ASSERT_EQ(WriteCommandScript(ScriptOf({"old line\n"}, {{IncludeListName(1), "old\nlist\n"}})),
              "");
    // The modes are loosened so that the second write has to bring 0600 back; otherwise the check
    // below could pass on what the first write left.
    chmod(CommandFileName().c_str(), 0644);
    chmod(IncludeListName(1).c_str(), 0644);

    // The second script has no lines, yet the command file must come out empty and not keep "old
    // line".
    ASSERT_EQ(WriteCommandScript(ScriptOf({}, {{IncludeListName(1), "*"}})), "");
    EXPECT_EQ(ReadFile(CommandFileName()), "");
    EXPECT_EQ(ReadFile(IncludeListName(1)), "*");
    EXPECT_EQ(ModeOf(CommandFileName()), 0600u);
    EXPECT_EQ(ModeOf(IncludeListName(1)), 0600u);
}

TEST_F(CommandFileTest, LinesAreWrittenAsTheyStandInOrder) {
    // This is 3145728 bytes. The pieces around it also show that no line end is added: "big" runs
    // straight into the line feed that opens the next piece.
    const std::string big(3 << 20, 'x'); // more than one write takes at once
    ASSERT_EQ(WriteCommandScript(ScriptOf({"first 'quoted' $A\n", big, "\nno line end"})), "");
    EXPECT_EQ(ReadFile(CommandFileName()), "first 'quoted' $A\n" + big + "\nno line end");
}

// A symbolic link planted under one of the names is refused, not followed,
// and the reason names the file for the operation to show.
TEST_F(CommandFileTest, WriteRefusesALinkPlacedUnderAName) {
    const std::string target = PrivateFolder() + "/elsewhere";
    ASSERT_TRUE(test::WriteFile(target, "keep"));
    // One link is tried under the command file's name and one under a list's name. Each is removed
    // before the next round, so the fault can only concern the name being tried.
    for (const std::string& name : {CommandFileName(), IncludeListName(2)}) {
        SCOPED_TRACE(name);
        std::filesystem::create_symlink(target, name);
        const std::string fault =
            WriteCommandScript(ScriptOf({"line\n"}, {{IncludeListName(2), "a\n"}}));
        EXPECT_NE(fault.find(DisplayName(name)), std::string::npos) << fault;
        // The target's old content proves that nothing was written through the link.
        EXPECT_EQ(ReadFile(target), "keep");
        std::filesystem::remove(name);
    }
    std::filesystem::remove(target);
}

// The reason names the file and says what the system said.
TEST_F(CommandFileTest, AListThatCannotBeWrittenIsNamedWithTheSystemsReason) {
    const std::string notAFolder = PrivateFolder() + "/plain";
    ASSERT_TRUE(test::WriteFile(notAFolder, "x"));
    // The first path treats a plain file as a folder, and the second names a folder where a file
    // is to be written, so the system gives two different reasons.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {notAFolder + "/list", "Not a directory"},
        {PrivateFolder(), "Is a directory"},
    };
    for (const auto& [list, systemReason] : cases) {
        const std::string fault = WriteCommandScript(ScriptOf({"line\n"}, {{list, "a\n"}}));
        EXPECT_NE(fault.find("The include list \"" + list + "\" cannot be written: "),
                  std::string::npos)
            << fault;
        EXPECT_NE(fault.find(systemReason), std::string::npos) << fault;
    }
    std::filesystem::remove(notAFolder);
}

TEST_F(CommandFileTest, ACommandFileThatCannotBeMadeIsNamed) {
    // A folder under the command file's name stands in the way of making the file.
    ASSERT_TRUE(std::filesystem::create_directory(CommandFileName()));
    EXPECT_EQ(WriteCommandScript(ScriptOf({"line\n"})),
              "The command file " + DisplayName(CommandFileName()) + " cannot be written.");
    std::filesystem::remove(CommandFileName());
}

TEST_F(CommandFileTest, DeleteRemovesAllThreeAndMissingOnesAreNoError) {
    // The second list is not written here, so the first deletion already meets a missing file.
    // Afterwards the second list is the only one there and must still be found and removed.
    ASSERT_EQ(WriteCommandScript(ScriptOf({}, {{IncludeListName(1), "a\n"}})), "");
    DeleteShellFiles();
    EXPECT_FALSE(Exists(CommandFileName()));
    EXPECT_FALSE(Exists(IncludeListName(1)));

    ASSERT_TRUE(test::WriteFile(IncludeListName(2), "b\n"));
    DeleteShellFiles();
    EXPECT_FALSE(Exists(IncludeListName(2)));
}

// --- The script as a value ------------------------------------------------------

TCommandPart PartOf(std::vector<std::string> lines, std::optional<TListFile> list = {},
                    TSessionVariables passwords = {}) {
    TCommandPart part;
    part.Lines = std::move(lines);
    part.List = std::move(list);
    part.Passwords = std::move(passwords);
    return part;
}

TEST(CommandScriptTest, PartsJoinInOrderAndALaterListTakesTheNamesPlace) {
    TCommandScript script = StartCommandScript({.PauseBetweenCommands = false});
    script.Add(PartOf({"one\n"}, TListFile{"first", "a\n"}));
    script.Add(PartOf({"two\n"}, TListFile{"second", "b\n"}));
    // The name "first" comes up again, so its old entry goes and the new one joins at the end.
    // That is why "second" leads in the expected lists.
    script.Add(PartOf({"three\n"}, TListFile{"first", "*"}));
    // An empty part changes neither the text nor the lists.
    script.Add({});

    EXPECT_EQ(script.Text(), "$NOPROMPT\none\ntwo\nthree\n");
    EXPECT_EQ(script.Lists, (std::vector<TListFile>{{"second", "b\n"}, {"first", "*"}}));
    ASSERT_NE(script.List("first"), nullptr);
    EXPECT_EQ(script.List("first")->Text, "*");
    // A name that no part has used gives a null pointer, so callers must check before they read
    // the text.
    EXPECT_EQ(script.List("third"), nullptr);
}

TEST(CommandScriptTest, PasswordsBecomeQuotedVariableReferences) {
    TCommandScript script = StartCommandScript({});
    TCommandPart part;
    // The number counts the passwords already in the script and in the part being built, plus one.
    // Here that is 0+0+1, then 0+1+1, and after Add 2+0+1. The reference must therefore be taken
    // before its password is put in the part, and the part added before the next one is begun.
    const std::string first = script.PasswordReference(part);
    part.Passwords.emplace_back(script.PasswordVariable(part), "open sesame");
    const std::string second = script.PasswordReference(part);
    part.Passwords.emplace_back(script.PasswordVariable(part), "x'y\"z");
    part.Lines = {"pkzip -s" + first + " a.zip\n"};
    script.Add(part);
    TCommandPart next;
    const std::string third = script.PasswordReference(next);
    next.Passwords.emplace_back(script.PasswordVariable(next), "more");
    next.Lines = {"arj a -g" + third + " a.arj\n"};
    script.Add(next);

    EXPECT_EQ(first, "\"$KESTRA_PASSWORD_1\"");
    EXPECT_EQ(second, "\"$KESTRA_PASSWORD_2\"");
    EXPECT_EQ(third, "\"$KESTRA_PASSWORD_3\"");
    EXPECT_EQ(script.Passwords, (TSessionVariables{{"KESTRA_PASSWORD_1", "open sesame"},
                                                   {"KESTRA_PASSWORD_2", "x'y\"z"},
                                                   {"KESTRA_PASSWORD_3", "more"}}));
    const std::string content = script.Text();
    // The text is what goes to the command file, so no piece of a password may turn up in it.
    EXPECT_EQ(content.find("sesame"), std::string::npos);
    EXPECT_EQ(content.find("x'y"), std::string::npos);
}

// Each operation's script numbers its passwords from the first.
TEST(CommandScriptTest, PasswordsBelongToOneScript) {
    TCommandScript earlier = StartCommandScript({});
    // This uses up number 1 in the earlier script; a counter shared between scripts would make the
    // next one start at 2.
    earlier.Add(PartOf({}, {}, {{earlier.PasswordVariable({}), "earlier"}}));
    const TCommandScript next = StartCommandScript({});
    EXPECT_TRUE(next.Passwords.empty());
    EXPECT_EQ(next.PasswordReference({}), "\"$KESTRA_PASSWORD_1\"");
}

// The shell must hand the switch and the whole password on as one word,
// whatever the password holds.
class PasswordExpansionTest : public testing::TestWithParam<std::string> {};

TEST_P(PasswordExpansionTest, TheShellExpandsTheReferenceToOneExactWord) {
    const TCommandScript script;
    // The brackets make a split visible, because printf repeats its format for each further
    // argument. "two words" must give "[-stwo words]"; without the quotes in the reference it
    // would give "[-stwo][words]".
    const std::string line = "printf '[%s]' -s" + script.PasswordReference({});
    // Has to be set before the shell starts, which inherits it, and stay in scope until the shell
    // has ended.
    test::TScopedEnvironment variable(script.PasswordVariable({}), GetParam());
    EXPECT_EQ(test::RunProgram({"/bin/sh", "-c", line}).Output, "[-s" + GetParam() + "]");
}

// The values cover blanks, quotes, expansions, a wildcard, operators and a leading dash. Inside
// double quotes the shell does not expand a variable's value again, so "$HOME" comes out as those
// five characters.
INSTANTIATE_TEST_SUITE_P(Passwords, PasswordExpansionTest,
                         testing::Values("plain", "two words", "  lead and trail  ", "qu\"ote",
                                         "it's", "$HOME", "`id`", "$(id)", "*", "back\\slash",
                                         "semi;colon|pipe>redirect", "-dash"));

} // namespace
} // namespace kestra
