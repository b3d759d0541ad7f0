// The hand-off between Kestra and its runner, and the runner without Kestra.

#include "platform/process.h"
#include "platform/sessionchannel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kestra {
namespace {

using namespace std::string_literals;

TEST(HandOffTest, ComesBackWholeWhateverTheValuesHold) {
    // The values hold a line feed, quotes, a second equals sign and nothing at all, so the
    // encoding cannot rely on any of these as a separator.
    const THandOff handOff{"/a folder/with\nline",
                           {"KESTRA_COMMAND_FILE=/run/k/~qorcmd~.tmp", "PATH=/p/tools:/usr/bin",
                            "KESTRA_PASSWORD_1=p a$$\n=\"w'rd", "EMPTY="}};
    const std::optional<THandOff> back = DecodeHandOff(EncodeHandOff(handOff));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Folder, handOff.Folder);
    EXPECT_EQ(back->Environment, handOff.Environment);
}

TEST(HandOffTest, AnythingButAWholeHandOffIsRefused) {
    // The s suffix keeps the embedded NULs. Refused in turn are no bytes at all, a folder without
    // its closing NUL, an entry without its closing NUL, an entry without an equals sign and an
    // entry with an empty name.
    for (const std::string& bytes :
         {""s, "/folder"s, "/folder\0NAME=value"s, "/folder\0novalue\0"s, "/folder\0=value\0"s}) {
        EXPECT_FALSE(DecodeHandOff(bytes)) << bytes;
    }
    // A lone NUL is whole: an empty folder name followed by no entries.
    EXPECT_TRUE(DecodeHandOff("\0"s));
}

TEST(HandOffTest, TheRunnerWithoutKestraRunsNothingAndSaysSo) {
    const TRunOutcome run =
        RunAndWait({VANTOR_PATH, std::string(SessionOption), "/nowhere/session"},
                   {.Input = "",
                    .CaptureOutput = true,
                    .ErrorsToOutput = true,
                    .TimeLimit = std::chrono::seconds(10)});
    // The runner must report the failure through its exit status and also name the session path it
    // was given.
    EXPECT_EQ(run.ExitStatus, 1);
    EXPECT_NE(run.Output.find("/nowhere/session"), std::string::npos) << run.Output;
}

} // namespace
} // namespace kestra
