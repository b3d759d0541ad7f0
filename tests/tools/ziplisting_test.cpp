/*
 * Checks, on fixed text and without running a zip program, that an unzip listing is sorted as
 * asked and that zipnote text is parsed and composed again. The two samples describe the same four
 * members, so the note parsed from one can be passed to the sort of the other. The sorted text is
 * cut back into member names, which are compared with the order each case expects. Text of an
 * unexpected shape is tested too: the sort returns it unchanged, the parser returns no value.
 */
#include "tools/zip/ziplisting.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kestra {
namespace {

using TNames = std::vector<std::string>;

// unzip -vq of an archive made with zip 3.0 from the members in this order.
constexpr std::string_view Listing =
    " Length   Method    Size  Cmpr    Date    Time   CRC-32   Name\n"
    "--------  ------  ------- ---- ---------- ----- --------  ----\n"
    "    5000  Defl:N     2567  49% 1995-06-01 00:00 d49af445  d d.c\n"
    "   20000  Stored    20000   0% 2005-01-01 00:00 c438c2f7  A.b\n"
    "    1000  Defl:N       11  99% 2010-01-01 00:00 060b1780  C.a\n"
    "     100  Defl:N        6  94% 2000-01-01 00:00 af707a64  B.d\n"
    "--------          -------  ---                            -------\n"
    "   26100            22584  14%                            4 files\n";

// zipnote of the same archive after a comment was given to A.b.
constexpr std::string_view Notes = "@ d d.c\n"
                                   "@ (comment above this line)\n"
                                   "@ A.b\n"
                                   "the a file\n"
                                   "@ (comment above this line)\n"
                                   "@ C.a\n"
                                   "@ (comment above this line)\n"
                                   "@ B.d\n"
                                   "@ (comment above this line)\n"
                                   "@ (zip file comment below this line)\n"
                                   "none\n";

// Counted from 0: in the first member line the CRC fills 48 to 55, two blanks follow and "d d.c"
// starts at 58. Taking the rest of the line from there keeps a name with blanks whole.
constexpr std::size_t NameColumn = 58;

// The names of the member lines, in the order shown.
TNames MemberNames(const std::string& listing) {
    std::istringstream lines(listing);
    TNames names;
    int rules = 0;
    for (std::string line; std::getline(lines, line);) {
        // Both dashed rules match here: the count is 0 over the headings, 1 over the members and 2
        // over the totals, so only member lines give names.
        if (line.starts_with("--------")) {
            ++rules;
        } else if (rules == 1) {
            names.push_back(line.substr(NameColumn));
        }
    }
    return names;
}

struct TSortCase {
    TListingOrder Order;
    TNames Names;
};

// GoogleTest prints a failing case's parameter through this operator, for example "sort 0
// reversed".
std::ostream& operator<<(std::ostream& out, const TSortCase& c) {
    return out << "sort " << static_cast<int>(c.Order.Sort) << (c.Order.Reverse ? " reversed" : "");
}

class SortListingTest : public ::testing::TestWithParam<TSortCase> {};

TEST_P(SortListingTest, MembersComeInTheAskedOrder) {
    const std::string sorted = SortListing(Listing, GetParam().Order, nullptr);
    EXPECT_EQ(MemberNames(sorted), GetParam().Names);
    EXPECT_EQ(sorted.size(), Listing.size());
    EXPECT_TRUE(sorted.starts_with(Listing.substr(0, Listing.find("    5000"))));
    // The other dash groups in the closing rule have at most seven dashes, so the last run of
    // eight is that line's start and the suffix covers the rule and the totals.
    EXPECT_TRUE(sorted.ends_with(Listing.substr(Listing.rfind("--------"))));
}

// The sample's values give each of these cases a different order, so a sort by the wrong key among
// them fails.
INSTANTIATE_TEST_SUITE_P(
    Orders, SortListingTest,
    ::testing::Values(TSortCase{{TListingSort::Original, false}, {"d d.c", "A.b", "C.a", "B.d"}},
                      TSortCase{{TListingSort::Original, true}, {"B.d", "C.a", "A.b", "d d.c"}},
                      TSortCase{{TListingSort::Name, false}, {"A.b", "B.d", "C.a", "d d.c"}},
                      TSortCase{{TListingSort::Name, true}, {"d d.c", "C.a", "B.d", "A.b"}},
                      TSortCase{{TListingSort::Extension, false}, {"C.a", "A.b", "d d.c", "B.d"}},
                      TSortCase{{TListingSort::Date, false}, {"d d.c", "B.d", "A.b", "C.a"}},
                      TSortCase{{TListingSort::Percent, false}, {"A.b", "d d.c", "B.d", "C.a"}},
                      TSortCase{{TListingSort::Size, false}, {"B.d", "C.a", "d d.c", "A.b"}}));

TEST(SortListingTest, CommentsFollowTheirMembers) {
    const std::optional<TZipNote> note = ParseZipNote(Notes);
    ASSERT_TRUE(note);
    const std::string sorted = SortListing(Listing, {TListingSort::Name, false}, &*note);
    // B.d, with length 100, must come right after the comment; in the unsorted listing C.a follows
    // A.b.
    EXPECT_NE(sorted.find("c438c2f7  A.b\n" + std::string(NameColumn, ' ') +
                          "the a file\n"
                          "     100"),
              std::string::npos)
        << sorted;
}

TEST(SortListingTest, UnexpectedListingIsGivenBackAsItStands) {
    const std::string text = "caution: zipfile comment truncated\n";
    EXPECT_EQ(SortListing(text, {TListingSort::Name, true}, nullptr), text);
}

TEST(ZipNoteTest, ReadsMembersAndArchiveComment) {
    const std::optional<TZipNote> note = ParseZipNote(Notes);
    ASSERT_TRUE(note);
    ASSERT_EQ(note->Members.size(), 4u);
    EXPECT_EQ(note->Members[1].NameLine, "@ A.b");
    EXPECT_EQ(note->Members[1].Comment, "the a file\n");
    EXPECT_EQ(note->Members[0].Comment, "");
    EXPECT_EQ(note->ArchiveComment, "none\n");
    EXPECT_EQ(ComposeZipNote(*note), Notes);
}

TEST(ZipNoteTest, RefusesOtherText) {
    EXPECT_FALSE(ParseZipNote("zipnote error: Zip file structure invalid\n"));
    // It opens like a member, but the text ends before the "@ (comment above this line)" that
    // closes one.
    EXPECT_FALSE(ParseZipNote("@ a\ncomment without its end\n"));
}

} // namespace
} // namespace kestra
