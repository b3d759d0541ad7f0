#include "shell/shellpaths.h"

#include "platform/files.h"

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

TEST(FillDriveListTest, ListsHomeFirstThenTheRoot) {
    const std::vector<std::string> places = FillDriveList();
    ASSERT_GE(places.size(), 2u);
    EXPECT_EQ(places[0], HomeDirectory());
    EXPECT_EQ(places[1], "/");
}

} // namespace
} // namespace kestra
