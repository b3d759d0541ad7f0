/*
 * Checks how a PKUNZIP command line becomes arguments for unzip. ParsePkUnzipLine sorts the words
 * into switches, archive, list files and names, or fails with an error text; UnzipArguments then
 * combines the parsed line with the list entries. The tables pair whole lines with the exact
 * argument vector expected, so both content and order count.
 */
#include "tools/zip/pkunzipline.h"

#include <gtest/gtest.h>

namespace kestra {
namespace {

using TWords = std::vector<std::string>;

struct TUnzipLineCase {
    const char* Title;
    TWords Words;
    // Handed straight to UnzipArguments in place of the content of the "@" file, which therefore
    // need not exist for the test.
    std::vector<TListEntry> Entries;
    TWords UnzipArguments;
    std::size_t Notices = 0;
};

// GoogleTest prints a failing case with this, so the message shows the title. The titles are not
// used in test names here and may hold blanks and commas.
std::ostream& operator<<(std::ostream& out, const TUnzipLineCase& c) {
    return out << c.Title;
}

class PkUnzipLineTest : public ::testing::TestWithParam<TUnzipLineCase> {};

// The PKUNZIP driver's lines (after the shell took them apart), and what
// unzip is told to do.
TEST_P(PkUnzipLineTest, BecomesUnzipArguments) {
    std::string error;
    const auto line = ParsePkUnzipLine(GetParam().Words, error);
    // Must be an ASSERT: the lines below dereference the result, which is empty when the line was
    // refused.
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(UnzipArguments(*line, GetParam().Entries), GetParam().UnzipArguments);
    EXPECT_EQ(line->Notices.size(), GetParam().Notices);
}

const std::vector<TListEntry> Listed{
    {TEntryKind::Name, "a b.txt"}, {TEntryKind::FolderContents, "S[1]"}, {TEntryKind::Name, "-x"}};

// Without "-d" an extraction to disk gets "-j", which drops the paths; "-c", "-p" and "-t" get
// neither "-j" nor "-^". "-n -d -$ -o" gives "-u -o -^" and one notice, as "-$" has no argument in
// the result. "-spw" is split into "-P" and "pw", while a bare "-s" adds no "-P" at all.
INSTANTIATE_TEST_SUITE_P(
    Lines, PkUnzipLineTest,
    ::testing::Values(
        TUnzipLineCase{"defaults, listed members as exact patterns",
                       {"-d", "/data/A.ZIP", "@/run/k/~qorinc1.tmp"},
                       Listed,
                       {"-^", "/data/A.ZIP", "a b.txt", "S\\[1]/*", "\\-x"}},
        TUnzipLineCase{"whole archive without subfolders", {"A.ZIP"}, {}, {"-j", "-^", "A.ZIP"}},
        TUnzipLineCase{"only newer, overwrite, volume label",
                       {"-n", "-d", "-$", "-o", "A.ZIP"},
                       {},
                       {"-u", "-o", "-^", "A.ZIP"},
                       1},
        TUnzipLineCase{"only newer and existing", {"-f", "-d", "A.ZIP"}, {}, {"-f", "-^", "A.ZIP"}},
        TUnzipLineCase{"password first, as the driver writes it",
                       {"-sa b'c", "-d", "A.ZIP", "@l"},
                       {{TEntryKind::Everything, ""}},
                       {"-^", "-P", "a b'c", "A.ZIP", "*"}},
        TUnzipLineCase{"extract all with a password",
                       {"-spw", "A.ZIP"},
                       {},
                       {"-j", "-^", "-P", "pw", "A.ZIP"}},
        TUnzipLineCase{"empty password: unzip asks", {"-s", "-d", "A.ZIP"}, {}, {"-^", "A.ZIP"}},
        TUnzipLineCase{"to the screen",
                       {"-cm", "A.ZIP", "@l"},
                       Listed,
                       {"-c", "A.ZIP", "a b.txt", "S\\[1]/*", "\\-x"}},
        TUnzipLineCase{"to the printer", {"-p1", "-d", "A.ZIP"}, {}, {"-p", "A.ZIP"}},
        TUnzipLineCase{"test", {"-t", "./-A.ZIP"}, {}, {"-t", "./-A.ZIP"}}));

// A plain TEST can share the fixture's name, because the parameterised tests are registered under
// "Lines/PkUnzipLineTest".
TEST(PkUnzipLineTest, KeepsListFilesAndNames) {
    std::string error;
    const auto line = ParsePkUnzipLine({"-d", "A.ZIP", "@one", "b", "@two"}, error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->ListFiles, (TWords{"one", "two"}));
    EXPECT_EQ(line->Names, (TWords{"b"}));
}

class PkUnzipBadLineTest : public ::testing::TestWithParam<TWords> {};

TEST_P(PkUnzipBadLineTest, IsRefused) {
    std::string error;
    EXPECT_FALSE(ParsePkUnzipLine(GetParam(), error));
    EXPECT_FALSE(error.empty());
}

// In turn: no words, a switch but no archive, an unknown switch, and a printer number that is not
// accepted.
INSTANTIATE_TEST_SUITE_P(Lines, PkUnzipBadLineTest,
                         ::testing::Values(TWords{}, TWords{"-d"}, TWords{"-x", "A.ZIP"},
                                           TWords{"-p3", "A.ZIP"}));

} // namespace
} // namespace kestra
