/*
 * Checks how PKZIP command lines become work for zip. ParsePkZipLine reads the words into an
 * action with its options, or fails with an error text, and ZipAddArguments or ZipDeleteArguments
 * turns the parsed line into zip's arguments. Two further steps are tested on their own:
 * ZipDateOf, which rewrites a date filter, and ZipInputNames with NamesOnInput, which turn list
 * entries into the names zip reads from its input. The tests of ZipInputNames need real files, so
 * they run inside a temporary folder.
 */
#include "tools/zip/pkzipline.h"

#include "platform/files.h"
#include "support/environment.h"
#include "support/files.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>

namespace kestra {
namespace {

using test::TTempFolder;
using test::WriteFile;
using TWords = std::vector<std::string>;

struct TZipLineCase {
    const char* Title;
    TWords Words;
    TWords ZipArguments;
    // How many remarks the parsed line must carry; most cases leave it at zero, which demands that
    // nothing was remarked on.
    std::size_t Notices = 0;
};

// GoogleTest shows a failing case through this operator, so the title appears in the message.
std::ostream& operator<<(std::ostream& out, const TZipLineCase& c) {
    return out << c.Title;
}

class PkZipAddLineTest : public ::testing::TestWithParam<TZipLineCase> {};

// The compress lines as the PKZIP driver writes them (after the shell took
// them apart), and what zip is told to do.
TEST_P(PkZipAddLineTest, BecomesZipArguments) {
    std::string error;
    const auto line = ParsePkZipLine(GetParam().Words, error);
    // Stops the test on a refused line, since the result is dereferenced from here on.
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->Action, TPkZipAction::Add);
    EXPECT_EQ(ZipAddArguments(*line), GetParam().ZipArguments);
    EXPECT_EQ(line->Notices.size(), GetParam().Notices);
}

// Paths are kept only with "-P"; without it "-j" appears. zip's own "-P" means a password instead,
// so "-spass 'word' $1" gives "-P" and then the password as one untouched argument. Values glued
// to a PKZIP switch are split off: "-t010192" becomes "-t" and "01011992", "-bC:/TMP" becomes "-b"
// and "C:/TMP". In the longest case "-k" and "-$A" leave no argument, two notices are expected,
// and the doubled "-m" comes out once. "-@" comes right before the archive, as the names arrive on
// zip's input.
INSTANTIATE_TEST_SUITE_P(
    Lines, PkZipAddLineTest,
    ::testing::Values(TZipLineCase{"defaults: recursion and paths",
                                   {"-r", "-P", "/data/A.ZIP", "@/run/k/~qorinc1.tmp"},
                                   {"-nw", "-r", "-@", "/data/A.ZIP"}},
                      TZipLineCase{"recursion and paths off: zip drops the paths",
                                   {"/data/A.ZIP", "@l"},
                                   {"-nw", "-j", "-@", "/data/A.ZIP"}},
                      TZipLineCase{"every switch, move twice, after the archive too",
                                   {"-es", "-u", "-k", "-t010192", "-r", "-P", "-$A", "-bC:/TMP",
                                    "-z", "-c", "-m", "A.ZIP", "-m", "@l"},
                                   {"-nw", "-1", "-u", "-t", "01011992", "-r", "-b", "C:/TMP", "-z",
                                    "-c", "-m", "-@", "A.ZIP"},
                                   2},
                      TZipLineCase{"implode is deflated, with a notice",
                                   {"-ei", "-P", "A.ZIP", "@l"},
                                   {"-nw", "-6", "-@", "A.ZIP"},
                                   1},
                      TZipLineCase{"freshen, archive dated by its latest file",
                                   {"-f", "-o", "-P", "A.ZIP", "@l"},
                                   {"-nw", "-f", "-o", "-@", "A.ZIP"}},
                      TZipLineCase{"password as the shell expanded it",
                                   {"-spass 'word' $1", "-P", "A.ZIP", "@l"},
                                   {"-nw", "-P", "pass 'word' $1", "-@", "A.ZIP"}},
                      TZipLineCase{"empty password: asked on the terminal",
                                   {"-s", "-P", "A.ZIP", "@l"},
                                   {"-nw", "-e", "-@", "A.ZIP"}},
                      TZipLineCase{"work folder with a blank",
                                   {"-b/tmp/work dir", "-P", "A.ZIP", "@l"},
                                   {"-nw", "-b", "/tmp/work dir", "-@", "A.ZIP"}},
                      TZipLineCase{"archive written ./-name",
                                   {"-P", "./-x.zip", "@l"},
                                   {"-nw", "-@", "./-x.zip"}}));

// Switches, list files and names may come in mixed order after the archive; list files lose their
// "@", and the blank in "b c" does not split the name.
TEST(PkZipLineTest, KeepsListFilesAndNames) {
    std::string error;
    const auto line = ParsePkZipLine({"A.ZIP", "-m", "@one", "b c", "@two"}, error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->Archive, "A.ZIP");
    EXPECT_EQ(line->ListFiles, (TWords{"one", "two"}));
    EXPECT_EQ(line->Names, (TWords{"b c"}));
    EXPECT_TRUE(line->Move);
}

// One error string serves all three parses, so each result is asserted before it is used.
TEST(PkZipLineTest, OtherSlotsLines) {
    std::string error;
    const auto remove = ParsePkZipLine({"-d", "A.ZIP", "@l"}, error);
    ASSERT_TRUE(remove) << error;
    EXPECT_EQ(remove->Action, TPkZipAction::Delete);
    EXPECT_EQ(ZipDeleteArguments(*remove), (TWords{"-d", "-@", "A.ZIP"}));

    // With no list of files, "-z" and "-c" make the line a comment action; in the longest compress
    // case above the same switches, given with a list, leave the action at Add.
    const auto comment = ParsePkZipLine({"-z", "-c", "A.ZIP"}, error);
    ASSERT_TRUE(comment) << error;
    EXPECT_EQ(comment->Action, TPkZipAction::Comment);
    EXPECT_TRUE(comment->CommentArchive && comment->CommentFiles);

    // "-k" has no counterpart among zip's arguments in the compress cases, so the parsed line has
    // to carry it in Date.
    const auto keep = ParsePkZipLine({"-k", "A.ZIP", "@l"}, error);
    ASSERT_TRUE(keep) << error;
    EXPECT_EQ(keep->Date, TPkZipArchiveDate::Keep);
}

// A listing switch and what its letters must set. The switch doubles as the printed title of the
// case.
struct TListingCase {
    const char* Switch;
    TListingSort Sort;
    bool Reverse;
    bool Comments;
};

std::ostream& operator<<(std::ostream& out, const TListingCase& c) {
    return out << c.Switch;
}

class PkZipListingLineTest : public ::testing::TestWithParam<TListingCase> {};

TEST_P(PkZipListingLineTest, ReadsTheLetters) {
    std::string error;
    const auto line = ParsePkZipLine({GetParam().Switch, "A.ZIP"}, error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->Action, TPkZipAction::List);
    EXPECT_EQ(line->Order.Sort, GetParam().Sort);
    EXPECT_EQ(line->Order.Reverse, GetParam().Reverse);
    EXPECT_EQ(line->ListComments, GetParam().Comments);
}

// Letters after "-v" combine in one word: "-vcrd" asks for comments, reverse order and sorting by
// date. A bare "-v" keeps the archive's original order.
INSTANTIATE_TEST_SUITE_P(Switches, PkZipListingLineTest,
                         ::testing::Values(TListingCase{"-v", TListingSort::Original, false, false},
                                           TListingCase{"-vcrd", TListingSort::Date, true, true},
                                           TListingCase{"-ve", TListingSort::Extension, false,
                                                        false},
                                           TListingCase{"-vrn", TListingSort::Name, true, false},
                                           TListingCase{"-vp", TListingSort::Percent, false, false},
                                           TListingCase{"-vs", TListingSort::Size, false, false}));

class PkZipBadLineTest : public ::testing::TestWithParam<TWords> {};

// A word PKZIP would not have understood stops the line: nothing is done
// on a guess.
TEST_P(PkZipBadLineTest, IsRefused) {
    std::string error;
    EXPECT_FALSE(ParsePkZipLine(GetParam(), error));
    // A refusal must also say why, so an empty error text fails the test.
    EXPECT_FALSE(error.empty());
}

// Covers an unknown switch, a missing archive, no words at all, a date of four digits, month 13,
// an unknown listing letter, "-b" without a folder, and two actions in one line.
INSTANTIATE_TEST_SUITE_P(Lines, PkZipBadLineTest,
                         ::testing::Values(TWords{"-q", "A.ZIP", "@l"}, TWords{"-r", "-P"},
                                           TWords{}, TWords{"-t0101", "A.ZIP", "@l"},
                                           TWords{"-t133199", "A.ZIP", "@l"},
                                           TWords{"-vx", "A.ZIP"}, TWords{"-b", "A.ZIP", "@l"},
                                           TWords{"-d", "-v", "A.ZIP"}));

// A filter as six digits, month, day and year, with the eight-digit date expected from it; nullopt
// means the filter is refused.
struct TDateCase {
    const char* Filter;
    std::optional<std::string> ZipDate;
};

std::ostream& operator<<(std::ostream& out, const TDateCase& c) {
    return out << c.Filter;
}

class ZipDateTest : public ::testing::TestWithParam<TDateCase> {};

TEST_P(ZipDateTest, ComparesAsPkZipDid) {
    EXPECT_EQ(ZipDateOf(GetParam().Filter), GetParam().ZipDate);
}

// Two-digit years from 80 on fall in the 1900s and those up to 79 in the 2000s: 010180 gives 1980,
// 070479 gives 2079. February 29 stays as it is in 2000, a leap year, while 023000 rolls over to
// March 1. Month 13, day 32, five digits and a letter among the digits give no date.
INSTANTIATE_TEST_SUITE_P(
    Filters, ZipDateTest,
    ::testing::Values(TDateCase{"010192", "01011992"}, TDateCase{"123199", "12311999"},
                      TDateCase{"010120", "01012020"}, TDateCase{"070479", "07042079"},
                      TDateCase{"010180", "01011980"},
                      // No lower bounds: month and day 0 come before the 1st.
                      TDateCase{"000099", "01011999"}, TDateCase{"050099", "05011999"},
                      // Past the month's end: the first of the next month.
                      TDateCase{"023199", "03011999"}, TDateCase{"022900", "02292000"},
                      TDateCase{"023000", "03012000"}, TDateCase{"043199", "05011999"},
                      TDateCase{"133199", std::nullopt}, TDateCase{"123299", std::nullopt},
                      TDateCase{"12319", std::nullopt}, TDateCase{"12a199", std::nullopt}));

// What zip gets to add for Kestra's list entries, in a real folder.
class ZipInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come first: the folders and files below are made with relative names, which have to
        // land in the temporary folder.
        InFolder.emplace(Folder.Path);
        // Parents stand before their subfolders, as mkdir makes one level at a time.
        for (const char* folder : {"sub", "sub/deep", "dir [1]"}) {
            ASSERT_EQ(::mkdir(folder, 0755), 0);
        }
        for (const char* file : {"a", ".hidden", "sub/x", "sub/deep/y", "dir [1]/z"}) {
            WriteFile(file, file);
        }
    }
    // Ends the stay in the temporary folder before the members are destroyed.
    void TearDown() override { InFolder.reset(); }

    // Declared before InFolder, so it is destroyed after it.
    TTempFolder Folder;
    // The front-ends work in the folder their session runs in.
    std::optional<test::TScopedCurrentDirectory> InFolder;
};

// The folders "sub" and "dir [1]" are left out without being reported as problems, and the hidden
// file is included.
TEST_F(ZipInputTest, EveryFileWithoutRecursionIsTheFilesAlone) {
    const TZipInput input = ZipInputNames({{TEntryKind::Everything, ""}}, false);
    EXPECT_EQ(input.Names, (TWords{".hidden", "a"}));
    EXPECT_TRUE(input.Problems.empty());
}

// Only the top folders are named; what lies below them, such as sub/deep/y, is left to zip's own
// recursion.
TEST_F(ZipInputTest, EveryFileWithRecursionTakesTheFolders) {
    const TZipInput input = ZipInputNames({{TEntryKind::Everything, ""}}, true);
    EXPECT_EQ(input.Names, (TWords{".hidden", "a", "dir [1]", "sub"}));
}

// Without recursion the folder is replaced by the files directly in it, so sub/x is given but
// neither sub/deep nor its y. With recursion the folder's own name is enough, and its brackets
// stay unescaped.
TEST_F(ZipInputTest, FolderContents) {
    EXPECT_EQ(ZipInputNames({{TEntryKind::FolderContents, "sub"}}, false).Names, (TWords{"sub/x"}));
    EXPECT_EQ(ZipInputNames({{TEntryKind::FolderContents, "dir [1]"}}, true).Names,
              (TWords{"dir [1]"}));
}

// Two of the three entries fail: "none" does not exist, and "a" is a file, so it has no folder
// contents. The valid "a" still goes through.
TEST_F(ZipInputTest, MissingNamesAreSaidAndLeftOut) {
    const TZipInput input = ZipInputNames(
        {{TEntryKind::Name, "a"}, {TEntryKind::Name, "none"}, {TEntryKind::FolderContents, "a"}},
        true);
    EXPECT_EQ(input.Names, (TWords{"a"}));
    EXPECT_EQ(input.Problems.size(), 2u);
}

// Names go to zip one per line, so "b\nc" would be read as two names; it is left out and reported.
// "-d" needs no escape here, as it is sent as input and not as an argument.
TEST(ZipInputNamesTest, NameWithLineFeedCannotGoOnInput) {
    std::vector<std::string> problems;
    EXPECT_EQ(NamesOnInput({"a", "b\nc", "-d"}, problems), "a\n-d\n");
    EXPECT_EQ(problems.size(), 1u);
}

} // namespace
} // namespace kestra
