/*
 * Checks the two functions that turn a row of flags into a string and back. A table of stored
 * values covers reading, including strings that are shorter or longer than the row, and a round
 * trip covers writing.
 */
#include "drivers/optionstring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <span>
#include <vector>

namespace kestra {
namespace {

struct TOptionStringCase {
    const char* Label;
    std::string Stored;
    std::vector<bool> Expected;
};

void PrintTo(const TOptionStringCase& c, std::ostream* out) {
    *out << c.Label;
}

class ReadOptionStringTest : public ::testing::TestWithParam<TOptionStringCase> {};

TEST_P(ReadOptionStringTest, SetsEachFlagFromItsCharacter) {
    const auto& expected = GetParam().Expected;
    // Start from the opposite of what is expected, so that a flag left alone
    // shows.
    bool flags[8];
    // The array has room for eight flags, so a case must not expect more. A plain array is needed
    // because a vector of bool has no bool elements that a span could view.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        flags[i] = !expected[i];
    }
    ReadOptionString(GetParam().Stored, std::span<bool>(flags, expected.size()));
    EXPECT_EQ(std::vector<bool>(flags, flags + expected.size()), expected);
}

// Only the character 1 switches a flag on. Flags beyond the end of the string are switched off, so
// "1" read into three flags gives on, off, off, and characters beyond the last flag are ignored.
INSTANTIATE_TEST_SUITE_P(
    Values, ReadOptionStringTest,
    ::testing::Values(TOptionStringCase{"shortValue", "1", {true, false, false}},
                      TOptionStringCase{"otherCharacterIsOff", "1x1", {true, false, true}},
                      TOptionStringCase{"extraCharactersIgnored", "1101", {true, true, false}},
                      TOptionStringCase{"empty", "", {false, false, false}},
                      TOptionStringCase{"allOn", "11111", {true, true, true, true, true}},
                      TOptionStringCase{"blankIsOff", " 1", {false, true}}),
    [](const auto& info) { return std::string(info.param.Label); });

TEST(OptionStringTest, WritesOneCharacterPerFlagAndReadsBackTheSame) {
    const bool flags[] = {true, false, false, true, true};
    const std::string stored = OptionString(flags);
    EXPECT_EQ(stored, "10011");

    // All flags start off, so the three that are on after reading must come from the string.
    bool read[5] = {};
    ReadOptionString(stored, read);
    EXPECT_TRUE(std::equal(std::begin(flags), std::end(flags), std::begin(read)));
}

} // namespace
} // namespace kestra
