#include "platform/process.h"

#include "platform/files.h"
#include "support/tempfolder.h"

#include <chrono>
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

class StartDetachedFailure : public testing::TestWithParam<TFailureCase> {};

TEST_P(StartDetachedFailure, SaysWhy) {
    TTempFolder folder;
    const TFailureCase& c = GetParam();
    const std::string workFolder = c.MissingWorkFolder ? folder.File("missing") : folder.Path;
    std::string errorText;
    EXPECT_FALSE(StartDetached(c.Argv, workFolder, &errorText));
    const std::string expected = (c.MissingWorkFolder ? workFolder + ": " : "") + c.Reason;
    EXPECT_EQ(errorText, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartDetachedFailure,
    testing::Values(TFailureCase{"MissingProgram",
                                 {"kestra-no-such-program"},
                                 false,
                                 "No such file or directory"},
                    TFailureCase{"NotExecutable", {"/dev/null"}, false, "Permission denied"},
                    TFailureCase{"MissingWorkFolder", {"true"}, true, "No such file or directory"},
                    TFailureCase{"NoProgram", {}, false, "No such file or directory"}),
    [](const testing::TestParamInfo<TFailureCase>& info) { return info.param.Name; });

} // namespace
} // namespace kestra
