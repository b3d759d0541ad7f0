// The frame every directory reader runs in, with the ZIP reader on real files.

#include "formats/directoryreader.h"
#include "formats/zipreader.h"

#include "zipdata.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <utility>

namespace kestra {
namespace {

using test::ZipData;

using TNameAndSize = std::pair<std::string, std::uint64_t>;

std::vector<TNameAndSize> NamesAndSizes(const TArchiveDirectory& directory) {
    std::vector<TNameAndSize> rows;
    for (const TArchiveMember& member : directory.Members) {
        rows.emplace_back(member.Name, member.Size);
    }
    return rows;
}

TEST(ReadArchiveDirectory, ListsTheArchiveInPlaceOfTheLastListing) {
    TArchiveDirectory directory;
    directory.Members.push_back({"left over", "left over", 9}); // from the last listing
    EXPECT_EQ(ReadArchiveDirectory(ZipData("three.zip"), directory, ReadZipDirectory), 0);
    EXPECT_EQ(NamesAndSizes(directory),
              (std::vector<TNameAndSize>{
                  {"README.TXT", 14}, {"docs/guide.txt", 1234}, {"empty.dat", 0}}));
}

TEST(ReadArchiveDirectory, FailedWalkFails) {
    TArchiveDirectory directory;
    EXPECT_EQ(ReadArchiveDirectory(ZipData("truncated.zip"), directory, ReadZipDirectory), -1);
}

// What a failed walk read stays; the pane lists its folder instead.
TEST(ReadArchiveDirectory, WalkFailingHalfWayKeepsTheMembersBefore) {
    const auto halfWay = [](const TArchiveFile&, TArchiveMembers& members) {
        members.push_back({"first", "first", 1});
        return false;
    };
    TArchiveDirectory directory;
    EXPECT_EQ(ReadArchiveDirectory(ZipData("three.zip"), directory, halfWay), -1);
    EXPECT_EQ(NamesAndSizes(directory), (std::vector<TNameAndSize>{{"first", 1}}));
}

class ReadArchiveDirectoryCannotOpen : public testing::TestWithParam<std::string> {};

TEST_P(ReadArchiveDirectoryCannotOpen, ReturnsMinusOneAtOnce) {
    const test::TScratchFolder folder;
    ASSERT_EQ(::mkfifo(folder.File("pipe.zip").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(folder.File("folder.zip").c_str(), 0700), 0);
    TArchiveDirectory directory;
    directory.Members.push_back({"left over", "left over", 9});
    EXPECT_EQ(ReadArchiveDirectory(folder.File(GetParam()), directory, ReadZipDirectory), -1);
    EXPECT_TRUE(directory.Members.empty());
}

INSTANTIATE_TEST_SUITE_P(Paths, ReadArchiveDirectoryCannotOpen,
                         testing::Values("missing.zip", "folder.zip",
                                         // Opening it for reading would wait for a writer.
                                         "pipe.zip"),
                         [](const auto& info) {
                             return info.param.substr(0, info.param.find('.'));
                         });

struct TSizeRuleCase {
    std::string File;
    std::vector<TNameAndSize> Listed;
};

class ReadArchiveDirectorySizes : public testing::TestWithParam<TSizeRuleCase> {};

TEST_P(ReadArchiveDirectorySizes, GoToTheFirstMemberOfEachExactName) {
    TArchiveDirectory directory;
    ASSERT_EQ(ReadArchiveDirectory(ZipData(GetParam().File), directory, ReadZipDirectory), 0);
    EXPECT_EQ(NamesAndSizes(directory), GetParam().Listed);
}

INSTANTIATE_TEST_SUITE_P(Archives, ReadArchiveDirectorySizes,
                         testing::Values(
                             // Stored sizes 3, 5, 7, 2, 1: the first of each name ends with the
                             // size of the last one of that name.
                             TSizeRuleCase{"duplicates.zip",
                                           {{"same.txt", 1},
                                            {"other.txt", 2},
                                            {"same.txt", 0},
                                            {"other.txt", 0},
                                            {"same.txt", 0}}},
                             // Names that differ in case are different names.
                             TSizeRuleCase{"case.zip", {{"A.TXT", 6}, {"a.txt", 11}}}),
                         [](const auto& info) {
                             return info.param.File.substr(0, info.param.File.find('.'));
                         });

// A member copied from the list into the list keeps its names however often
// the list's buffer moves as it grows; a shown name of its own stays apart
// from the stored one.
TEST(ArchiveMembers, MembersCopiedFromTheListItselfKeepTheirNames) {
    TArchiveMembers members;
    members.push_back({"caf\x82.txt", "caf\u00e9.txt", 5});
    members.push_back({"plain.txt", "plain.txt", 7});
    for (int copy = 0; copy < 1000; ++copy) {
        members.push_back(members[members.size() - 2]);
    }
    ASSERT_EQ(members.size(), 1002U);
    for (std::size_t i = 0; i < members.size(); i += 2) {
        EXPECT_EQ(members[i].Name, "caf\x82.txt");
        EXPECT_EQ(members[i].ShownName, "caf\u00e9.txt");
        EXPECT_EQ(members[i].Size, 5U);
        EXPECT_EQ(members[i + 1].Name, "plain.txt");
        EXPECT_EQ(members[i + 1].ShownName, "plain.txt");
        EXPECT_EQ(members[i + 1].Size, 7U);
    }
}

} // namespace
} // namespace kestra
