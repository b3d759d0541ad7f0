// Archives written by the real archivers (arj, jlha, arc; the ZOO archive by
// the writer in tests/data/zoo, checked with lsar): the readers list what
// the archivers stored.

#include "formats/arjreader.h"
#include "formats/lzhreader.h"
#include "formats/pakreader.h"
#include "formats/zooreader.h"
#include "readertest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

namespace kestra {
namespace {

struct TRealArchive {
    const char* File;
    TDirectoryReader Reader;
    std::vector<TExpectedMember> Members;
};

void PrintTo(const TRealArchive& c, std::ostream* out) {
    *out << c.File;
}

class RealArchiveTest : public ::testing::TestWithParam<TRealArchive> {};

TEST_P(RealArchiveTest, ListsTheStoredMembers) {
    const TListing listing = ListArchive(GetParam().Reader, GetParam().File);
    EXPECT_TRUE(listing.Ok);
    EXPECT_TRUE(SameMembers(listing.Members, GetParam().Members));
}

// arj a -r -a1: empty.txt and the folders sub, sub/deep and emptydir are in
// the archive with no compressed data and are not listed.
INSTANTIATE_TEST_SUITE_P(Arj, RealArchiveTest,
                         ::testing::Values(TRealArchive{"arj/basic.arj",
                                                        ReadArjDirectory,
                                                        {{"sub/deep/c.dat", 5},
                                                         {"sub/b.txt", 19},
                                                         {"longername.text", 19},
                                                         {"abcdefgh.txt", 7},
                                                         {"a.txt", 12},
                                                         {"big.bin", 300}}},
                                           TRealArchive{
                                               "arj/names.arj",
                                               ReadArjDirectory,
                                               {{"caf\xC3\xA9.txt", 5},
                                                {"Read Me.TXT", 8},
                                                {"\x82t\x82.txt", 4, "\xC3\xA9t\xC3\xA9.txt"}}}),
                         FileTestName<TRealArchive>);

// The same files at header levels 0, 1 and 2: level 0 keeps the path in the
// name with backslashes, levels 1 and 2 in the folder header with 0xFF.
const std::vector<TExpectedMember> LzhMembers = {
    {"a.txt", 12},     {"big.bin", 300}, {"empty.txt", 0},      {"sub/", 0},
    {"sub/b.txt", 19}, {"sub/deep/", 0}, {"sub/deep/c.dat", 5}, {"emptydir/", 0},
};

INSTANTIATE_TEST_SUITE_P(
    Lzh, RealArchiveTest,
    ::testing::Values(TRealArchive{"lzh/level0.lzh", ReadLzhDirectory, LzhMembers},
                      TRealArchive{"lzh/level1.lzh", ReadLzhDirectory, LzhMembers},
                      TRealArchive{"lzh/level2.lzh", ReadLzhDirectory, LzhMembers}),
    FileTestName<TRealArchive>);

// gone.txt is marked deleted; long_fil.tex is the DOS name of Long File
// Name.text.
INSTANTIATE_TEST_SUITE_P(Zoo, RealArchiveTest,
                         ::testing::Values(TRealArchive{"zoo/stored.zoo",
                                                        ReadZooDirectory,
                                                        {{"a.txt", 12},
                                                         {"sub/b.txt", 19},
                                                         {"Long File Name.text", 19},
                                                         {"empty.txt", 0},
                                                         {"sub/deep/c.dat", 5}}}),
                         FileTestName<TRealArchive>);

// arc keeps no paths and cuts longername.text to 12 characters; it leaves
// old bytes behind the NUL of b.txt's name field. It stores every other
// byte of a name as it is: a pane shows control characters as '?' and
// bytes that are no UTF-8 in code page 437.
INSTANTIATE_TEST_SUITE_P(Pak, RealArchiveTest,
                         ::testing::Values(TRealArchive{"pak/basic.pak",
                                                        ReadPakDirectory,
                                                        {{"a.txt", 12},
                                                         {"abcdefgh.txt", 7},
                                                         {"b.txt", 19},
                                                         {"big.bin", 300},
                                                         {"empty.txt", 0},
                                                         {"longername.t", 19}}},
                                           TRealArchive{"pak/oldstored.pak",
                                                        ReadPakDirectory,
                                                        {{"OLD.TXT", 10}, {"NOTE.DOC", 40}}},
                                           TRealArchive{"pak/names.pak",
                                                        ReadPakDirectory,
                                                        {{" lead.txt", 16},
                                                         {"$HOME.txt", 840},
                                                         {"-rf.txt", 9},
                                                         {". .", 17},
                                                         {"[ab]", 10},
                                                         {"bad\xFF\xFE.txt", 24,
                                                          "bad\xC2\xA0\xE2\x96\xA0.txt"},
                                                         {"cr\r.txt", 18, "cr?.txt"},
                                                         {"ctl\x01.txt", 20, "ctl?.txt"},
                                                         {"say \"hi\".txt", 38},
                                                         {"tab\t.txt", 6, "tab?.txt"}}}),
                         FileTestName<TRealArchive>);

// unar extracts ZOO members by the names lsar lists: every name the reader
// lists must be one of them.
TEST(ZooNamesTest, AreTheNamesLsarLists) {
    const std::string command = "lsar '" + TestDataPath("zoo/stored.zoo") + "' 2>/dev/null";
    FILE* lsar = ::popen(command.c_str(), "r");
    ASSERT_NE(lsar, nullptr);
    std::set<std::string> listed;
    char line[4096];
    while (std::fgets(line, sizeof line, lsar) != nullptr) {
        std::string name(line);
        if (!name.empty() && name.back() == '\n') {
            name.pop_back();
        }
        listed.insert(name);
    }
    // The set-up installs lsar (package unar): a missing one is a failure.
    ASSERT_EQ(::pclose(lsar), 0) << "lsar (package unar) did not run";
    const TListing listing = ListArchive(ReadZooDirectory, "zoo/stored.zoo");
    ASSERT_FALSE(listing.Members.empty());
    for (const TArchiveMember& member : listing.Members) {
        EXPECT_EQ(listed.count(std::string(member.Name)), 1u) << member.Name;
    }
}

} // namespace
} // namespace kestra
