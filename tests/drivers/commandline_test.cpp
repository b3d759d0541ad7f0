/*
 * Tests how words are quoted for the shell and how command formats are filled in. Each quoting row
 * is used twice: one test compares the written word with the expected text, the other runs it
 * through /bin/sh and checks that the program receives the intended word. A separate test runs a
 * real script whose name contains an equals sign. The format rows check that FormatCommand puts in
 * its arguments unchanged and keeps every blank, since quoting is a separate step.
 */
#include "drivers/commandline.h"

#include "support/process.h"
#include "support/scripteduser.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <sys/stat.h>

namespace kestra {
namespace {

struct TQuoteCase {
    const char* Label;
    // Holds QuoteWord, QuoteProgram or QuoteName, so one table and the same two tests serve all
    // three.
    std::function<std::string(std::string_view)> Quote;
    std::string Word;
    std::string Expected;
};

void PrintTo(const TQuoteCase& c, std::ostream* out) {
    *out << c.Label;
}

const std::vector<TQuoteCase>& QuoteCases() {
    // A tilde is plain inside a word, as in "@/tmp/x/~qorinc1.tmp", but is quoted at the start and
    // after '=' or ':', where a shell may expand it to a home directory. A leading '!' is quoted
    // too, though one further in is not.
    static const std::vector<TQuoteCase> cases = {
        // Plain words stay as the archivers' command languages spell them.
        {"program", QuoteWord, "pkzip", "pkzip"},
        {"switch", QuoteWord, "-a", "-a"},
        {"switchLetters", QuoteWord, "-ex", "-ex"},
        {"absolutePath", QuoteWord, "/work/a.zip", "/work/a.zip"},
        {"upperCaseName", QuoteWord, "A.ZIP", "A.ZIP"},
        {"listFileBehindPrefix", QuoteWord, "@/tmp/x/~qorinc1.tmp", "@/tmp/x/~qorinc1.tmp"},
        {"assignmentLikeArgument", QuoteWord, "name=value", "name=value"},
        {"allPlainPunctuation", QuoteWord, "a_@%+=:,./-~!z", "a_@%+=:,./-~!z"},
        // Anything the shell would change is quoted.
        {"dollar", QuoteWord, "a$HOME", "'a$HOME'"},
        {"dollarSwitch", QuoteWord, "-$A", "'-$A'"},
        {"singleQuote", QuoteWord, "it's", "'it'\\''s'"},
        {"onlyQuote", QuoteWord, "'", "''\\'''"},
        {"doubleQuote", QuoteWord, "say \"hi\"", "'say \"hi\"'"},
        {"blank", QuoteWord, "my file.txt", "'my file.txt'"},
        {"semicolon", QuoteWord, "a;rm", "'a;rm'"},
        {"backtick", QuoteWord, "`id`", "'`id`'"},
        {"commandSubstitution", QuoteWord, "$(id)", "'$(id)'"},
        {"newline", QuoteWord, "a\nb", "'a\nb'"},
        {"hash", QuoteWord, "#x", "'#x'"},
        {"star", QuoteWord, "*", "'*'"},
        {"question", QuoteWord, "a?", "'a?'"},
        {"bracket", QuoteWord, "[ab]", "'[ab]'"},
        {"backslash", QuoteWord, "a\\b", "'a\\b'"},
        {"redirection", QuoteWord, "a>b", "'a>b'"},
        {"pipe", QuoteWord, "a|b", "'a|b'"},
        {"ampersand", QuoteWord, "a&b", "'a&b'"},
        {"brace", QuoteWord, "a{b,c}", "'a{b,c}'"},
        {"tab", QuoteWord, "a\tb", "'a\tb'"},
        {"utf8", QuoteWord, "\xc3\xa9t\xc3\xa9", "'\xc3\xa9t\xc3\xa9'"},
        {"leadingTilde", QuoteWord, "~root", "'~root'"},
        {"leadingBang", QuoteWord, "!x", "'!x'"},
        {"tildeAfterEquals", QuoteWord, "a=~root", "'a=~root'"},
        {"tildeAfterColon", QuoteWord, "a=b:~root", "'a=b:~root'"},
        {"empty", QuoteWord, "", "''"},
        // The program word: an '=' would make it an assignment.
        {"programPlain", QuoteProgram, "/usr/bin/pkzip", "/usr/bin/pkzip"},
        {"programWithEquals", QuoteProgram, "x=y", "'x=y'"},
        {"programWithBlank", QuoteProgram, "/opt/my tools/arj", "'/opt/my tools/arj'"},
        // Names: no program may read a name as a switch.
        {"nameLeadingDash", QuoteName, "-rf", "./-rf"},
        {"nameLeadingDashBlank", QuoteName, "-a b", "'./-a b'"},
        {"nameAbsolute", QuoteName, "/-x/a", "/-x/a"},
        {"namePlain", QuoteName, "A.TXT", "A.TXT"},
        {"nameInnerDash", QuoteName, "a-b", "a-b"},
        {"nameWithBlank", QuoteName, "a b", "'a b'"},
        {"nameEmpty", QuoteName, "", "''"},
    };
    return cases;
}

class QuoteTest : public ::testing::TestWithParam<TQuoteCase> {};

TEST_P(QuoteTest, WritesTheExpectedWord) {
    EXPECT_EQ(GetParam().Quote(GetParam().Word), GetParam().Expected);
}

// What /bin/sh makes of a line: the output of running it.
std::optional<std::string> RunShellLine(const std::string& line) {
    test::TProgramRun run = test::RunProgram({"/bin/sh", "-c", line});
    // A failed run gives no value, which compares unequal to any expected text, even an empty one.
    if (run.Status != 0) {
        return std::nullopt;
    }
    // Output is a member and not a whole local variable, so it would be copied without the
    // explicit move.
    return std::move(run.Output);
}

// The real proof: the shell hands the program exactly the word that was
// meant (after the "./" that a name with a leading '-' is given).
TEST_P(QuoteTest, ShellReadsBackTheMeantWord) {
    const TQuoteCase& c = GetParam();
    std::string meant = c.Word;
    // Expected may begin with "./" bare or behind a quote: "-rf" gives ./-rf and "-a b" gives
    // './-a b'. A new row must therefore not use a Word that starts with "./" itself, or the
    // prefix would be counted twice.
    if (c.Expected.rfind("./", 0) == 0 || c.Expected.rfind("'./", 0) == 0) {
        meant = "./" + meant;
    }
    // The '%s' format adds no newline and interprets nothing in the word, so the output equals the
    // argument byte for byte.
    EXPECT_EQ(RunShellLine("printf '%s' " + c.Quote(c.Word)), meant);
}

INSTANTIATE_TEST_SUITE_P(Words, QuoteTest, ::testing::ValuesIn(QuoteCases()),
                         [](const auto& info) { return std::string(info.param.Label); });

// A program whose name looks like an assignment runs when it is quoted; the
// shell would otherwise only set a variable.
TEST(QuoteProgramTest, ShellRunsAProgramWhoseNameHoldsEquals) {
    test::TTempFolder folder;
    ASSERT_FALSE(folder.Path.empty());
    const std::string program = folder.File("x=y");
    // The stream closes at the end of the statement, so the script is complete before the shell
    // runs it.
    std::ofstream(program) << "#!/bin/sh\nprintf ran\n";
    // The shell can start the script by name only if it is executable.
    ASSERT_EQ(::chmod(program.c_str(), 0700), 0);

    // The unquoted PATH= is an assignment for this one command and makes the folder the only place
    // searched. The quoted 'x=y' is then taken as the command's name.
    const std::string line = "cd " + QuoteWord(folder.Path) + " && PATH=" + QuoteWord(folder.Path) +
                             " " + QuoteProgram("x=y");
    EXPECT_EQ(RunShellLine(line), "ran");
}

struct TFormatCase {
    const char* Label;
    // A callable, so the formatting runs inside the test and not while the table is built.
    std::function<std::string()> Format;
    std::string Expected;
};

void PrintTo(const TFormatCase& c, std::ostream* out) {
    *out << c.Label;
}

class FormatCommandTest : public ::testing::TestWithParam<TFormatCase> {};

TEST_P(FormatCommandTest, FillsTheFormat) {
    EXPECT_EQ(GetParam().Format(), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, FormatCommandTest,
    ::testing::Values(
        TFormatCase{"blankBeforeLineEndKept",
                    [] {
                        // The blank before the newline belongs to the format and must not be
                        // trimmed.
                        return FormatCommand("%s -d %s @%s \n",
                                             {"pkzip", "/data/a.zip", "/run/k/~qorinc1.tmp"});
                    },
                    "pkzip -d /data/a.zip @/run/k/~qorinc1.tmp \n"},
        TFormatCase{"twoBlanksAfterSwitchString",
                    [] {
                        // One blank comes from the argument "-d " and one from the format, hence
                        // two before the archive.
                        return FormatCommand("%s %s %s @%s\n", {"pkunzip", "-d ", "/data/a.zip",
                                                                "/run/k/~qorinc1.tmp"});
                    },
                    "pkunzip -d  /data/a.zip @/run/k/~qorinc1.tmp\n"},
        TFormatCase{"emptySwitchString",
                    [] {
                        // An empty argument leaves the blanks on both sides of it, so two stand
                        // after the program.
                        return FormatCommand("%s %s %s\n", {"pkunzip", "", "a.zip"});
                    },
                    "pkunzip  a.zip\n"},
        TFormatCase{"argumentsTakenAsTheyStand",
                    [] {
                        // Inserted text is not scanned again: the arguments "%s" and "%%" come out
                        // as they are. Only a "%%" in the format itself shrinks to one percent
                        // sign, as the next row shows.
                        return FormatCommand("%s %s %s\n", {"%s", "%%", "'a b'"});
                    },
                    "%s %% 'a b'\n"},
        TFormatCase{"percentPercent", [] { return FormatCommand("zip -t 100%%\n", {}); },
                    "zip -t 100%\n"},
        TFormatCase{"otherPercentLeftAlone", [] { return FormatCommand("a %d b%\n", {}); },
                    "a %d b%\n"}),
    [](const auto& info) { return std::string(info.param.Label); });

} // namespace
} // namespace kestra
