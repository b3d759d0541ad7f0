// A desktop entry's Exec value turned into the words that open one file.

#include "platform/association.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kestra {
namespace {

using TArgv = std::vector<std::string>;

// An Argv of nullopt stands for a value that yields no command at all.
struct TExecCase {
    const char* Exec;
    std::optional<TArgv> Argv;
};

TEST(ExecArguments, FieldCodesQuotingAndTheFileAtTheEnd) {
    const std::string file = "/t/a b.pdf";
    // The file's path holds a blank, so it must go in after the words are split: "--open=%u" has
    // to come out as the single word "--open=/t/a b.pdf". Where no code names the file, as in
    // plain "viewer", it becomes the last word. An unclosed quote gives no command.
    const TExecCase cases[] = {
        {"viewer %f", TArgv{"viewer", file}},
        {"viewer --open=%u --quiet", TArgv{"viewer", "--open=/t/a b.pdf", "--quiet"}},
        {"viewer", TArgv{"viewer", file}},
        {"\"/opt/my viewer/run\"  %F", TArgv{"/opt/my viewer/run", file}},
        {"viewer \"say \\\"hi\\\" for \\$5\" %U", TArgv{"viewer", "say \"hi\" for $5", file}},
        {"viewer %i %c %k 100%% %f", TArgv{"viewer", "Viewer", "/apps/v.desktop", "100%", file}},
        {"viewer \"\" %f", TArgv{"viewer", "", file}},
        {"viewer \"unclosed %f", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Exec);
        EXPECT_EQ(ExecArguments(c.Exec, file, "Viewer", "/apps/v.desktop"), c.Argv);
    }
}

} // namespace
} // namespace kestra
