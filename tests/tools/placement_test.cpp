// Putting extracted files in their places, and changing an archive through
// a copy that is checked before it replaces the archive.

#include "tools/common/archivecopy.h"
#include "tools/common/changecheck.h"
#include "tools/common/placement.h"

#include "platform/files.h"
#include "support/environment.h"
#include "support/files.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace kestra {
namespace {

using test::ReadFile;
using test::TTempFolder;
using test::WriteFile;

constexpr TTool Tool("testtool");
// One fixed time stands for the moment of extraction, so that older and newer files can be set
// around it without asking the clock.
constexpr std::time_t Extracted = 1'000'000'000;

// ReplacesOlder and ReplacesNewer are the outcomes expected for a file already there whose time is
// before or after that of the extracted one.
struct TRuleCase {
    const char* Title;
    TOverwriteRule Rule;
    bool ReplacesOlder;
    bool ReplacesNewer;
};

std::ostream& operator<<(std::ostream& out, const TRuleCase& c) {
    return out << c.Title;
}

class PlacementTest : public ::testing::Test {
protected:
    // The scratch folder lies inside the folder the test then works in, so targets given as bare
    // names, such as "older", are looked for beside scratch and not in it.
    void SetUp() override {
        ASSERT_EQ(::mkdir(Folder.File("scratch").c_str(), 0700), 0);
        InFolder.emplace(Folder.Path);
    }
    // The change of directory ends here, while Folder still exists: gtest calls TearDown before it
    // destroys the fixture's members.
    void TearDown() override { InFolder.reset(); }

    // Makes one extracted file, dated Extracted, and the placement that sends it to name in the
    // current folder. The text carries the name, so Extract("older") gives "member older", which a
    // test can tell from the "mine" of a file that was there before.
    TPlacement Extract(const std::string& name) {
        const std::string path = Folder.File("scratch/" + name);
        WriteFile(path, "member " + name, Extracted);
        return {path, name, "member/" + name};
    }

    TTempFolder Folder;
    // The front-ends work in the folder their session runs in.
    std::optional<test::TScopedCurrentDirectory> InFolder;
};

class PlacementRuleTest : public PlacementTest, public ::testing::WithParamInterface<TRuleCase> {};

// A file not there is always made, in its folder; one that is there is
// replaced as the rule says.
TEST_P(PlacementRuleTest, FollowsTheRule) {
    // Ten seconds either way put these at 999,999,990 and 1,000,000,010, against 1,000,000,000 for
    // both extracted files.
    WriteFile(Folder.File("older"), "mine", Extracted - 10);
    WriteFile(Folder.File("newer"), "mine", Extracted + 10);
    const std::vector<TPlacement> placements{
        Extract("older"), Extract("newer"), {Folder.File("scratch/new"), "a b/new", "new"}};
    // Neither the folder "a b" nor a file in it exists yet, so the rule has nothing to compare and
    // the time of this file does not matter.
    WriteFile(placements[2].Extracted, "member new");
    const TPlacementResult result = PlaceExtracted(Tool, placements, GetParam().Rule);
    EXPECT_TRUE(result.Problems.empty());
    EXPECT_EQ(ReadFile("older"), GetParam().ReplacesOlder ? "member older" : "mine");
    EXPECT_EQ(ReadFile("newer"), GetParam().ReplacesNewer ? "member newer" : "mine");
    EXPECT_EQ(ReadFile("a b/new"), "member new");
    // The new file counts under every rule, and each true flag adds one: 3 placed for Always, 2
    // for OnlyNewer, 1 for Never.
    EXPECT_EQ(result.Placed.size(),
              1u + GetParam().ReplacesOlder + static_cast<std::size_t>(GetParam().ReplacesNewer));
}

// With no flag set both files are replaced. The second flag lets an extracted file replace only
// one older than itself, and the first keeps whatever is there.
INSTANTIATE_TEST_SUITE_P(Rules, PlacementRuleTest,
                         ::testing::Values(TRuleCase{"Always", {}, true, true},
                                           TRuleCase{
                                               "OnlyNewer", {false, true, false}, true, false},
                                           TRuleCase{"Never", {true, false, false}, false, false}),
                         [](const auto& info) { return std::string(info.param.Title); });

TEST_F(PlacementTest, SaysWhatCouldNotBePlaced) {
    ASSERT_EQ(::mkdir(Folder.File("folder").c_str(), 0755), 0);
    // The first placement has a real extracted file, so only the folder at its target stands in
    // the way; for the second, nothing was ever written to scratch.
    const std::vector<TPlacement> placements{Extract("folder"),
                                             {Folder.File("scratch/none"), "none", "none"}};
    // The empty rule replaces files of any age, yet a folder does not give way to it. Problems
    // come in the order of the placements.
    const TPlacementResult result = PlaceExtracted(Tool, placements, {});
    EXPECT_TRUE(result.Placed.empty());
    EXPECT_EQ(result.Problems,
              (std::vector<std::string>{"folder: a folder stands there; the member is not "
                                        "extracted.",
                                        "none: was not extracted."}));
}

class ArchiveCopyTest : public ::testing::Test {
protected:
    TTempFolder Folder;
    // Members are initialised in the order they are declared, so Folder has to stay above Archive,
    // which is built from it.
    const std::string Archive = Folder.File("a b.lzh");
};

// The archive changes only when the copy is committed, and keeps its
// permissions; what else the work leaves goes with the scratch folder.
TEST_F(ArchiveCopyTest, ArchiveChangesOnlyOnCommit) {
    WriteFile(Archive, "old");
    ASSERT_EQ(::chmod(Archive.c_str(), 0640), 0);
    {
        TArchiveCopy copy(Archive, "");
        ASSERT_TRUE(copy.Ready());
        EXPECT_EQ(ReadFile(copy.Path()), "old");
        WriteFile(copy.Path(), "dropped");
        WriteFile(copy.Folder() + "/a b.bak", "backup");
    }
    // The copy went out of scope without a Commit, so neither "dropped" nor the backup beside it
    // may reach the archive's folder.
    EXPECT_EQ(ReadFile(Archive), "old");
    std::vector<TFileInfo> left;
    ASSERT_TRUE(ReadFolder(Folder.Path, left));
    EXPECT_EQ(left.size(), 1u);

    // This copy works in the archive's own folder, given by name, where the first one left the
    // choice to the class.
    TArchiveCopy copy(Archive, Folder.File(""));
    WriteFile(copy.Path(), "new");
    ASSERT_TRUE(copy.Commit());
    EXPECT_EQ(ReadFile(Archive), "new");
    struct stat info {};
    ASSERT_EQ(::stat(Archive.c_str(), &info), 0);
    // The mask takes off the file type bits that st_mode also holds and leaves the permissions.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(ArchiveCopyTest, NewArchiveAndRefusedLink) {
    // An archive that does not exist yet is no error: the copy is ready, but its path names no
    // file until the work makes one.
    TArchiveCopy fresh(Archive, "");
    ASSERT_TRUE(fresh.Ready());
    EXPECT_FALSE(FileExists(fresh.Path()));
    WriteFile(fresh.Path(), "made");
    ASSERT_TRUE(fresh.Commit());
    EXPECT_EQ(ReadFile(Archive), "made");

    const std::string link = Folder.File("link.lzh");
    ASSERT_EQ(::symlink(Archive.c_str(), link.c_str()), 0);
    // The link leads to the archive just committed, so it is refused for being a link and not for
    // leading nowhere.
    EXPECT_FALSE(TArchiveCopy(link, "").Ready());
    // A work folder that does not exist also leaves the copy not ready, though the archive itself
    // is fine.
    EXPECT_FALSE(TArchiveCopy(Archive, Folder.File("no such folder")).Ready());
}

// Before and After are the archive's listings around the change, Deleted and Added what the
// backend was asked to do, and Problems the exact messages expected, in order.
struct TCheckCase {
    const char* Title;
    std::vector<TMemberFacts> Before;
    std::vector<TMemberFacts> After;
    std::set<std::string> Deleted;
    std::vector<TSourceFile> Added;
    std::vector<std::string> Problems;
};

std::ostream& operator<<(std::ostream& out, const TCheckCase& c) {
    return out << c.Title;
}

class ChangeCheckTest : public ::testing::TestWithParam<TCheckCase> {};

// What a backend left is checked member by member: nothing it was to do is
// missing, and nothing else is gone.
TEST_P(ChangeCheckTest, FindsWhatIsWrong) {
    const TCheckCase& c = GetParam();
    EXPECT_EQ(CheckArchiveChange("arc", c.Before, c.After, {c.Deleted, c.Added}), c.Problems);
}

// An added member must be listed with its source's size: b with 2 bytes for a source of 3 is
// reported under the source's path. Members of the same name are counted, so x listed twice before
// and once after is one loss.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeCheckTest,
    ::testing::Values(
        TCheckCase{"Added", {{"a", 1}}, {{"a", 1}, {"b", 3}}, {}, {{"src/b", "b", 3}}, {}},
        TCheckCase{"Replaced", {{"a", 1}}, {{"a", 5}}, {}, {{"a", "a", 5}}, {}},
        TCheckCase{"AddedCutShort",
                   {},
                   {{"b", 2}},
                   {},
                   {{"src/b", "b", 3}},
                   {"src/b: arc did not put it into the archive."}},
        TCheckCase{"OtherMemberLost",
                   {{"a", 1}, {"c", 1}, {"x", 1}, {"x", 1}},
                   {{"a", 1}, {"b", 3}, {"x", 1}},
                   {},
                   {{"b", "b", 3}},
                   {"c: arc lost this member.", "x: arc lost this member."}},
        TCheckCase{"Deleted", {{"a", 1}, {"b", 1}}, {{"a", 1}}, {"b"}, {}, {}},
        TCheckCase{"NotDeleted",
                   {{"a", 1}, {"b", 1}},
                   {{"a", 1}, {"b", 1}},
                   {"b"},
                   {},
                   {"b: arc did not delete it."}}),
    [](const auto& info) { return std::string(info.param.Title); });

// Only a change that checks out replaces the archive.
TEST_F(ArchiveCopyTest, OnlyACheckedChangeIsCommitted) {
    WriteFile(Archive, "old");
    {
        TArchiveCopy copy(Archive, "");
        WriteFile(copy.Path(), "wrong");
        // Without a listing of the changed archive nothing can be checked, so nothing is
        // committed.
        EXPECT_EQ(CommitCheckedChange(Tool, "jlha", Archive, copy, {{"a", 1}}, std::nullopt, {}),
                  ExitNotDone);
        // Here there is a listing, but it lacks a, which was there before and was not to be
        // deleted.
        EXPECT_EQ(CommitCheckedChange(Tool, "jlha", Archive, copy, {{"a", 1}}, {{}}, {}),
                  ExitNotDone);
    }
    EXPECT_EQ(ReadFile(Archive), "old");
    TArchiveCopy copy(Archive, "");
    WriteFile(copy.Path(), "right");
    // Member a is listed with the same size before and after and no change was asked for, so the
    // check finds nothing and the copy replaces the archive.
    EXPECT_EQ(CommitCheckedChange(Tool, "jlha", Archive, copy, {{"a", 1}}, {{{"a", 1}}}, {}),
              ExitDone);
    EXPECT_EQ(ReadFile(Archive), "right");
}

} // namespace
} // namespace kestra
