#include "platform/process.h"

#include "platform/files.h"
#include "support/tempfolder.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kestra {
namespace {

using test::TTempFolder;

// The started program runs on its own; its traces are awaited for a while.
std::optional<std::string> AwaitFile(const std::string& path) {
    for (int tries = 0; tries < 1000; ++tries) {
        if (auto content = ReadWholeFile(path); content && !content->empty()) {
            return content;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

TEST(StartDetachedProgram, RunsInTheWorkFolder) {
    TTempFolder folder;
    std::string errorText;
    ASSERT_TRUE(StartDetached({"sh", "-c", "echo made > 'out file'"}, folder.Path, &errorText))
        << errorText;
    EXPECT_EQ(AwaitFile(folder.File("out file")), "made\n");
}

TEST(StartDetachedProgram, LeavesNeitherChildNorSession) {
    TTempFolder folder;
    ASSERT_TRUE(StartDetached({"sh", "-c", "cat /proc/$$/stat > stat"}, folder.Path));
    // No child of ours is left to reap: the first child was waited for and
    // the program itself belongs to init.
    int status = 0;
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);

    const auto stat = AwaitFile(folder.File("stat"));
    ASSERT_TRUE(stat);
    // After the name in parentheses: state, parent, process group, session.
    std::istringstream fields(stat->substr(stat->rfind(')') + 1));
    std::string state;
    pid_t parent = 0, group = 0, session = 0;
    fields >> state >> parent >> group >> session;
    EXPECT_NE(parent, getpid());
    EXPECT_NE(session, getsid(0));
}

struct TFailureCase {
    const char* Name;
    std::vector<std::string> Argv;
    bool MissingWorkFolder;
    const char* Reason;
};

class StartFailure : public testing::TestWithParam<TFailureCase> {};

// Started detached or awaited, a program that cannot start is said why.
TEST_P(StartFailure, SaysWhy) {
    TTempFolder folder;
    const TFailureCase& c = GetParam();
    const std::string workFolder = c.MissingWorkFolder ? folder.File("missing") : folder.Path;
    const std::string expected = (c.MissingWorkFolder ? workFolder + ": " : "") + c.Reason;
    std::string errorText;
    EXPECT_FALSE(StartDetached(c.Argv, workFolder, &errorText));
    EXPECT_EQ(errorText, expected);
    const TRunOutcome run = RunAndWait(c.Argv, {.Folder = workFolder});
    EXPECT_FALSE(run.Started);
    EXPECT_EQ(run.ErrorText, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartFailure,
    testing::Values(TFailureCase{"MissingProgram",
                                 {"kestra-no-such-program"},
                                 false,
                                 "No such file or directory"},
                    TFailureCase{"NotExecutable", {"/dev/null"}, false, "Permission denied"},
                    TFailureCase{"MissingWorkFolder", {"true"}, true, "No such file or directory"},
                    TFailureCase{"NoProgram", {}, false, "No such file or directory"}),
    [](const testing::TestParamInfo<TFailureCase>& info) { return info.param.Name; });

// --- Running and waiting ----------------------------------------------------

constexpr const char* Shell = "sh";

struct TEndingCase {
    const char* Script;
    int ExitStatus;
    int Signal;
};

std::ostream& operator<<(std::ostream& out, const TEndingCase& c) {
    return out << c.Script;
}

class RunAndWaitEnding : public testing::TestWithParam<TEndingCase> {};

TEST_P(RunAndWaitEnding, TellsExitStatusFromSignal) {
    const TRunOutcome run = RunAndWait({Shell, "-c", GetParam().Script});
    EXPECT_TRUE(run.Started) << run.ErrorText;
    EXPECT_EQ(run.ExitStatus, GetParam().ExitStatus);
    EXPECT_EQ(run.Signal, GetParam().Signal);
}

INSTANTIATE_TEST_SUITE_P(Endings, RunAndWaitEnding,
                         testing::Values(TEndingCase{"exit 0", 0, 0}, TEndingCase{"exit 3", 3, 0},
                                         TEndingCase{"exit 255", 255, 0},
                                         TEndingCase{"kill -9 $$", 0, 9},
                                         TEndingCase{"kill -PIPE $$", 0, SIGPIPE}));

// Words reach the program as they are: no shell sees them.
TEST(RunAndWaitProgram, ArgumentsAreNotInterpreted) {
    const std::string word = "a b;$HOME*'\"`x`\n-d";
    const TRunOutcome run = RunAndWait({"printf", "%s", word}, {.CaptureOutput = true});
    EXPECT_EQ(run.Output, word);
}

// The program runs in the folder it is given, with the variables it is
// given on top of the caller's own.
TEST(RunAndWaitProgram, RunsInItsFolderWithItsVariables) {
    TTempFolder folder;
    const TRunOutcome run =
        RunAndWait({Shell, "-c", "pwd; echo \"$KESTRA_TEST_A|$HOME|${PATH:+path}\""},
                   {.CaptureOutput = true,
                    .Folder = folder.Path,
                    .Environment = {"KESTRA_TEST_A=a b", "HOME=/nowhere"}});
    EXPECT_EQ(run.ExitStatus, 0);
    EXPECT_EQ(run.Output, folder.Path + "\na b|/nowhere|path\n");
}

// Input larger than a pipe holds goes in while the output comes out.
TEST(RunAndWaitProgram, LargeInputAndOutputDoNotBlockEachOther) {
    std::string input;
    for (int i = 0; input.size() < 1'000'000; ++i) {
        input += std::to_string(i) + "\n";
    }
    const TRunOutcome run = RunAndWait({"cat"}, {.Input = input, .CaptureOutput = true});
    EXPECT_EQ(run.ExitStatus, 0);
    EXPECT_TRUE(run.Output == input);
}

TEST(RunAndWaitProgram, AProgramThatIgnoresItsInputEndsNormally) {
    const TRunOutcome run =
        RunAndWait({Shell, "-c", "exit 4"}, {.Input = std::string(1'000'000, 'x')});
    EXPECT_EQ(run.ExitStatus, 4);
}

TEST(RunAndWaitProgram, KeptErrorsAreAlsoShown) {
    testing::internal::CaptureStderr();
    const TRunOutcome run = RunAndWait({Shell, "-c", "echo warning >&2; echo out; exit 1"},
                                       {.CaptureOutput = true, .KeepErrors = true});
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_EQ(run.Output, "out\n");
    EXPECT_EQ(run.Errors, "warning\n");
    EXPECT_EQ(shown, "warning\n");
}

bool Ignored(int signal) {
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    return current.sa_handler == SIG_IGN;
}

// A Ctrl-C on the terminal reaches the caller too (here sent to it by the
// program): the caller must live on while the program gets the signals as
// the caller had them, and the caller has them back afterwards.
TEST(RunAndWaitProgram, InterruptsAreLeftToTheProgram) {
    const TRunOutcome run = RunAndWait(
        {Shell, "-c", "kill -INT $PPID; kill -QUIT $PPID; grep SigIgn /proc/self/status"},
        {.CaptureOutput = true, .LeaveInterruptsToProgram = true});
    EXPECT_EQ(run.ExitStatus, 0);
    EXPECT_EQ(run.Output, "SigIgn:\t0000000000000000\n");
    EXPECT_FALSE(Ignored(SIGINT));
    EXPECT_FALSE(Ignored(SIGQUIT));
    EXPECT_FALSE(Ignored(SIGPIPE));
}

} // namespace
} // namespace kestra
