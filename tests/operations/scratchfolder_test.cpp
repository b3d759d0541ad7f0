// The work folder the scratch folders go in, as the settings name it:
// Kestra's own cache folder is made when it is missing; any other folder
// that is missing, a dangling link or cannot be written is told, with the
// way out; a link to a folder is followed and stays a link.

#include "operations/scratchfolder.h"
#include "operationsession.h"
#include "platform/profile.h"
#include "support/environment.h"
#include "support/files.h"
#include "support/tmpfs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>

namespace kestra {
namespace {

namespace fs = std::filesystem;

using TWorkFolderTest = test::OperationSession;

struct TWorkCase {
    const char* Name;
    // Makes what the settings name; the name.
    std::function<std::string()> Prepare;
    // The message, "%s" for the name; empty when the scratch folder is made.
    std::string Told;
};

TEST_F(TWorkFolderTest, IsMadeOrToldAndALinkIsFollowed) {
    const test::TScopedEnvironment cache("XDG_CACHE_HOME", Folder.File("cache"));
    test::TTmpfs readOnly(64 << 10);
    readOnly.MakeReadOnly();
    const std::string missing = " does not exist. Choose another one in Path Setup.";
    const TWorkCase cases[] = {
        {"Kestra's own folder, missing", [] { return DefaultWorkDirectory(); }, ""},
        {"another folder, missing", [this] { return Folder.File("gone"); },
         "The work directory %s" + missing},
        {"a link to a folder",
         [this] {
             fs::create_directory_symlink(WorkFolder, Folder.File("work link"));
             return Folder.File("work link");
         },
         ""},
        {"a dangling link",
         [this] {
             fs::create_directory_symlink(Folder.File("nowhere"), Folder.File("dangling"));
             return Folder.File("dangling");
         },
         "The work directory %s" + missing},
        {"a file",
         [this] {
             EXPECT_TRUE(test::WriteFile(Folder.File("plain"), "x"));
             return Folder.File("plain");
         },
         "The work directory %s is not a directory. Choose another one in Path Setup."},
        {"read-only", [&readOnly] { return readOnly.Path; },
         "The work directory %s cannot be written. Choose another one in Path Setup."},
    };
    for (const TWorkCase& c : cases) {
        SCOPED_TRACE(c.Name);
        User.Messages.clear();
        TOperationContext context = Context(FolderPane({}));
        context.WorkDirectory = c.Prepare();
        const bool wasLink = fs::is_symlink(context.WorkDirectory);
        std::string madeIn;
        {
            const auto scratch = TScratchFolder::Make(context, "Convert", "convert");
            ASSERT_EQ(scratch.has_value(), c.Told.empty());
            if (scratch) {
                EXPECT_TRUE(fs::is_directory(scratch->Path()));
                EXPECT_EQ(fs::canonical(fs::path(scratch->Path()).parent_path()),
                          fs::canonical(context.WorkDirectory));
                madeIn = scratch->Path();
            }
        }
        if (c.Told.empty()) {
            EXPECT_TRUE(User.Messages.empty());
            EXPECT_FALSE(test::Exists(madeIn)) << "the scratch folder stayed";
            EXPECT_EQ(fs::is_symlink(context.WorkDirectory), wasLink);
            continue;
        }
        std::string told = c.Told;
        told.replace(told.find("%s"), 2, context.WorkDirectory);
        ASSERT_EQ(User.Messages.size(), 1u);
        EXPECT_EQ(User.Messages[0].Text, told);
        EXPECT_EQ(User.Messages[0].Caption, "Convert");
    }
}

} // namespace
} // namespace kestra
