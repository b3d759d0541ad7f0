/*
 * Checks the life of the private folder: made on the first request, handed out again until it is
 * removed, and placed under $XDG_RUNTIME_DIR or /tmp. The folder outlives a single call, so it is
 * state the tests share. Each test therefore calls RemovePrivateFolder before its first
 * PrivateFolder, to get a folder made under its own umask and environment, and removes it again at
 * the end.
 */
#include "platform/privatefolder.h"

#include "platform/files.h"
#include "support/environment.h"
#include "support/files.h"
#include "support/tempfolder.h"

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestra {
namespace {

using test::TScopedEnvironment;
using test::TTempFolder;

TEST(PrivateFolderOf, MadeOnceAndOnlyForUs) {
    RemovePrivateFolder();
    const std::string first = PrivateFolder();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(PrivateFolder(), first);
    struct stat st {};
    // lstat does not follow links, so the checks below are about the folder itself and a link to a
    // folder would fail them.
    ASSERT_EQ(lstat(first.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The mask 07777 takes in the setuid, setgid and sticky bits, so a stray one of those fails
    // too.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(st.st_uid, geteuid());
    RemovePrivateFolder();
}

// Under umask 0777 a folder made with mode 0700 ends up with 0000, so the rights have to be given
// in spite of the umask.
TEST(PrivateFolderOf, StrictUmaskStillLeavesTheOwnerItsRights) {
    RemovePrivateFolder();
    const mode_t old = umask(0777);
    const std::string folder = PrivateFolder();
    // The umask belongs to the whole process; it is put back before the ASSERT, which would leave
    // the test early.
    umask(old);
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    RemovePrivateFolder();
}

// Each case prepares $XDG_RUNTIME_DIR inside a scratch folder and says
// whether the private folder must be made there or under /tmp.
struct TRuntimeCase {
    const char* Name;
    // Returns the value the variable gets for this case; nullopt stands for no variable at all.
    std::function<std::optional<std::string>(const TTempFolder&)> Prepare;
    bool UsesRuntimeFolder;
};

class PrivateFolderBase : public testing::TestWithParam<TRuntimeCase> {};

TEST_P(PrivateFolderBase, RuntimeFolderOnlyWhenItIsOurs) {
    TTempFolder scratch;
    const std::optional<std::string> runtime = GetParam().Prepare(scratch);
    TScopedEnvironment variable("XDG_RUNTIME_DIR", runtime);
    // A folder made earlier would be handed out again whatever the variable now says.
    RemovePrivateFolder();
    const std::string folder = PrivateFolder();
    ASSERT_FALSE(folder.empty());
    // The Unset case has no value to dereference, which is fine as long as UsesRuntimeFolder is
    // false there.
    EXPECT_EQ(ParentOf(folder), GetParam().UsesRuntimeFolder ? *runtime : "/tmp");
    EXPECT_TRUE(BaseNameOf(folder).starts_with("kestra-"));
    RemovePrivateFolder();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrivateFolderBase,
    testing::Values(TRuntimeCase{"Ours", [](const TTempFolder& s) { return s.Path; }, true},
                    TRuntimeCase{"Unset", [](const TTempFolder&) { return std::nullopt; }, false},
                    TRuntimeCase{"Relative", [](const TTempFolder&) { return "relative"; }, false},
                    TRuntimeCase{"Missing", [](const TTempFolder& s) { return s.File("missing"); },
                                 false},
                    TRuntimeCase{"AFile",
                                 [](const TTempFolder& s) {
                                     test::WriteFile(s.File("file"), "");
                                     return s.File("file");
                                 },
                                 false},
                    TRuntimeCase{"ALink",
                                 [](const TTempFolder& s) {
                                     // The link leads to the very folder the case Ours accepts, so
                                     // it is refused for being a link and not for its target.
                                     symlink(s.Path.c_str(), s.File("link").c_str());
                                     return s.File("link");
                                 },
                                 false},
                    TRuntimeCase{"SomeoneElses",
                                 [](const TTempFolder& s) {
                                     mkdir(s.File("other").c_str(), 0700);
                                     // Giving a folder away takes root's rights; without them it
                                     // would stay ours and the case would not test what it says.
                                     chown(s.File("other").c_str(), geteuid() + 1, getegid());
                                     return s.File("other");
                                 },
                                 false}),
    [](const testing::TestParamInfo<TRuntimeCase>& info) { return info.param.Name; });

TEST(RemovePrivateFolderOf, RemovesFilesAndLinksButNotWhatLinksPointTo) {
    TTempFolder outside;
    test::WriteFile(outside.File("keep"), "keep");
    RemovePrivateFolder();
    const std::string folder = PrivateFolder();
    test::WriteFile(folder + "/~qorcmd~.tmp", "line\n");
    symlink(outside.File("keep").c_str(), (folder + "/link").c_str());
    // A removal that walked through this link would delete the file keep, which is read back
    // below.
    symlink(outside.Path.c_str(), (folder + "/folderlink").c_str());

    RemovePrivateFolder();
    EXPECT_FALSE(FileExists(folder));
    EXPECT_EQ(test::ReadFile(outside.File("keep")), "keep");
    // Removal also forgets the old path: the next request makes a folder anew.
    EXPECT_NE(PrivateFolder(), "");
    RemovePrivateFolder();
}

} // namespace
} // namespace kestra
