/*
 * Checks the encoder and decoder for uuencoded and xxencoded text, and the rules for naming their
 * files. Most tests encode data, join the sections into one text and decode it again, either
 * untouched or with sections reversed, damaged, missing or cut. Where the exact layout matters,
 * the text is compared with one written out in full. The file name tests touch no disk: they pass
 * names in and compare the names or numbers that come out.
 */
#include "tools/uu/uucodec.h"
#include "tools/uu/uufiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <optional>
#include <random>
#include <tuple>
#include <utility>

namespace kestra {

// Found by the test names' printer next to the type.
void PrintTo(TUuAlphabet alphabet, std::ostream* out) {
    // The enumerator's value is the index, so these have to stay in the order of the enumeration.
    constexpr const char* names[] = {"UU", "XX", "UU with table"};
    *out << names[static_cast<int>(alphabet)];
}

namespace {

using TNames = std::vector<std::string>;

// The size is the seed, so each size gives the same bytes on every run and a failure can be
// repeated. The bytes take any value, zero included.
std::string BinaryData(std::size_t size) {
    std::mt19937 random(static_cast<unsigned>(size));
    std::string data(size, '\0');
    for (char& byte : data) {
        byte = static_cast<char>(random() & 0xFF);
    }
    return data;
}

std::string Joined(const std::vector<std::string>& sections) {
    return std::accumulate(sections.begin(), sections.end(), std::string());
}

// The sizes that fill no line, one byte, just under, at and over one line
// of 45 bytes, and many lines.
const std::size_t DataSizes[] = {0, 1, 44, 45, 46, 1000};

using TCodecCase = std::tuple<TUuAlphabet, bool, bool, std::size_t, std::size_t>;

class UuRoundTripTest : public ::testing::TestWithParam<TCodecCase> {
protected:
    // The tuple's elements stand in the order of the fields of TUuEncodeOptions, and two pairs of
    // them share a type: swapping them would still compile but test something else.
    TUuEncodeOptions Options() const {
        const auto [alphabet, lineChecksums, sectionChecksums, sectionLines, padding] = GetParam();
        return {alphabet, lineChecksums, sectionChecksums, sectionLines, padding};
    }
};

TEST_P(UuRoundTripTest, DecodesWhatItEncoded) {
    for (std::size_t size : DataSizes) {
        const std::string data = BinaryData(size);
        // The blanks at both ends and inside the name have to come through the begin line
        // unchanged.
        const std::vector<std::string> sections = UuEncode(data, " d a.t ", 0640, Options());
        // Rounds up to whole lines of 45 bytes: 45 bytes give 89 / 45 = 1, 46 give 90 / 45 = 2,
        // and none give 0.
        const std::size_t lines = (size + 44) / 45;
        const std::size_t perSection = Options().SectionLines;
        // No limit puts everything into one section, and so does empty data under any limit. With
        // 7 lines a section, 1000 bytes make 23 lines and (23 + 6) / 7 = 4 sections.
        EXPECT_EQ(
            sections.size(),
            perSection == 0 ? 1 : std::max<std::size_t>(1, (lines + perSection - 1) / perSection));

        const TUuDecodeResult result = UuDecode(Joined(sections));
        ASSERT_TRUE(result.File) << size << ": "
                                 << (result.Problems.empty() ? "" : result.Problems[0].Text);
        EXPECT_EQ(result.File->Data, data) << size;
        EXPECT_EQ(result.File->Name, " d a.t ");
        EXPECT_EQ(result.File->Mode, 0640u);
    }
}

// Sections gathered in any order are joined in theirs.
TEST_P(UuRoundTripTest, JoinsSectionsGivenOutOfOrder) {
    const std::string data = BinaryData(1000);
    std::vector<std::string> sections = UuEncode(data, "x", 0644, Options());
    // Now the section with the begin line comes last and the one with the end line first. The
    // cases without a line limit have a single section, for which this changes nothing.
    std::reverse(sections.begin(), sections.end());
    const TUuDecodeResult result = UuDecode(Joined(sections));
    ASSERT_TRUE(result.File);
    EXPECT_EQ(result.File->Data, data);
}

INSTANTIATE_TEST_SUITE_P(
    Options, UuRoundTripTest,
    ::testing::Combine(::testing::Values(TUuAlphabet::Uu, TUuAlphabet::Xx, TUuAlphabet::UuTable),
                       ::testing::Bool(), ::testing::Bool(), ::testing::Values(0u, 1u, 7u),
                       ::testing::Values(0u, 3u)));

TEST(UuEncodeTest, WritesTheAnnouncedLayout) {
    TUuEncodeOptions options;
    options.Alphabet = TUuAlphabet::UuTable;
    options.PaddingLines = 2;
    const std::vector<std::string> sections = UuEncode("abc", "x.bin", 0644, options);
    ASSERT_EQ(sections.size(), 1u);
    // The bytes of "abc" split into 24, 22, 9 and 35, which the table writes as "86)C" after "#"
    // for a length of 3. The section's sum covers the 8 bytes of the two encoded lines with their
    // line feeds, not the begin or end line; the last sum is that of the 3 bytes of data.
    EXPECT_EQ(sections[0], "section 1 of 1 of file x.bin\n"
                           "\n"
                           "\n"
                           "table\n"
                           "`!\"#$%&'()*+,-./0123456789:;<=>?\n"
                           "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_\n"
                           "begin 644 x.bin\n"
                           "#86)C\n"
                           "`\n"
                           "end\n"
                           "sum -r/size 17994/8 section\n"
                           "sum -r/size 16556/3 entire input file\n");
}

// The begin line carries the name to the line feed, less a carriage return
// before it: a name the encoder takes must come back whole.
TEST(UuEncodeTest, EncodableNamesComeBackWhole) {
    // The flag says whether the encoder takes the name. A carriage return inside a name survives,
    // as only one right before the line feed is dropped.
    const std::pair<const char*, bool> names[] = {
        {"a b.bin", true},          {"blank at the end ", true}, {"cr\rinside", true},
        {"cr at the end\r", false}, {"lf\ninside", false},       {"lf at the end\n", false},
    };
    for (const auto& [name, encodable] : names) {
        ASSERT_EQ(IsEncodableName(name), encodable) << name;
        if (encodable) {
            const TUuDecodeResult result = UuDecode(Joined(UuEncode("data", name, 0644, {})));
            ASSERT_TRUE(result.File) << name;
            EXPECT_EQ(result.File->Name, name);
        }
    }
}

TEST(UuEncodeTest, XxAndLineChecksums) {
    TUuEncodeOptions options;
    options.Alphabet = TUuAlphabet::Xx;
    options.LineChecksums = true;
    options.SectionChecksums = false;
    // In this alphabet "1" stands for 3 and "MK7X" for 24, 22, 9 and 35. The "a" after them is the
    // line's checksum: 97 + 98 + 99 = 294, which leaves 38 modulo 64. The closing "+" line of
    // length 0 carries none.
    EXPECT_EQ(UuEncode("abc", "x", 0600, options)[0],
              "section 1 of 1 of file x\nbegin 600 x\n1MK7Xa\n+\nend\n");
}

// sharutils' uuencode, old encoders with a blank for 0, and CR LF lines.
TEST(UuDecodeTest, ReadsOtherEncoders) {
    // Neither text has section lines or sums, so the decoder has to accept a file without them.
    for (const char* text :
         {"begin 644 x\n#86)C\n`\nend\n", "hello\r\nbegin 644 x\r\n#86)C\r\n \r\nend\r\n"}) {
        const TUuDecodeResult result = UuDecode(text);
        ASSERT_TRUE(result.File) << text;
        EXPECT_EQ(result.File->Data, "abc");
    }
}

// One character of an encoded line of the given section, changed so that
// the line's byte sum changes by one: the fourth character of a group
// carries the low six bits of the group's third byte.
std::string Damaged(std::vector<std::string> sections, std::size_t section, TUuAlphabet alphabet) {
    const std::string characters =
        alphabet == TUuAlphabet::Xx
            ? "+-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
            : "`!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_";
    std::string& text = sections[section - 1];
    // Finds the first full line by its length character: 45 is written "M" in one alphabet and "h"
    // in the other. The section therefore has to hold a line of 45 bytes.
    const std::size_t line = text.find(alphabet == TUuAlphabet::Xx ? "\nh" : "\nM");
    // From the line feed, one step leads to the length character and the next four to the first
    // group, so 5 is the fourth character of that group.
    char& c = text[line + 5];
    // Flipping the lowest bit of the index keeps the character in the alphabet and moves its value
    // by one: "C", 35, becomes "B", 34.
    c = characters[characters.find(c) ^ 1];
    return Joined(sections);
}

using TDamageCase = std::tuple<TUuAlphabet, bool, bool>;

class UuDamageTest : public ::testing::TestWithParam<TDamageCase> {};

TEST_P(UuDamageTest, NamesTheDamagedSectionAndGivesNoFile) {
    const auto [alphabet, lineChecksums, sectionChecksums] = GetParam();
    // Five lines a section cut the 23 lines of 1000 bytes into 5 sections, so that section 2 has
    // full lines to damage.
    TUuEncodeOptions options{alphabet, lineChecksums, sectionChecksums, 5, 0};
    const std::vector<std::string> sections = UuEncode(BinaryData(1000), "x", 0644, options);
    ASSERT_EQ(sections.size(), 5u);
    const TUuDecodeResult result = UuDecode(Damaged(sections, 2, alphabet));
    EXPECT_FALSE(result.File);
    // The damage is reported once, even in the case where the line's checksum and the section's
    // sum both disagree.
    ASSERT_EQ(result.Problems.size(), 1u);
    EXPECT_EQ(result.Problems[0].Section, 2);
    EXPECT_TRUE(result.Problems[0].Text.starts_with("section 2 of 5 is damaged"))
        << result.Problems[0].Text;
}

// For Uu and Xx each kind of checksum is on alone, which shows that either finds the damage
// without the other.
INSTANTIATE_TEST_SUITE_P(Checksums, UuDamageTest,
                         ::testing::Values(TDamageCase{TUuAlphabet::Uu, true, false},
                                           TDamageCase{TUuAlphabet::Uu, false, true},
                                           TDamageCase{TUuAlphabet::Xx, true, false},
                                           TDamageCase{TUuAlphabet::Xx, false, true},
                                           TDamageCase{TUuAlphabet::UuTable, true, true}));

TEST(UuDecodeTest, MissingAndCutSections) {
    const std::vector<std::string> sections =
        UuEncode(BinaryData(1000), "x", 0644, {TUuAlphabet::Uu, false, true, 5, 0});
    std::vector<std::string> without = sections;
    // Index 2 holds section 3, as sections are counted from 1.
    without.erase(without.begin() + 2);
    const TUuDecodeResult missing = UuDecode(Joined(without));
    EXPECT_FALSE(missing.File);
    ASSERT_EQ(missing.Problems.size(), 1u);
    EXPECT_EQ(missing.Problems[0].Text, "section 3 of 5 is missing.");

    std::string cut = Joined(sections);
    // The search from the back finds the closing line of length 0. Everything from there goes:
    // that line, the end line and the sums after it.
    cut.erase(cut.rfind("`\nend\n"));
    const TUuDecodeResult unended = UuDecode(cut);
    EXPECT_FALSE(unended.File);
    ASSERT_FALSE(unended.Problems.empty());
    // The missing end is laid to the last section, where it belongs.
    EXPECT_EQ(unended.Problems[0].Section, 5);
}

// Sections missing one after the other are named as one run, so that a
// section line announcing billions of sections gives as few problems as
// the text holds sections, straight away.
struct TMissingCase {
    const char* Title;
    std::vector<std::size_t> Kept; // indexes of the six sections kept
    const char* Count;             // written over each section line's count
    std::vector<std::string> Problems;
};

std::ostream& operator<<(std::ostream& out, const TMissingCase& c) {
    return out << c.Title;
}

class UuMissingTest : public ::testing::TestWithParam<TMissingCase> {};

TEST_P(UuMissingTest, NamesTheMissingSectionsAsRuns) {
    const TMissingCase& c = GetParam();
    // Four lines a section make 6 sections of the 23 lines, a count of one digit, which the
    // replacement below relies on.
    const std::vector<std::string> sections =
        UuEncode(BinaryData(1000), "x", 0644, {TUuAlphabet::Uu, false, true, 4, 0});
    ASSERT_EQ(sections.size(), 6u);
    std::string text;
    for (const std::size_t kept : c.Kept) {
        std::string section = sections[kept];
        // Skips the 4 characters of " of " and replaces the single digit after them. The section's
        // sum does not cover this line, so changing the count does not make the section look
        // damaged.
        section.replace(section.find(" of 6 ") + 4, 1, c.Count);
        text += section;
    }
    const TUuDecodeResult result = UuDecode(text);
    EXPECT_FALSE(result.File);
    std::vector<std::string> problems;
    for (const TUuProblem& problem : result.Problems) {
        problems.push_back(problem.Text);
    }
    EXPECT_EQ(problems, c.Problems);
}

// Kept holds indexes and the messages hold numbers: {3, 0} keeps sections 4 and 1, which leaves 2
// to 3 and 5 to 6 missing. The huge count is the largest 32-bit signed number, so counting one
// past the last section would overflow such an int.
INSTANTIATE_TEST_SUITE_P(
    Runs, UuMissingTest,
    ::testing::Values(
        TMissingCase{"OneAlone", {0, 1, 3, 4, 5}, "6", {"section 3 of 6 is missing."}},
        TMissingCase{"RunsBetweenAndAtTheEnd",
                     {3, 0},
                     "6",
                     {"sections 2 to 3 of 6 are missing.", "sections 5 to 6 of 6 are missing."}},
        TMissingCase{"RunAtTheStart", {5, 4}, "6", {"sections 1 to 4 of 6 are missing."}},
        TMissingCase{"HugeCount",
                     {0, 2},
                     "2147483647",
                     {"section 2 of 2147483647 is missing.",
                      "sections 4 to 2147483647 of 2147483647 are missing."}}),
    [](const auto& info) { return std::string(info.param.Title); });

// A sum line's leading words and its tail may share their blank; such a
// line holds no sum and is passed over like any other text after "end".
TEST(UuDecodeTest, SumLinesWithoutNumbersArePassedOver) {
    const std::string data = BinaryData(100);
    std::string text = UuEncode(data, "x", 0644, {TUuAlphabet::Uu, false, true, 0, 0})[0];
    // Cuts off both sum lines, which stand last in the text, so that the line added below is the
    // only one of its kind.
    text.erase(text.find("sum -r/size "));
    for (const char* line : {"sum -r/size section", "sum -r/size entire input file"}) {
        const TUuDecodeResult result = UuDecode(text + line + "\n");
        ASSERT_TRUE(result.File) << line;
        EXPECT_EQ(result.File->Data, data);
    }
}

TEST(UuDecodeTest, TextWithoutBeginIsNoEncodedFile) {
    const TUuDecodeResult result = UuDecode("just some text\nend\n");
    EXPECT_FALSE(result.File);
    // The end line alone does not make a file, and the decoder says so with one problem instead of
    // returning nothing in silence.
    ASSERT_EQ(result.Problems.size(), 1u);
}

TEST(UuSectionsTest, CountsAnnouncedAndPresentSections) {
    const std::vector<std::string> sections =
        UuEncode(BinaryData(1000), "x", 0644, {TUuAlphabet::Uu, false, true, 5, 0});
    const TUuSectionCount count = CountUuSections(sections[3] + sections[1]);
    EXPECT_EQ(count.Total, 5);
    // Present follows the order of the text and is not sorted: section 4 was given before section
    // 2.
    EXPECT_EQ(count.Present, (std::vector<int>{4, 2}));
    // A text without a section line announces no sections, even though it holds a whole file.
    EXPECT_EQ(CountUuSections("begin 644 x\n`\nend\n").Total, 0);
}

TEST(UuSectionsTest, BsdSumIsSumR) {
    EXPECT_EQ(BsdSum(""), 0);
    // The 16-bit sum is rotated right by one bit before each byte is added: 97, then 32816 + 98 =
    // 32914, then 16457 + 99 = 16556.
    EXPECT_EQ(BsdSum("abc"), 16556);
}

TEST(UuFilesTest, SectionFileNames) {
    // One section gets the ending uue or xxe. Several get "u" or "x" with a number of at least two
    // digits, and the table alphabet shares "u" with the plain one.
    EXPECT_EQ(SectionFileNames("a b.bin", 1, TUuAlphabet::Uu), (TNames{"a b.bin.uue"}));
    EXPECT_EQ(SectionFileNames("a", 1, TUuAlphabet::Xx), (TNames{"a.xxe"}));
    EXPECT_EQ(SectionFileNames("a", 2, TUuAlphabet::UuTable), (TNames{"a.u01", "a.u02"}));
    EXPECT_EQ(SectionFileNames("a", 2, TUuAlphabet::Xx), (TNames{"a.x01", "a.x02"}));
    // Only the number changes; the folder, the name and the letter stay. From x100 to section 3
    // the number shrinks to two digits again.
    EXPECT_EQ(SiblingSectionFile("/d/a.bin.u07", 12), "/d/a.bin.u12");
    EXPECT_EQ(SiblingSectionFile("a.x100", 3), "a.x03");
    // A name without a section number has no siblings, and the empty result says so.
    EXPECT_EQ(SiblingSectionFile("a.bin.uue", 2), std::nullopt);
    EXPECT_EQ(SiblingSectionFile("a.bin", 2), std::nullopt);
}

// The decoder lists the folder for the sections it lacks: only the names
// SiblingSectionFile gives are siblings.
TEST(UuFilesTest, SiblingSectionNumber) {
    // A number has to be written just as the encoder writes it: "u2" lacks its zero, "u002" has
    // one too many, and there is no section 0. Another letter or another base name belongs to a
    // different file, and a number too big for an int is refused instead of wrapping round.
    const std::pair<const char*, std::optional<int>> names[] = {
        {"a.bin.u02", 2},
        {"a.bin.u12", 12},
        {"a.bin.u100", 100},
        {"a.bin.u01", 1},
        {"a.bin.u2", std::nullopt},
        {"a.bin.u002", std::nullopt},
        {"a.bin.u00", std::nullopt},
        {"a.bin.u-1", std::nullopt},
        {"a.bin.x02", std::nullopt},
        {"b.bin.u02", std::nullopt},
        {"a.bin.uue", std::nullopt},
        {"a.bin.u", std::nullopt},
        {"a.bin.u99999999999", std::nullopt},
    };
    for (const auto& [name, number] : names) {
        // The first name may carry its folder, while the second is bare, as a folder listing gives
        // it.
        EXPECT_EQ(SiblingSectionNumber("/d/a.bin.u07", name), number) << name;
    }
    EXPECT_EQ(SiblingSectionNumber("a.x01", "a.x03"), 3);
    EXPECT_EQ(SiblingSectionNumber("a.bin.uue", "a.bin.u02"), std::nullopt);
}

// A begin line names a file in the current folder and nowhere else.
TEST(UuFilesTest, DecodedFileNameKeepsToTheCurrentFolder) {
    // Only what follows the last slash is used, so "../../etc/passwd" gives "passwd". A leading
    // hyphen is kept as it is.
    EXPECT_EQ(DecodedFileName("a b.bin"), "a b.bin");
    EXPECT_EQ(DecodedFileName("../../etc/passwd"), "passwd");
    EXPECT_EQ(DecodedFileName("/tmp/x"), "x");
    EXPECT_EQ(DecodedFileName("-x"), "-x");
    // Nothing usable is left of these: "a/" ends in an empty name, and "dir/.." in one that means
    // the folder above.
    for (const char* unusable : {"", ".", "..", "a/", "dir/.."}) {
        EXPECT_EQ(DecodedFileName(unusable), std::nullopt) << unusable;
    }
}

} // namespace
} // namespace kestra
