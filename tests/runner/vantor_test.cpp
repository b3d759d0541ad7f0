// vantor run for real on a pseudo-terminal over command files in a scratch
// folder; the commands it runs leave files there that show what ran.

#include "support/files.h"
#include "support/process.h"
#include "support/tempfolder.h"
#include "support/terminalrun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace kestra {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using test::TTerminalRun;
using test::TTerminalRunSetup;

// Moves the cursor home and erases the display, two times over. On a terminal this follows each
// command, after the pause if there is one.
const std::string ClearedTwice = "\033[H\033[2J\033[H\033[2J";
// Written as a terminal shows it, with each line feed turned into a carriage return and line feed.
// Output sent to a file has the bare line feeds.
const std::string Prompt = "\r\nHit any key to continue...\r\n";

// Writes the arguments it is started with, one a line, into "args".
const std::string RecordingShell = "#!/bin/sh\nprintf '%s\\n' \"$@\" >> args\n";

// A missing status, a death by signal and a non-zero exit code all count as failure.
bool EndedWithZero(const std::optional<int>& status) {
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

// GoogleTest builds a new fixture for each test, so each has its own scratch folder. The folder is
// also the runner's working directory, which is why a relative name in a command, as in "touch
// one", can be looked up with Exists("one").
class VantorTest : public ::testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return Folder.File(name); }

    void WriteFile(const std::string& name, const std::string& content) const {
        test::WriteFile(PathOf(name), content);
    }

    // A file that cannot be read comes back as empty text, so a test expecting an empty file has
    // to ask Exists as well.
    std::string ReadFile(const std::string& name) const {
        return test::ReadFile(PathOf(name)).value_or("");
    }

    bool Exists(const std::string& name) const { return test::Exists(PathOf(name)); }

    // Needed where the runner is still going and the file may appear at some later moment; after
    // WaitForExit a plain Exists will do.
    bool WaitForFile(const std::string& name) const {
        return test::WaitUntil([&] { return Exists(name); }, TTerminalRun::Timeout);
    }

    // The script needs its execute bit before it can serve as COMSPEC. It appends to "args", so
    // that file collects the arguments of all the commands in one run, in order.
    std::string InstallRecordingShell() const {
        WriteFile("record", RecordingShell);
        fs::permissions(PathOf("record"), fs::perms::owner_all);
        return PathOf("record");
    }

    // A plain environment with the command file named; `extra` entries follow.
    TTerminalRunSetup Setup(const std::string& commandFile,
                            const std::vector<std::string>& extra = {}) const {
        WriteFile("commands", commandFile);
        TTerminalRunSetup setup;
        setup.Program = VANTOR_PATH;
        setup.Directory = Folder.Path;
        // COMSPEC is left out on purpose: a test that wants another shell adds it through `extra`,
        // and the others see what happens without it.
        setup.Environment = {"PATH=/usr/bin:/bin", "TERM=xterm",
                             "KESTRA_COMMAND_FILE=" + PathOf("commands")};
        setup.Environment.insert(setup.Environment.end(), extra.begin(), extra.end());
        return setup;
    }

    test::TTempFolder Folder;
};

// Files that run without a pause: the full terminal output and the files the
// commands leave behind.
struct TRunCase {
    std::string Name;
    std::string CommandFile;
    // Added after the entries that Setup provides, so a row lists only what differs.
    std::vector<std::string> Environment;
    // Compared as a whole, so a stray prompt, a missing clearing or an echoed directive fails the
    // row.
    std::string Output;
    std::vector<std::pair<std::string, std::string>> Files; // name, content
    // Names that must not exist after the run, which shows that a command was not run or did not
    // use a wrongly cut name.
    std::vector<std::string> Absent;
};

// GoogleTest uses this to name the row in its messages instead of dumping its bytes.
std::ostream& operator<<(std::ostream& out, const TRunCase& c) {
    return out << c.Name;
}

// A command of exactly `length` characters that writes a long argument into
// "long".
TRunCase LongLine(const std::string& name, std::size_t length) {
    const std::string head = "printf %s ";
    const std::string tail = " > long";
    // The head takes 10 characters and the tail 7, so a length of 10240 leaves an argument of
    // 10223. A length below 17 would wrap around, as the subtraction is unsigned.
    const std::string argument(length - head.size() - tail.size(), 'a');
    const std::string line = head + argument + tail;
    return {
        name, "$NOPROMPT\n" + line + "\n", {}, line + "\r\n" + ClearedTwice, {{"long", argument}},
        {}};
}

// A line counts only once its line feed is there, and byte 0x1a ends the file wherever it stands,
// dropping the line it is in. A carriage return is cut off before a line feed but kept inside a
// line, so "touch 'a\rb'" makes a file with that byte in its name while the screen shows "a?b".
// The two bytes C2 9B are one control character and give one question mark. Some literals are
// split after \x9b because the hex escape would otherwise swallow the digit that follows.
const TRunCase RunCases[] = {
    {"EmptyFile", "", {}, "", {}, {}},
    {"OnlyTheDirective", "$NOPROMPT\n", {}, "", {}, {}},
    {"DirectiveAndTwoCommands",
     "$NOPROMPT\ntouch one\ntouch two\n",
     {},
     "touch one\r\n" + ClearedTwice + "touch two\r\n" + ClearedTwice,
     {{"one", ""}, {"two", ""}},
     {}},
    {"LastLineWithoutLineFeedIsNotRun",
     "$NOPROMPT\ntouch one\ntouch two",
     {},
     "touch one\r\n" + ClearedTwice,
     {{"one", ""}},
     {"two"}},
    {"FailingCommandDoesNotStopTheRest",
     "$NOPROMPT\nfalse\nexit 3\ntouch after\n",
     {},
     "false\r\n" + ClearedTwice + "exit 3\r\n" + ClearedTwice + "touch after\r\n" + ClearedTwice,
     {{"after", ""}},
     {}},
    {"CrLfLinesAndCtrlZEndingTheFile",
     "$NOPROMPT\r\ntouch one\r\ntouch 'a\rb'\n\x1atouch two\n",
     {},
     "touch one\r\n" + ClearedTwice + "touch 'a?b'\r\n" + ClearedTwice,
     {{"one", ""}, {"a\rb", ""}},
     {"one\r", "two"}},
    {"CtrlZInsideALineDropsIt", "$NOPROMPT\ntouch one\x1a\n", {}, "", {}, {"one"}},
    {"EmptyLineDoesNothing",
     "$NOPROMPT\n\ntouch one\n",
     {},
     "\r\n" + ClearedTwice + "touch one\r\n" + ClearedTwice,
     {{"one", ""}},
     {}},
    LongLine("Line10KiB", 10 * 1024),
    LongLine("Line64KiB", 64 * 1024),
    {"WithoutComspecTheShellIsBinSh",
     "$NOPROMPT\necho \"$0\" > shell\n",
     {},
     "echo \"$0\" > shell\r\n" + ClearedTwice,
     {{"shell", "/bin/sh\n"}},
     {}},
    {"EmptyComspecMeansBinSh",
     "$NOPROMPT\necho \"$0\" > shell\n",
     {"COMSPEC="},
     "echo \"$0\" > shell\r\n" + ClearedTwice,
     {{"shell", "/bin/sh\n"}},
     {}},
    {"UnrunnableComspecRunsNothing",
     "$NOPROMPT\ntouch one\n",
     {"COMSPEC=/nonexistent/shell"},
     "touch one\r\n" + ClearedTwice,
     {},
     {"one"}},
    // The runner ignores interrupts while a command runs; the command must not.
    {"CommandsGetTheUsualSignalHandling",
     "$NOPROMPT\ngrep SigIgn /proc/self/status > ignored\n",
     {},
     "grep SigIgn /proc/self/status > ignored\r\n" + ClearedTwice,
     {{"ignored", "SigIgn:\t0000000000000000\n"}},
     {}},
    {"PasswordShownAsReferenceExpandedByTheShell",
     "$NOPROMPT\nprintf %s \"$KESTRA_PASSWORD_1\" > pw\n",
     {"KESTRA_PASSWORD_1=s3cret"},
     "printf %s \"$KESTRA_PASSWORD_1\" > pw\r\n" + ClearedTwice,
     {{"pw", "s3cret"}},
     {}},
    {"ControlCharactersShownAsQuestionMarksButRun",
     "$NOPROMPT\ntouch 'a\x1b[2Jb' 'c\xc2\x9b"
     "1mdé'\n",
     {},
     "touch 'a?[2Jb' 'c?1mdé'\r\n" + ClearedTwice,
     {{"a\x1b[2Jb", ""},
      {"c\xc2\x9b"
       "1mdé",
       ""}},
     {}},
    {"LineWithNulIsShownButNotRun",
     "$NOPROMPT\ntouch one\0two\ntouch after\n"s,
     {},
     "touch one?two\r\n" + ClearedTwice + "touch after\r\n" + ClearedTwice,
     {{"after", ""}},
     {"one"}},
};

class VantorRunTest : public VantorTest, public ::testing::WithParamInterface<TRunCase> {};

TEST_P(VantorRunTest, ShowsRunsAndEnds) {
    const TRunCase& c = GetParam();
    TTerminalRun run(Setup(c.CommandFile, c.Environment));
    ASSERT_TRUE(run.Started());
    // The exit is awaited first, so that the output and the files are judged when the runner has
    // nothing more to add.
    EXPECT_TRUE(EndedWithZero(run.WaitForExit()));
    EXPECT_EQ(run.Output(), c.Output);
    for (const auto& [name, content] : c.Files) {
        EXPECT_TRUE(Exists(name)) << name;
        EXPECT_EQ(ReadFile(name), content) << name;
    }
    for (const std::string& name : c.Absent) {
        EXPECT_FALSE(Exists(name)) << name;
    }
}

// The row's name becomes part of the test's name, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(CommandFiles, VantorRunTest, ::testing::ValuesIn(RunCases),
                         [](const auto& info) { return info.param.Name; });

// Without a readable command file there is nothing to run: the runner ends so
// that Kestra, waiting for it, goes on.
struct TNoFileCase {
    std::string Name;
    std::optional<std::string> Variable; // relative to the scratch folder; none: unset
};

std::ostream& operator<<(std::ostream& out, const TNoFileCase& c) {
    return out << c.Name;
}

class VantorNoFileTest : public VantorTest, public ::testing::WithParamInterface<TNoFileCase> {};

TEST_P(VantorNoFileTest, EndsAtOnceWithZero) {
    const TNoFileCase& c = GetParam();
    // A runnable command file is written all the same. Should the runner find it by some way other
    // than the variable, "one" would appear and fail the test.
    TTerminalRunSetup setup = Setup("touch one\n");
    // Setup's own entry has to go first; otherwise the Unset case would still have it and the
    // others would carry the variable twice.
    std::erase_if(setup.Environment, [](const std::string& entry) {
        return entry.starts_with("KESTRA_COMMAND_FILE=");
    });
    if (c.Variable) {
        // An empty name is passed on as an empty value and not turned into a path, which keeps
        // "set but empty" apart from both "unset" and "a folder".
        const std::string value = c.Variable->empty() ? "" : PathOf(*c.Variable);
        setup.Environment.push_back("KESTRA_COMMAND_FILE=" + value);
    }
    TTerminalRun run(setup);
    ASSERT_TRUE(run.Started());
    EXPECT_TRUE(EndedWithZero(run.WaitForExit()));
    EXPECT_EQ(run.Output(), "");
    EXPECT_FALSE(Exists("one"));
}

INSTANTIATE_TEST_SUITE_P(Missing, VantorNoFileTest,
                         ::testing::Values(TNoFileCase{"Unset", std::nullopt},
                                           TNoFileCase{"Empty", ""},
                                           TNoFileCase{"NoSuchFile", "missing"},
                                           TNoFileCase{"ADirectory", "."}),
                         [](const auto& info) { return info.param.Name; });

TEST_F(VantorTest, WaitsForAKeyAfterEachCommand) {
    TTerminalRun run(Setup("touch one\ntouch two\n"));
    ASSERT_TRUE(run.Started());

    ASSERT_TRUE(run.WaitForText(Prompt));
    // A key is typed only when raw mode is on. Before that the terminal would echo it and hold it
    // back until a line end, which would spoil both the output and the timing.
    ASSERT_TRUE(run.WaitForRawMode());
    EXPECT_EQ(run.Output(), "touch one\r\n" + Prompt);
    EXPECT_TRUE(Exists("one"));
    // The second command must not have run yet, or the pause would come too late to hold anything
    // back.
    EXPECT_FALSE(Exists("two"));

    // A function key's escape sequence is one key press: its tail must not
    // answer the next pause.
    run.Type("\033[A");
    // The first prompt is still in the collected output, so the wait has to ask for a second one.
    ASSERT_TRUE(run.WaitForText(Prompt, 2));
    ASSERT_TRUE(run.WaitForRawMode());
    EXPECT_TRUE(Exists("two"));

    run.Type("x");
    EXPECT_TRUE(EndedWithZero(run.WaitForExit()));
    EXPECT_EQ(run.Output(),
              "touch one\r\n" + Prompt + ClearedTwice + "touch two\r\n" + Prompt + ClearedTwice);
    // Raw mode switches off line editing and echo; both must be on again once the runner has
    // ended.
    EXPECT_EQ(run.Terminal().c_lflag & (ICANON | ECHO), tcflag_t{ICANON | ECHO});
}

TEST_F(VantorTest, DirectiveMidFileStopsOnlyTheLaterPauses) {
    // The directive counts from where it stands: "one" still gets its prompt, while "two" and
    // "three" are followed by the clearing alone. The directive itself is not shown.
    TTerminalRun run(Setup("touch one\n$NOPROMPT\ntouch two\ntouch three\n"));
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.WaitForText(Prompt));
    ASSERT_TRUE(run.WaitForRawMode());
    run.Type("x");
    EXPECT_TRUE(EndedWithZero(run.WaitForExit()));
    EXPECT_EQ(run.Output(), "touch one\r\n" + Prompt + ClearedTwice + "touch two\r\n" +
                                ClearedTwice + "touch three\r\n" + ClearedTwice);
    EXPECT_TRUE(Exists("three"));
}

TEST_F(VantorTest, LowerCaseDirectiveIsAnOrdinaryCommand) {
    const std::string shell = InstallRecordingShell();
    // The recording shell shows the line exactly as it was handed over, whereas /bin/sh would
    // expand $noprompt as a variable.
    TTerminalRun run(Setup("$noprompt\n", {"COMSPEC=" + shell}));
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.WaitForText(Prompt));
    ASSERT_TRUE(run.WaitForRawMode());
    run.Type("x");
    EXPECT_TRUE(EndedWithZero(run.WaitForExit()));
    EXPECT_EQ(run.Output(), "$noprompt\r\n" + Prompt + ClearedTwice);
    EXPECT_EQ(ReadFile("args"), "-c\n$noprompt\n");
}

TEST_F(VantorTest, ComspecGetsDashCAndTheLineAsTwoArguments) {
    const std::string shell = InstallRecordingShell();
    // The last line is empty and still goes to the shell. The recording shell prints its empty
    // argument as a blank line, hence the second "-c" followed by an empty line in "args".
    TTerminalRun run(Setup("$NOPROMPT\ntouch 'one two' three\n\n", {"COMSPEC=" + shell}));
    ASSERT_TRUE(run.Started());
    EXPECT_TRUE(EndedWithZero(run.WaitForExit()));
    EXPECT_EQ(ReadFile("args"), "-c\ntouch 'one two' three\n-c\n\n");
    // The recording shell only notes its arguments, so no file may come from the command itself.
    EXPECT_FALSE(Exists("three"));
}

// With nobody at a terminal to press a key the prompt is still written, but
// the runner goes straight on; the screen is cleared only on a terminal.
struct TNoTerminalCase {
    std::string Name;
    // Picks whether standard output goes to a file as well; standard input is not a terminal in
    // either case.
    bool OutputToFile;
    std::string Output;
};

std::ostream& operator<<(std::ostream& out, const TNoTerminalCase& c) {
    return out << c.Name;
}

class VantorNoTerminalTest : public VantorTest,
                             public ::testing::WithParamInterface<TNoTerminalCase> {};

TEST_P(VantorNoTerminalTest, RunsThroughWithoutWaiting) {
    const TNoTerminalCase& c = GetParam();
    // There is no directive, so both commands reach a pause. Nothing is ever typed, and a runner
    // that waited for a key would not get to its exit.
    TTerminalRunSetup setup = Setup("touch one\ntouch two\n");
    setup.StdinIsTerminal = false;
    if (c.OutputToFile) {
        setup.StdoutFile = PathOf("output");
    }
    TTerminalRun run(setup);
    ASSERT_TRUE(run.Started());
    EXPECT_TRUE(EndedWithZero(run.WaitForExit()));
    EXPECT_EQ(c.OutputToFile ? ReadFile("output") : run.Output(), c.Output);
    EXPECT_TRUE(Exists("two"));
}

// With output still on the terminal the clearing follows each prompt and line ends have a carriage
// return. In the file there are neither escape sequences nor carriage returns.
INSTANTIATE_TEST_SUITE_P(
    Streams, VantorNoTerminalTest,
    ::testing::Values(TNoTerminalCase{"InputNotATerminal", false,
                                      "touch one\r\n" + Prompt + ClearedTwice + "touch two\r\n" +
                                          Prompt + ClearedTwice},
                      TNoTerminalCase{"InputAndOutputNotATerminal", true,
                                      "touch one\n\nHit any key to continue...\n"
                                      "touch two\n\nHit any key to continue...\n"}),
    [](const auto& info) { return info.param.Name; });

// A Ctrl-C or Ctrl-\ typed while a command runs reaches the runner too; the
// command waits for "go", so the signal surely lands while it runs.
class VantorInterruptTest : public VantorTest, public ::testing::WithParamInterface<int> {};

TEST_P(VantorInterruptTest, MeantForTheCommandLeavesTheRunnerGoing) {
    TTerminalRun run(
        Setup("$NOPROMPT\ntouch started; while [ ! -e go ]; do sleep 0.01; done\ntouch next\n"));
    ASSERT_TRUE(run.Started());
    // The order matters: "started" proves that the shell is inside its loop, the signal comes
    // next, and only then may "go" end the loop. With "go" written earlier the command could be
    // over before the signal arrives.
    ASSERT_TRUE(WaitForFile("started"));
    run.Signal(GetParam());
    WriteFile("go", "");
    EXPECT_TRUE(EndedWithZero(run.WaitForExit()));
    // Whether the signal ends the loop or "go" does, the runner must carry on with the following
    // line.
    EXPECT_TRUE(Exists("next"));
}

INSTANTIATE_TEST_SUITE_P(Signals, VantorInterruptTest, ::testing::Values(SIGINT, SIGQUIT),
                         [](const auto& info) { return info.param == SIGINT ? "Int" : "Quit"; });

TEST_F(VantorTest, TerminalRestoredWhenEndedDuringThePause) {
    TTerminalRun run(Setup("touch one\n"));
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.WaitForText(Prompt));
    // Without this wait the signal could arrive before the terminal was changed, and the check of
    // its restored flags would prove nothing.
    ASSERT_TRUE(run.WaitForRawMode());
    run.Signal(SIGTERM);
    const std::optional<int> status = run.WaitForExit();
    ASSERT_TRUE(status);
    // The runner must die of the signal itself and not turn it into an exit code, so whoever waits
    // for it sees the real cause.
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM);
    // Terminal settings outlive the process that changed them, so they have to be put back before
    // the runner dies.
    EXPECT_EQ(run.Terminal().c_lflag & (ICANON | ECHO), tcflag_t{ICANON | ECHO});
}

} // namespace
} // namespace kestra
