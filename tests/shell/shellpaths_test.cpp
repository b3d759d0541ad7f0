#include "shell/shellpaths.h"

#include "platform/files.h"
#include "platform/places.h"
#include "support/tempfolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace kestra {
namespace {

struct TJoinCase {
    std::string Dir;
    std::string Name;
    std::string Expected;
};

void PrintTo(const TJoinCase& c, std::ostream* out) {
    *out << '"' << c.Dir << "\" + \"" << c.Name << '"';
}

class JoinPathTest : public testing::TestWithParam<TJoinCase> {};

TEST_P(JoinPathTest, JoinsWithOneSlashUnlessTheDirIsTheRoot) {
    EXPECT_EQ(JoinPath(GetParam().Dir, GetParam().Name), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, JoinPathTest,
                         testing::Values(TJoinCase{"/", "a.zip", "/a.zip"},
                                         TJoinCase{"/work", "a.zip", "/work/a.zip"},
                                         TJoinCase{"/my work", "a b.zip", "/my work/a b.zip"},
                                         // Only the length decides: a trailing '/' gets a second
                                         // one, which the file system reads as one.
                                         TJoinCase{"/work/", "x", "/work//x"},
                                         // No folder at all leaves the name relative.
                                         TJoinCase{"", "x", "x"}));

class ChangeDriveAndDirTest : public testing::Test {
protected:
    void SetUp() override {
        Root = std::filesystem::canonical(Temporary.Path).string();
        std::filesystem::create_directories(Root + "/one/two words");
    }
    void TearDown() override { SetCurrentDirectory(Before); }

    test::TTempFolder Temporary;
    std::string Root;
    std::string Before = CurrentDirectory();
};

TEST_F(ChangeDriveAndDirTest, MakesTheFolderCurrentAndRemembersItOnItsPlace) {
    const std::string folder = Root + "/one/two words";
    ASSERT_TRUE(ChangeDriveAndDir(folder));
    EXPECT_EQ(CurrentDirectory(), folder);
    EXPECT_EQ(LastFolderOn(PlaceOf(folder, ListPlaces())), folder);
}

TEST_F(ChangeDriveAndDirTest, RemembersARelativePathAsTheFolderItLedTo) {
    ASSERT_TRUE(ChangeDriveAndDir(Root));
    ASSERT_TRUE(ChangeDriveAndDir("one"));
    EXPECT_EQ(CurrentDirectory(), Root + "/one");
    EXPECT_EQ(LastFolderOn(PlaceOf(Root, ListPlaces())), Root + "/one");
}

TEST_F(ChangeDriveAndDirTest, AMissingFolderChangesNothing) {
    ASSERT_TRUE(ChangeDriveAndDir(Root + "/one"));
    const std::string place = PlaceOf(Root, ListPlaces());

    EXPECT_FALSE(ChangeDriveAndDir(Root + "/missing"));
    EXPECT_EQ(CurrentDirectory(), Root + "/one");
    EXPECT_EQ(LastFolderOn(place), Root + "/one");
}

TEST(FillDriveListTest, ListsHomeFirstThenTheRoot) {
    const std::vector<std::string> places = FillDriveList();
    ASSERT_GE(places.size(), 2u);
    EXPECT_EQ(places[0], HomeDirectory());
    EXPECT_EQ(places[1], "/");
}

} // namespace
} // namespace kestra
