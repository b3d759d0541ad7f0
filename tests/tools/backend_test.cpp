#include "tools/common/backend.h"

#include <gtest/gtest.h>

namespace kestra {
namespace {

constexpr TTool Tool("testtool");
constexpr TBackend Shell{"sh", "dash"};

struct TStatusCase {
    const char* Script;
    int Status;
};

std::ostream& operator<<(std::ostream& out, const TStatusCase& c) {
    return out << c.Script;
}

class BackendStatusTest : public ::testing::TestWithParam<TStatusCase> {};

// The front-end ends with what its backend ended with; a signal counts as a
// shell would count it.
TEST_P(BackendStatusTest, StatusIsTheBackends) {
    const TRunResult run = RunBackend(Tool, Shell, {"-c", GetParam().Script});
    EXPECT_TRUE(run.Started);
    EXPECT_EQ(run.Status, GetParam().Status);
}

INSTANTIATE_TEST_SUITE_P(Endings, BackendStatusTest,
                         ::testing::Values(TStatusCase{"exit 0", 0}, TStatusCase{"exit 3", 3},
                                           TStatusCase{"exit 12", 12},
                                           TStatusCase{"kill -9 $$", 128 + 9},
                                           TStatusCase{"kill -PIPE $$", 128 + 13}));

TEST(BackendTest, MissingProgramIsNamedWithItsPackage) {
    ::testing::internal::CaptureStderr();
    const TRunResult run = RunBackend(Tool, {"kestra-no-such-program", "kestra-package"}, {"-x"});
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(run.Started);
    EXPECT_EQ(run.Status, ExitNotStarted);
    EXPECT_EQ(said, "testtool: kestra-no-such-program is not installed; install the Debian "
                    "package \"kestra-package\".\n");
}

// Words reach the program as they are: no shell sees them.
TEST(BackendTest, ArgumentsAreNotInterpreted) {
    TRunOptions options;
    options.CaptureOutput = true;
    const std::string word = "a b;$HOME*'\"`x`\n-d";
    const TRunResult run = RunBackend(Tool, {"printf", "coreutils"}, {"%s", word}, options);
    EXPECT_EQ(run.Output, word);
}

// Input larger than a pipe holds goes in while the output comes out.
TEST(BackendTest, LargeInputAndOutputDoNotBlockEachOther) {
    std::string input;
    for (int i = 0; input.size() < 1'000'000; ++i) {
        input += std::to_string(i) + "\n";
    }
    TRunOptions options;
    options.Input = input;
    options.CaptureOutput = true;
    const TRunResult run = RunBackend(Tool, {"cat", "coreutils"}, {}, options);
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Output, input);
}

TEST(BackendTest, BackendThatIgnoresItsInputEndsNormally) {
    TRunOptions options;
    options.Input = std::string(1'000'000, 'x');
    const TRunResult run = RunBackend(Tool, Shell, {"-c", "exit 4"}, options);
    EXPECT_EQ(run.Status, 4);
}

TEST(BackendTest, KeptErrorsAreAlsoShown) {
    TRunOptions options;
    options.KeepErrors = true;
    ::testing::internal::CaptureStderr();
    const TRunResult run = RunBackend(Tool, Shell, {"-c", "echo warning >&2; exit 1"}, options);
    const std::string shown = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(run.Errors, "warning\n");
    EXPECT_EQ(shown, "warning\n");
    EXPECT_EQ(run.Status, 1);
}

// The program runs in the folder it is given, with the variables it is
// given on top of the front-end's own.
TEST(BackendTest, RunsInItsFolderWithItsVariables) {
    TRunOptions options;
    options.CaptureOutput = true;
    options.Folder = "/";
    options.Environment = {"KESTRA_TEST_A=a b", "HOME=/nowhere"};
    const TRunResult run = RunBackend(
        Tool, Shell, {"-c", "pwd; echo \"$KESTRA_TEST_A|$HOME|${PATH:+path}\""}, options);
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Output, "/\na b|/nowhere|path\n");
}

} // namespace
} // namespace kestra
