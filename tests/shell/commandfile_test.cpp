#include "shell/commandfile.h"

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
    EXPECT_EQ(ModeOf(folder), 0700u);
}

struct TStartCase {
    bool PauseBetweenCommands;
    bool HideShell;
    std::string Expected;
};

void PrintTo(const TStartCase& c, std::ostream* out) {
    *out << "pause " << (c.PauseBetweenCommands ? "on" : "off") << ", hide "
         << (c.HideShell ? "on" : "off");
}

class StartCommandFileTest : public CommandFileTest,
                             public testing::WithParamInterface<TStartCase> {};

TEST_P(StartCommandFileTest, WritesTheDirectiveWhenNobodyIsToAnswerAPause) {
    ASSERT_TRUE(StartCommandFile({.HideShell = GetParam().HideShell,
                                  .PauseBetweenCommands = GetParam().PauseBetweenCommands}));
    EXPECT_EQ(ReadFile(CommandFileName()), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartCommandFileTest,
                         testing::Values(TStartCase{true, false, ""},
                                         TStartCase{true, true, "$NOPROMPT\n"},
                                         TStartCase{false, false, "$NOPROMPT\n"},
                                         TStartCase{false, true, "$NOPROMPT\n"}));

TEST_F(CommandFileTest, CreateTruncatesAndKeepsTheFilePrivate) {
    ASSERT_TRUE(CreateCommandFile());
    ASSERT_TRUE(AppendCommand("old line\n"));
    chmod(CommandFileName().c_str(), 0644);

    ASSERT_TRUE(CreateCommandFile());
    EXPECT_EQ(ReadFile(CommandFileName()), "");
    EXPECT_EQ(ModeOf(CommandFileName()), 0600u);
}

TEST_F(CommandFileTest, AppendAddsTextAsItStandsInOrder) {
    ASSERT_TRUE(CreateCommandFile());
    const std::string big(3 << 20, 'x'); // more than one write takes at once
    ASSERT_TRUE(AppendCommand("first 'quoted' $A\n"));
    ASSERT_TRUE(AppendCommand(big));
    ASSERT_TRUE(AppendCommand("\nno line end"));
    EXPECT_EQ(ReadFile(CommandFileName()), "first 'quoted' $A\n" + big + "\nno line end");
}

TEST_F(CommandFileTest, AppendNeverCreatesTheFile) {
    EXPECT_FALSE(AppendCommand("line\n"));
    EXPECT_FALSE(Exists(CommandFileName()));
}

TEST_F(CommandFileTest, AppendRefusesALinkPlacedUnderTheName) {
    const std::string target = PrivateFolder() + "/elsewhere";
    ASSERT_TRUE(test::WriteFile(target, "keep"));
    std::filesystem::create_symlink(target, CommandFileName());

    EXPECT_FALSE(AppendCommand("line\n"));
    EXPECT_FALSE(CreateCommandFile());
    EXPECT_EQ(ReadFile(target), "keep");
    std::filesystem::remove(target);
}

TEST_F(CommandFileTest, DeleteRemovesAllThreeAndMissingOnesAreNoError) {
    ASSERT_TRUE(CreateCommandFile());
    ASSERT_TRUE(test::WriteFile(IncludeListName(1), "a\n"));
    DeleteShellFiles();
    EXPECT_FALSE(Exists(CommandFileName()));
    EXPECT_FALSE(Exists(IncludeListName(1)));

    ASSERT_TRUE(test::WriteFile(IncludeListName(2), "b\n"));
    DeleteShellFiles();
    EXPECT_FALSE(Exists(IncludeListName(2)));
}

TEST_F(CommandFileTest, PasswordsBecomeQuotedVariableReferences) {
    ASSERT_TRUE(StartCommandFile({}));
    const std::string first = PasswordReference("open sesame");
    const std::string second = PasswordReference("x'y\"z");
    ASSERT_TRUE(AppendCommand("pkzip -s" + first + " a.zip\n"));
    ASSERT_TRUE(AppendCommand("arj a -g" + second + " a.arj\n"));

    EXPECT_EQ(first, "\"$KESTRA_PASSWORD_1\"");
    EXPECT_EQ(second, "\"$KESTRA_PASSWORD_2\"");
    using TPasswords = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(SessionPasswords(),
              (TPasswords{{"KESTRA_PASSWORD_1", "open sesame"}, {"KESTRA_PASSWORD_2", "x'y\"z"}}));
    const std::string content = ReadFile(CommandFileName()).value_or("");
    EXPECT_EQ(content.find("sesame"), std::string::npos);
    EXPECT_EQ(content.find("x'y"), std::string::npos);
}

TEST_F(CommandFileTest, PasswordsLiveForOneOperation) {
    ASSERT_TRUE(CreateCommandFile());
    PasswordReference("earlier");
    ASSERT_TRUE(CreateCommandFile());
    EXPECT_TRUE(SessionPasswords().empty());
    EXPECT_EQ(PasswordReference("next"), "\"$KESTRA_PASSWORD_1\"");
    DeleteShellFiles();
    EXPECT_TRUE(SessionPasswords().empty());
}

// The shell must hand the switch and the whole password on as one word,
// whatever the password holds.
class PasswordExpansionTest : public testing::TestWithParam<std::string> {};

TEST_P(PasswordExpansionTest, TheShellExpandsTheReferenceToOneExactWord) {
    ASSERT_TRUE(CreateCommandFile());
    const std::string line = "printf '[%s]' -s" + PasswordReference(GetParam());
    test::TScopedEnvironment variable("KESTRA_PASSWORD_1", GetParam());
    EXPECT_EQ(test::RunProgram({"/bin/sh", "-c", line}).Output, "[-s" + GetParam() + "]");
    DeleteShellFiles();
}

INSTANTIATE_TEST_SUITE_P(Passwords, PasswordExpansionTest,
                         testing::Values("plain", "two words", "  lead and trail  ", "qu\"ote",
                                         "it's", "$HOME", "`id`", "$(id)", "*", "back\\slash",
                                         "semi;colon|pipe>redirect", "-dash"));

} // namespace
} // namespace kestra
