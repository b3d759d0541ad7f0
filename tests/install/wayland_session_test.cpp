// Run by wayland_test.sh under a headless Wayland compositor with Xwayland
// beside it, so both WAYLAND_DISPLAY and DISPLAY are set: Qt takes Wayland by
// its own order, the main window shows there, and a compress started from it
// runs its session in the real terminal under Xwayland.

#include "app/mainwindow.h"
#include "browser/browserpane.h"
#include "formats/directoryreader.h"
#include "formats/zipreader.h"
#include "operations/commandids.h"
#include "platform/profile.h"
#include "support/files.h"
#include "support/scripteddialog.h"
#include "support/tempfolder.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

namespace kestra {
namespace {

TEST(Wayland, TheWindowShowsNativelyAndACompressRunsItsSession) {
    ASSERT_EQ(QGuiApplication::platformName(), "wayland");

    test::TTempFolder folder;
    const std::string source = folder.File("source");
    const std::string target = folder.File("target");
    std::filesystem::create_directories(source);
    std::filesystem::create_directories(target);
    ASSERT_TRUE(test::WriteFile(source + "/one.txt", "under wayland\n"));
    const std::string ini = folder.File("kestra.ini");
    // No first run; no pause, so the terminal closes by itself.
    for (const auto& [key, value] : {std::pair{"Version", "2.0"}, std::pair{"ShellConfig", "00"},
                                     std::pair{"ShellTerminal", "xterm"}}) {
        ASSERT_TRUE(WritePrivateProfileString("Kestra", key, value, ini));
    }

    TMainWindow window(TStartup{ini, KESTRA_PROGRAM_DIR, folder.Path, {source, target}},
                       QStringLiteral("Kestra 2.0"));
    window.SetupWindow();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    window.LeftPane()->SelectAll();
    const test::TScriptedRun run =
        test::WhileDialogRuns([&] { window.Command(CM_COMPRESS); },
                              [](QDialog& dialog) {
                                  // Keys are not simulated: the headless
                                  // compositor has no seat, and Qt's Wayland
                                  // text input fails on a key without one.
                                  if (auto* name = test::FindControl<QLineEdit>(dialog, 1001)) {
                                      name->setText(QStringLiteral("packed"));
                                  }
                                  test::Click(dialog, 1);
                              });
    EXPECT_TRUE(run.Opened);
    EXPECT_TRUE(run.OtherDialogs.empty());

    TArchiveDirectory directory;
    ASSERT_EQ(ReadArchiveDirectory(target + "/packed.zip", directory, ReadZipDirectory), 0);
    ASSERT_EQ(directory.Members.size(), 1U);
    EXPECT_EQ(directory.Members[0].Name, "one.txt");
    EXPECT_EQ(directory.Members[0].Size, 14U);
}

} // namespace
} // namespace kestra

int main(int argc, char** argv) {
    // No platform is forced: the test is that Qt's own order finds Wayland.
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
