/*
 * Runs ParseCommandLine over a table of argument lists and compares the action, the paths and the
 * flag for arguments Qt may take. The program's own name is not among the arguments.
 */
#include "app/commandline.h"

#include <gtest/gtest.h>

namespace kestra {
namespace {

struct TParseCase {
    std::vector<std::string> Arguments;
    TCommandAction Action;
    std::vector<std::string> Paths;
    bool QtMayTake = false;
};

// GoogleTest calls this to show a failing case; the brackets keep the bounds of arguments with
// spaces visible.
void PrintTo(const TParseCase& c, std::ostream* out) {
    for (const std::string& argument : c.Arguments) {
        *out << '[' << argument << ']';
    }
}

class ParseCommandLineTest : public testing::TestWithParam<TParseCase> {};

TEST_P(ParseCommandLineTest, TakesTheActionAndPaths) {
    const TCommandLine line = ParseCommandLine(GetParam().Arguments);
    EXPECT_EQ(line.Action, GetParam().Action);
    EXPECT_EQ(line.Paths, GetParam().Paths);
    // An error text must be present exactly when the action is Error.
    EXPECT_EQ(line.Error.empty(), line.Action != TCommandAction::Error);
    EXPECT_EQ(line.QtMayTake, GetParam().QtMayTake);
}

using A = TCommandAction;
// After a double dash, words with a leading dash are paths. An unknown option is left open to Qt,
// whereas --list with a wrong number of archives is an error of Kestra's own.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseCommandLineTest,
    testing::Values(TParseCase{{}, A::Open, {}}, TParseCase{{"a"}, A::Open, {"a"}},
                    TParseCase{{"a", "b.zip"}, A::Open, {"a", "b.zip"}},
                    TParseCase{{"a", "b", "c"}, A::Open, {"a", "b", "c"}},
                    TParseCase{{"--", "-x", "-"}, A::Open, {"-x", "-"}},
                    TParseCase{{"a", "--help"}, A::Error, {}, true},
                    TParseCase{{"-z"}, A::Error, {}, true}, TParseCase{{"--help"}, A::Help, {}},
                    TParseCase{{"-h"}, A::Help, {}}, TParseCase{{"--version"}, A::Version, {}},
                    TParseCase{{"--list", "x.arj"}, A::List, {"x.arj"}},
                    TParseCase{{"--list"}, A::Error, {}},
                    TParseCase{{"--list", "a", "b"}, A::Error, {}}));

} // namespace
} // namespace kestra
