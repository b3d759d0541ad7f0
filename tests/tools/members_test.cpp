/*
 * Checks which archive members a list of names picks and which member paths IsSafeMemberPath
 * accepts. ClassifyEntry turns each list line into an entry; ChooseMembers then matches the
 * entries against the fixed Members list and gives back the positions it chose and the entries
 * that matched nothing.
 */
#include "tools/common/members.h"

#include <gtest/gtest.h>

namespace kestra {
namespace {

using TNames = std::vector<std::string>;

const TNames Members{"a*b.txt",    "axxb.txt", "sub/",    "sub/in.txt", "sub/deep/d.txt",
                     "subway.txt", "-rf",      "dup.txt", "dup.txt"};

struct TChoiceCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* Title;
    TNames Lines; // of the list
    std::vector<std::size_t> Chosen;
    TNames Unmatched;
};

std::ostream& operator<<(std::ostream& out, const TChoiceCase& c) {
    return out << c.Title;
}

class ChooseMembersTest : public ::testing::TestWithParam<TChoiceCase> {};

TEST_P(ChooseMembersTest, NamesExactly) {
    std::vector<TListEntry> entries;
    for (const std::string& line : GetParam().Lines) {
        entries.push_back(ClassifyEntry(line));
    }
    const TMemberChoice choice = ChooseMembers(entries, Members);
    EXPECT_EQ(choice.Chosen, GetParam().Chosen);
    EXPECT_EQ(choice.Unmatched, GetParam().Unmatched);
}

// "-rf" followed by "*" matches member 6 twice, yet 6 is expected once and in archive order, not
// first.
INSTANTIATE_TEST_SUITE_P(
    Lists, ChooseMembersTest,
    ::testing::Values(
        TChoiceCase{"WildCharactersAreCharacters", {"a*b.txt"}, {0}, {}},
        TChoiceCase{"FolderWithItsEntryButNotItsNamesake", {"sub/*"}, {2, 3, 4}, {}},
        TChoiceCase{"EveryMemberInOrderOnce", {"-rf", "*"}, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {}},
        TChoiceCase{"SameNameTwice", {"dup.txt"}, {7, 8}, {}},
        TChoiceCase{
            "WhatNamesNothingIsSaid", {"axxb.txt", "gone", "none/*"}, {1}, {"gone", "none/*"}}),
    [](const auto& info) { return std::string(info.param.Title); });

TEST(ChooseMembersTest, EmptyArchiveHasEveryMemberButNoNamedOne) {
    // A "*" that finds nothing is no problem; only a.txt, asked for by name, is reported.
    const TMemberChoice choice = ChooseMembers({ClassifyEntry("*"), ClassifyEntry("a.txt")}, {});
    EXPECT_TRUE(choice.Chosen.empty());
    EXPECT_EQ(choice.Unmatched, TNames{"a.txt"});
    EXPECT_EQ(UnmatchedProblems(choice), TNames{"a.txt: no such member."});
}

TEST(SafeMemberPathTest, StaysBelowTheFolder) {
    for (const char* safe : {"a.txt", "sub/a.txt", "sub/", "..a", "a..", ".hidden", "-rf"}) {
        EXPECT_TRUE(IsSafeMemberPath(safe)) << safe;
    }
    // Empty, "." and ".." parts are refused wherever they stand, but dots within a longer name, as
    // in "..a", and one trailing slash are accepted above.
    for (const char* unsafe : {"", "/etc/passwd", "../a", "sub/../../a", "sub//a", "./a", "a/."}) {
        EXPECT_FALSE(IsSafeMemberPath(unsafe)) << unsafe;
    }
}

} // namespace
} // namespace kestra
