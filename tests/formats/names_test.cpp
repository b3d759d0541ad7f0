/*
 * Checks how a stored member name becomes shown text, and how a window over a file serves byte
 * ranges. The name tests are a table of stored and expected bytes, plus a sweep over the high half
 * of code page 437. The window tests share a fixture whose bytes follow a pattern, so a range read
 * from the wrong place is noticed.
 */
#include "formats/bytes.h"
#include "formats/headerwindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace kestra {
namespace {

struct TShownNameCase {
    const char* Label;
    // A std::string, not a char pointer, so that a name can hold a zero byte; the lineFeed row
    // passes its length of 5 for that.
    std::string Stored;
    std::string Shown;
};

void PrintTo(const TShownNameCase& c, std::ostream* out) {
    *out << c.Label;
}

class ShownArchiveNameTest : public ::testing::TestWithParam<TShownNameCase> {};

TEST_P(ShownArchiveNameTest, DecodesAndReplacesControls) {
    EXPECT_EQ(ShownArchiveName(GetParam().Stored), GetParam().Shown);
}

// Only a name that is valid UTF-8 throughout is kept as such. C0 AF, an overlong slash, therefore
// falls back to code page 437 and gives two characters, no path separator. Controls are replaced
// after decoding: C2 9B is one character, so it gives one ?.
INSTANTIATE_TEST_SUITE_P(
    Names, ShownArchiveNameTest,
    ::testing::Values(
        TShownNameCase{"ascii", "sub/readme.txt", "sub/readme.txt"},
        TShownNameCase{"utf8", "caf\xC3\xA9.txt", "caf\xC3\xA9.txt"},
        TShownNameCase{"utf8FourBytes", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        TShownNameCase{"cp437Accents", "\x82t\x82.txt", "\xC3\xA9t\xC3\xA9.txt"},
        TShownNameCase{"cp437BoxDrawing", "\xC9\xCD\xBB", "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97"},
        TShownNameCase{"cp437LastByte", "\xFF", "\xC2\xA0"},
        // One stray byte makes the whole name code page 437.
        TShownNameCase{"utf8ThenStrayByte", "caf\xC3\xA9\x82",
                       "caf\xE2\x94\x9C\xE2\x8C\x90\xC3\xA9"},
        TShownNameCase{"overlongSlash", "\xC0\xAF", "\xE2\x94\x94\xC2\xBB"},
        TShownNameCase{"overlongThreeBytes", "\xE0\x80\x80", "\xCE\xB1\xC3\x87\xC3\x87"},
        TShownNameCase{"surrogate", "\xED\xA0\x80", "\xCF\x86\xC3\xA1\xC3\x87"},
        TShownNameCase{"cutSequence", "\xE2\x82", "\xCE\x93\xC3\xA9"},
        TShownNameCase{"aboveUnicode", "\xF4\x90\x80\x80", "\xE2\x8C\xA0\xC3\x89\xC3\x87\xC3\x87"},
        TShownNameCase{"controls",
                       "bell\x07"
                       "esc\x1B[2J.txt",
                       "bell?esc?[2J.txt"},
        TShownNameCase{"lineFeed", std::string("a\nb\0c", 5), "a?b?c"},
        TShownNameCase{"c1ControlInUtf8",
                       "x\xC2\x9B"
                       "2J",
                       "x?2J"}),
    [](const auto& info) { return std::string(info.param.Label); });

TEST(Cp437Test, EveryHighByteBecomesOneCharacterOfTheCodePage) {
    // Each of the 128 high bytes decodes to a distinct character of two or
    // three UTF-8 bytes; a slip in the table shows as a duplicate.
    std::vector<std::string> seen;
    // An int, because an unsigned char would wrap from 0xFF to 0 and loop forever.
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const std::string decoded = Cp437ToUtf8(std::string(1, static_cast<char>(byte)));
        EXPECT_TRUE(IsUtf8(decoded)) << byte;
        EXPECT_TRUE(decoded.size() == 2 || decoded.size() == 3) << byte;
        EXPECT_EQ(std::count(seen.begin(), seen.end(), decoded), 0) << byte;
        seen.push_back(decoded);
    }
}

class HeaderWindowTest : public ::testing::Test {
protected:
    // More than two read-ahead blocks, each byte telling its own offset.
    HeaderWindowTest() : Bytes(200 * 1024), File(TArchiveFile::InMemory(Bytes)), Window(*File) {
        // File was made from Bytes while they were still zero, yet the tests expect it to serve
        // these values. So the vector is filled in place and must not be reallocated.
        for (std::size_t i = 0; i < Bytes.size(); ++i) {
            // The pattern repeats every 251 bytes, which does not divide 65536, so data from a
            // neighbouring block does not match.
            Bytes[i] = static_cast<std::byte>(i * 7 % 251);
        }
    }

    bool Holds(TBytes got, std::uint64_t offset) const {
        for (std::size_t i = 0; i < got.size(); ++i) {
            if (got[i] != Bytes[offset + i]) {
                return false;
            }
        }
        return true;
    }

    // Declaration order is construction order: File needs Bytes, and Window needs File.
    std::vector<std::byte> Bytes;
    std::unique_ptr<TArchiveFile> File;
    THeaderWindow Window;
};

TEST_F(HeaderWindowTest, ServesRangesAcrossBlocksAndBackwards) {
    // 65530 + 20 crosses 65536; 100 and 3 step back after later reads.
    const std::uint64_t offsets[] = {0, 65530, 65536 + 10, 100, 150 * 1024, 3};
    for (const std::uint64_t offset : offsets) {
        const auto got = Window.Bytes(offset, 20);
        ASSERT_TRUE(got) << offset;
        EXPECT_EQ(got->size(), 20u);
        EXPECT_TRUE(Holds(*got, offset)) << offset;
    }
}

TEST_F(HeaderWindowTest, RangeLargerThanABlockIsReadWhole) {
    const auto got = Window.Bytes(1000, 150 * 1024);
    ASSERT_TRUE(got);
    EXPECT_TRUE(Holds(*got, 1000));
}

TEST_F(HeaderWindowTest, RefusesRangesOutsideTheFile) {
    const std::uint64_t size = Bytes.size();
    EXPECT_TRUE(Window.Bytes(size - 4, 4));
    EXPECT_TRUE(Window.Bytes(size, 0));
    EXPECT_FALSE(Window.Bytes(size - 4, 5));
    EXPECT_FALSE(Window.Bytes(size + 1, 0));
    // 8 + huge wraps round to 7, so a plain check of the sum against the size would let it pass.
    const std::uint64_t huge = std::numeric_limits<std::uint64_t>::max();
    EXPECT_FALSE(Window.Bytes(8, huge));
    EXPECT_FALSE(Window.Bytes(huge, 8));
}

} // namespace
} // namespace kestra
