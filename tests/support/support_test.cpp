// The shared helpers where a fault would hide others' faults: a program run
// that hangs or loses output, a temporary folder that outlives its test.

#include "support/files.h"
#include "support/process.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/stat.h>

namespace kestra::test {
namespace {

// One command for RunProgram with the status and the exact output expected of it; Label becomes
// the last part of the test's name.
struct TRunCase {
    const char* Label;
    std::vector<std::string> Argv;
    int Status;
    std::string Output;
};

// GoogleTest finds this by argument-dependent lookup and shows the label where it prints a
// parameter.
void PrintTo(const TRunCase& c, std::ostream* out) {
    *out << c.Label;
}

class RunProgramTest : public ::testing::TestWithParam<TRunCase> {};

TEST_P(RunProgramTest, GivesStatusAndOutput) {
    const TRunCase& c = GetParam();
    // The short limit keeps the hanging case to about two seconds; the other commands end by
    // themselves.
    const TProgramRun run = RunProgram(c.Argv, {}, 2s);
    EXPECT_EQ(run.Status, c.Status);
    EXPECT_EQ(run.Output, c.Output);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunProgramTest,
    ::testing::Values(
        TRunCase{
            "OutputAndErrorsTogether", {"sh", "-c", "echo out; echo err >&2"}, 0, "out\nerr\n"},
        TRunCase{"ExitStatus", {"sh", "-c", "exit 3"}, 3, ""},
        TRunCase{"NoInput", {"sh", "-c", "cat; echo end"}, 0, "end\n"},
        TRunCase{"NoTerminal", {"sh", "-c", "cat /dev/tty 2>/dev/null || echo none"}, 0, "none\n"},
        TRunCase{"KilledBySignal", {"sh", "-c", "kill -TERM $$"}, -1, ""},
        TRunCase{"HangsAndIsKilled", {"sh", "-c", "echo begun; exec sleep 60"}, -1, "begun\n"},
        TRunCase{"Missing", {"kestra-no-such-program"}, -1, ""}),
    [](const auto& info) { return std::string(info.param.Label); });

TEST(RunProgram, RunsInTheFolderGiven) {
    TTempFolder folder;
    // pwd -P prints the path with symbolic links resolved, so the expected path is resolved as
    // well, in case the temporary folder is reached through a link.
    const std::string canonical = std::filesystem::canonical(folder.Path).string();
    EXPECT_EQ(RunProgram({"pwd", "-P"}, folder.Path).Output, canonical + "\n");
}

TEST(RunProgram, KillsWhatTheProgramStartedWhenItHangs) {
    // The shell prints the pid of its background sleep and waits for it, so the time limit strikes
    // while both are running.
    const TProgramRun run = RunProgram({"sh", "-c", "sleep 60 & echo $!; wait"}, {}, 200ms);
    EXPECT_EQ(run.Status, -1);
    // stoi stops at the newline after the number.
    const pid_t sleeper = std::stoi(run.Output);
    // Signal 0 sends nothing and only asks whether the pid exists. A killed process keeps its pid
    // until it is reaped, hence the polling. Ten seconds is well short of the sleep's 60, so its
    // natural end cannot pass for a kill.
    EXPECT_TRUE(WaitUntil([sleeper] { return ::kill(sleeper, 0) != 0; }, 10s)) << sleeper;
}

TEST(TempFolder, GoesWithFoldersThatRefuseEntry) {
    std::string path;
    {
        TTempFolder folder;
        path = folder.Path;
        std::filesystem::create_directories(folder.File("closed/inner"));
        ASSERT_TRUE(WriteFile(folder.File("closed/inner/file"), "x"));
        // The inner folder is closed first: once the outer one refuses entry, an ordinary user
        // could no longer reach it by path.
        ASSERT_EQ(::chmod(folder.File("closed/inner").c_str(), 0), 0);
        ASSERT_EQ(::chmod(folder.File("closed").c_str(), 0), 0);
    }
    // The scope above has ended, so the destructor has already had to open both folders and remove
    // them.
    EXPECT_FALSE(Exists(path));
}

} // namespace
} // namespace kestra::test
