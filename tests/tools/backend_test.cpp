#include "tools/common/backend.h"

#include "platform/files.h"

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

// A program that is there but cannot start in the folder asked for ends
// the front-end as a shell would end it, after saying why.
TEST(BackendTest, AProgramThatCannotStartIsSaidWhy) {
    TRunOptions options;
    options.Folder = "/kestra-no-such-folder";
    ::testing::internal::CaptureStderr();
    const TRunResult run = RunBackend(Tool, {"true", "coreutils"}, {}, options);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(run.Started);
    EXPECT_EQ(run.Status, 126);
    EXPECT_EQ(said, "testtool: cannot start " + FindProgram("true").value_or("") +
                        ": /kestra-no-such-folder: No such file or directory\n");
}

} // namespace
} // namespace kestra
