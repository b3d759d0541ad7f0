/*
 * Checks how settings are read from and written to an ini file: defaults, stored values, the
 * panes' start folders and the version mark. Each test that needs a file makes its own in a
 * temporary folder, so none depends on what another wrote or on the user's settings.
 */
#include "app/kestrasettings.h"
#include "platform/profile.h"
#include "support/environment.h"
#include "support/files.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

namespace kestra {
namespace {

using test::TTempFolder;

// The first character stands for hiding the shell and the second for pausing, and both directions
// are checked: "10" reads as hide without pause, and hide without pause is written as "10". A
// character that is not zero, such as x, counts as on.
TEST(KestraSettings, ShellConfigOnlyZeroMeansOff) {
    struct {
        const char* Value;
        bool Hide, Pause;
    } const cases[] = {
        {"1", true, true}, // the missing second character reads as on
        {"00", false, false}, {"10", true, false}, {"x", true, true}, {"01", false, true},
    };
    for (const auto& c : cases) {
        bool hide = false, pause = false;
        ReadShellConfig(c.Value, hide, pause);
        EXPECT_EQ(hide, c.Hide) << c.Value;
        EXPECT_EQ(pause, c.Pause) << c.Value;
    }
    EXPECT_EQ(ShellConfig(true, false), "10");
    EXPECT_EQ(ShellConfig(false, true), "01");
}

// The work folder is not the folder Kestra happened to start in, which
// would collect scratch folders wherever a desktop menu started it.
TEST(KestraSettings, MissingFileGivesEveryDefault) {
    TTempFolder folder;
    // Fixes the cache folder from which the default work folder is derived, so the result does not
    // depend on who runs the test.
    const test::TScopedEnvironment cache("XDG_CACHE_HOME", "/var/cache/someone");
    const auto s = ReadKestraSettings(folder.File("kestra.ini"), "/opt/kestra", "/home/user");
    EXPECT_EQ(s.ProgramDirectory, "/opt/kestra");
    EXPECT_EQ(s.WorkDirectory, "/var/cache/someone/kestra");
    EXPECT_EQ(s.Browser1Path, "/home/user");
    EXPECT_EQ(s.Browser2Path, "/home/user");
    EXPECT_EQ(s.EditorName, "xdg-open");
    EXPECT_EQ(s.ScanProgramName, "scan");
    EXPECT_EQ(s.ShellTerminal, "");
    EXPECT_FALSE(s.HideShell);
    EXPECT_FALSE(s.PauseBetweenCommands);
    EXPECT_TRUE(s.DeleteToTrash);
    EXPECT_TRUE(IsFirstRun(folder.File("kestra.ini")));
}

TEST(KestraSettings, StoredValuesWinWithoutRegardToCase) {
    TTempFolder folder;
    const auto ini = folder.File("kestra.ini");
    // Section and key are deliberately written in another case than the settings' usual spelling.
    ASSERT_TRUE(WritePrivateProfileString("KESTRA", "browser1path", "/srv/a b", ini));
    ASSERT_TRUE(WritePrivateProfileString("Kestra", "ShellConfig", "10", ini));
    ASSERT_TRUE(WritePrivateProfileString("Kestra", "EditorName", "mousepad", ini));
    ASSERT_TRUE(WritePrivateProfileString("Kestra", "deletetotrash", "0", ini));
    const auto s = ReadKestraSettings(ini, "/opt/kestra", "/home/user");
    EXPECT_EQ(s.Browser1Path, "/srv/a b");
    // A key that was not stored keeps its default even though its neighbour is set.
    EXPECT_EQ(s.Browser2Path, "/home/user");
    EXPECT_EQ(s.EditorName, "mousepad");
    EXPECT_FALSE(s.DeleteToTrash);
    EXPECT_TRUE(s.HideShell);
    EXPECT_FALSE(s.PauseBetweenCommands);
}

// Each pane starts where it was set to start; a file that cannot be
// written says so.
TEST(KestraSettings, StartupDirectoryIsThePanesOwnKey) {
    TTempFolder folder;
    const auto ini = folder.File("kestra.ini");
    // The character picks the pane's key. Writing the second pane first and then the first shows
    // that neither write disturbs the other.
    ASSERT_EQ(WriteStartupDirectory(ini, '2', "/srv/right side"), "");
    ASSERT_EQ(WriteStartupDirectory(ini, '1', "/srv/left"), "");
    EXPECT_EQ(GetPrivateProfileString("Kestra", "browser2Path", "", 100, ini), "/srv/right side");
    const auto s = ReadKestraSettings(ini, "/opt/kestra", "/home/user");
    EXPECT_EQ(s.Browser1Path, "/srv/left");
    EXPECT_EQ(s.Browser2Path, "/srv/right side");
    // A plain file takes the place of the parent folder, so making the folder fails for every
    // user, root included, which a test based on permissions would not ensure.
    ASSERT_TRUE(test::WriteFile(folder.File("file"), ""));
    EXPECT_EQ(WriteStartupDirectory(folder.File("file/kestra.ini"), '1', "/srv"),
              "its folder cannot be made (Not a directory)");
}

TEST(KestraSettings, VersionMarksTheFirstRunDone) {
    TTempFolder folder;
    const auto ini = folder.File("kestra.ini");
    // A version entry alone is not enough: one left by 1.9 still counts as a first run until
    // WriteVersion replaces it with 2.0.
    ASSERT_TRUE(WritePrivateProfileString("Kestra", "Version", "1.9", ini));
    EXPECT_TRUE(IsFirstRun(ini));
    ASSERT_TRUE(WriteVersion(ini));
    EXPECT_FALSE(IsFirstRun(ini));
    EXPECT_EQ(GetPrivateProfileString("Kestra", "Version", "", 10, ini), "2.0");
}

} // namespace
} // namespace kestra
