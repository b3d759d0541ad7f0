/*
 * Checks two functions: TerminalCommand, which turns a terminal's words, a title, a runner command
 * and a minimise wish into the argument list to start, and ChooseTerminal, which turns the user's
 * setting into those words or a fault. The command cases are tables of input and expected words,
 * mostly built by Plain, and they compare whole lists, so the order of flags counts too. The tests
 * for the choice build link chains in temporary folders and change PATH for a scope. Several of
 * them name programs in /usr/bin, so their results depend on the terminals installed on the
 * machine.
 */
#include "shell/terminal.h"

#include "support/environment.h"
#include "support/tempfolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace kestra {
namespace {

using TWords = std::vector<std::string>;

// The command the terminal has to run. Plain puts these three words at the end of what it expects,
// and the cases under UserArguments spell them out.
const TWords Runner{"/opt/kestra/vantor", "--kestra-session", "/run/k/session"};

struct TCommandCase {
    TWords Words; // the terminal, then the user's arguments
    bool Minimised;
    TWords Expected;
};

// GoogleTest finds this by its name and the argument's type, and shows a failing case as its words
// instead of as raw bytes.
void PrintTo(const TCommandCase& c, std::ostream* out) {
    for (const std::string& word : c.Words) {
        *out << word << ' ';
    }
    *out << (c.Minimised ? "(minimised)" : "");
}

class TerminalCommandTest : public testing::TestWithParam<TCommandCase> {};

// The title is fixed, so wherever "Kestra Shell" stands in an expected list it came from the title
// and not from the case's own words.
TEST_P(TerminalCommandTest, GivesEachTerminalItsOwnForm) {
    EXPECT_EQ(TerminalCommand({GetParam().Words, "Kestra Shell", Runner, GetParam().Minimised}),
              GetParam().Expected);
}

// Builds a case whose input is the program alone. The expected list is the program, then
// arguments, then Runner: a minimised xterm with its four arguments expects 1 + 4 + 3 = 8 words.
TCommandCase Plain(const std::string& program, bool minimised, TWords arguments) {
    TWords expected{program};
    expected.insert(expected.end(), arguments.begin(), arguments.end());
    expected.insert(expected.end(), Runner.begin(), Runner.end());
    return {{program}, minimised, expected};
}

// A wish to be minimised does not have to leave a trace: gnome-terminal, konsole and alacritty are
// asked for it here, yet their lists hold no flag for it. Adding such a flag to TerminalCommand
// means changing these rows as well.
INSTANTIATE_TEST_SUITE_P(
    KnownAndUnknown, TerminalCommandTest,
    testing::Values(
        Plain("/usr/bin/xterm", false, {"-T", "Kestra Shell", "-e"}),
        Plain("/usr/bin/xterm", true, {"-iconic", "-T", "Kestra Shell", "-e"}),
        Plain("/usr/bin/lxterm", true, {"-iconic", "-T", "Kestra Shell", "-e"}),
        Plain("/usr/bin/gnome-terminal", true, {"--wait", "--title", "Kestra Shell", "--"}),
        Plain("/usr/bin/xfce4-terminal", false,
              {"--disable-server", "--title", "Kestra Shell", "-x"}),
        Plain("/usr/bin/xfce4-terminal", true,
              {"--minimize", "--disable-server", "--title", "Kestra Shell", "-x"}),
        Plain("/usr/bin/konsole", true, {"--nofork", "-p", "tabtitle=Kestra Shell", "-e"}),
        Plain("/usr/bin/mate-terminal", true,
              {"--disable-factory", "--title", "Kestra Shell", "-x"}),
        Plain("/usr/bin/lxterminal", true, {"--no-remote", "--title=Kestra Shell", "-e"}),
        Plain("/usr/bin/terminator", true, {"-u", "-T", "Kestra Shell", "-x"}),
        Plain("/usr/bin/kitty", true, {"--start-as=minimized", "-T", "Kestra Shell"}),
        Plain("/usr/bin/alacritty", true, {"-T", "Kestra Shell", "-e"}),
        Plain("/usr/bin/kgx", true, {"--title=Kestra Shell", "--"}),
        // A terminal Kestra does not know gets the xterm form, never a flag
        // it may refuse.
        Plain("/opt/bin/someterm", true, {"-T", "Kestra Shell", "-e"})));

// A word that is just %c grows into the runner's three words, while %t is replaced inside its word
// and %% shrinks to one percent sign, so "%t: 100%%" becomes "Kestra Shell: 100%".
INSTANTIATE_TEST_SUITE_P(
    UserArguments, TerminalCommandTest,
    testing::Values(
        // Without %t or %c the terminal's own form follows the user's words.
        TCommandCase{{"/usr/bin/xfce4-terminal", "--hide-menubar"},
                     false,
                     {"/usr/bin/xfce4-terminal", "--hide-menubar", "--disable-server", "--title",
                      "Kestra Shell", "-x", "/opt/kestra/vantor", "--kestra-session",
                      "/run/k/session"}},
        // With them the user's words are the whole form; the minimise flag
        // still goes first.
        TCommandCase{{"/usr/bin/xterm", "-fa", "Deja Vu", "-title", "%t: 100%%", "-e", "%c"},
                     true,
                     {"/usr/bin/xterm", "-iconic", "-fa", "Deja Vu", "-title", "Kestra Shell: 100%",
                      "-e", "/opt/kestra/vantor", "--kestra-session", "/run/k/session"}},
        // %c inside a word is the command as one string for a shell.
        TCommandCase{{"/usr/bin/lxterminal", "--command=%c"},
                     false,
                     {"/usr/bin/lxterminal", "--command='/opt/kestra/vantor' '--kestra-session' "
                                             "'/run/k/session'"}}));

// Inside single quotes a shell has no escape, so a quote in a word has to close the string, add \'
// and open it again: /it's here/vantor becomes '/it'\''s here/vantor'. The blanks need nothing
// more than the quotes around them.
TEST(TerminalCommandTest, QuotesAShellStringSoThatAShellGivesTheWordsBack) {
    const TWords runner{"/it's here/vantor", "--kestra-session", "/a b"};
    const TWords command = TerminalCommand({{"/usr/bin/lxterminal", "--command=%c"}, "T", runner});
    EXPECT_EQ(command.back(), "--command='/it'\\''s here/vantor' '--kestra-session' '/a b'");
}

// --- Choosing the terminal ---------------------------------------------------

// x-terminal-emulator in folder, a link chain to target as Debian's
// alternatives make it.
std::string LinkChain(const std::string& folder, const std::string& target) {
    // Two links, so that following just the first one ends at "alternative" and not at the target.
    // The names are fixed and create_symlink throws when one exists, so a folder can take one
    // chain only.
    const std::string alternative = folder + "/alternative";
    const std::string link = folder + "/x-terminal-emulator";
    std::filesystem::create_symlink(target, alternative);
    std::filesystem::create_symlink(alternative, link);
    return link;
}

class ChooseTerminalTest : public testing::Test {
protected:
    // GoogleTest makes a new fixture object for each test, so no test sees the links of another.
    test::TTempFolder Folder;
};

// The bare name turns into a full path and the quoted "Deja Vu" stays one word. The %t comes back
// untouched, since filling it in is the work of TerminalCommand.
TEST_F(ChooseTerminalTest, SplitsTheSettingAsAnExecLineAndFindsItsProgram) {
    const TTerminalChoice choice = ChooseTerminal("xterm -fa \"Deja Vu\" -title \"%t\"");
    EXPECT_EQ(choice.Words, (TWords{"/usr/bin/xterm", "-fa", "Deja Vu", "-title", "%t"}));
    EXPECT_EQ(choice.Fault, "");
}

TEST_F(ChooseTerminalTest, ResolvesALinkChainAndAWrapperToTheRealTerminal) {
    for (const auto& [target, real] :
         {std::pair{"/usr/bin/xfce4-terminal.wrapper", "/usr/bin/xfce4-terminal"},
          std::pair{"/usr/bin/gnome-terminal.wrapper", "/usr/bin/gnome-terminal"},
          std::pair{"/usr/bin/lxterm", "/usr/bin/lxterm"}}) {
        // A folder for each turn, hiding the fixture's, because LinkChain cannot be used twice in
        // the same one.
        const test::TTempFolder folder;
        EXPECT_EQ(ChooseTerminal(LinkChain(folder.Path, target)).Words, TWords{real}) << target;
    }
}

TEST_F(ChooseTerminalTest, TheDefaultIsTheSystemsTerminalResolved) {
    // The temporary folder stands first, so its x-terminal-emulator is met before one that the
    // system may have in /usr/bin.
    test::TScopedEnvironment path("PATH", Folder.Path + ":/usr/bin");
    LinkChain(Folder.Path, "/usr/bin/mate-terminal.wrapper");
    EXPECT_EQ(ChooseTerminal("").Words, TWords{"/usr/bin/mate-terminal"});
}

// Three ways to fail: a path that does not exist, a name that is not on PATH, and a quote that is
// never closed. Each must give no words and a fault that names the setting to correct.
TEST_F(ChooseTerminalTest, ATerminalThatCannotBeHadIsReportedNeverReplaced) {
    for (const std::string& setting :
         {std::string("/missing/terminal"), std::string("xfce4-terminal-none --disable-server"),
          std::string("xterm \"-fa")}) {
        const TTerminalChoice choice = ChooseTerminal(setting);
        EXPECT_TRUE(choice.Words.empty()) << setting;
        EXPECT_NE(choice.Fault.find("ShellTerminal="), std::string::npos) << choice.Fault;
    }
    EXPECT_NE(ChooseTerminal("/missing/terminal").Fault.find("/missing/terminal"),
              std::string::npos);
}

TEST_F(ChooseTerminalTest, WithoutAnyTerminalTheRunnerRunsAlone) {
    // PATH holds just an empty folder, so no terminal can be found. With an empty setting that is
    // no fault: both fields stay empty, unlike the failures in the test above.
    test::TScopedEnvironment path("PATH", Folder.Path);
    const TTerminalChoice choice = ChooseTerminal("");
    EXPECT_TRUE(choice.Words.empty());
    EXPECT_EQ(choice.Fault, "");
}

} // namespace
} // namespace kestra
