// The pane commands of the Directory menu in a real window: Create, Set
// Startup Directory, Select Wildcards and Select All, chosen with the keys
// along the menu bar, on real folders and a real archive.

#include "operations/commandids.h"
#include "panetest.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "support/scripteddialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTest>

#include <filesystem>

namespace kestra {
namespace {

using namespace test;

// Info-ZIP's archive of README.TXT, docs/guide.txt and empty.dat.
const std::string ThreeZip = std::string(KESTRA_TEST_DATA) + "/zip/three.zip";

class PaneCommands : public TWindowTest {
protected:
    // Opens the Directory menu and chooses the item of letter, from the
    // active pane's list as a user would.
    static void ChooseFromDirectoryMenu(TMainWindow& window, Qt::Key letter) {
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        window.ActivePane()->FileList()->setFocus();
        QTest::keyClick(&window, Qt::Key_D, Qt::AltModifier);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->title(), "&Directory");
        QTest::keyClick(menu, letter);
    }
};

// The texts of the grayed items of the bar's menu of letter, as it opens.
QStringList GrayedItems(TMainWindow& window, Qt::Key letter) {
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, letter, Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) {
        ADD_FAILURE() << "no menu opened";
        return {};
    }
    QStringList grayed;
    for (const QAction* action : menu->actions()) {
        if (!action->isEnabled()) {
            grayed << action->text();
        }
    }
    QTest::keyClick(menu, Qt::Key_Escape);
    return grayed;
}

// In an archive every member but the close line; in a folder every line
// but the parent line, directories too.
TEST_F(PaneCommands, SelectAllLeavesOutTheLineThatLeaves) {
    const std::string left = MakeFolder("left");
    MakeFolder("left/sub");
    MakeFile(left + "/a.txt", "a");
    std::filesystem::copy_file(ThreeZip, left + "/three.zip");
    TMainWindow& window = OpenActiveWindow(left, Folder.Path);
    TBrowserPane& pane = *window.LeftPane();

    DoubleClick(pane, "three.zip");
    ASSERT_NE(pane.Location().ArchiveId, TArchiverId::None);
    window.Command(CM_SELECT_ALL);
    EXPECT_EQ(SelectedNames(pane), (QStringList{"docs/guide.txt", "empty.dat", "README.TXT"}));
    EXPECT_EQ(SummaryOf(pane), "1248 bytes in 3 selected files");

    DoubleClick(pane, "..");
    ASSERT_EQ(pane.Location().ArchiveId, TArchiverId::None);
    ChooseFromDirectoryMenu(window, Qt::Key_A);
    EXPECT_EQ(SelectedNames(pane), (QStringList{"sub", "a.txt", "three.zip"}));
    EXPECT_EQ(
        SummaryOf(pane),
        QString("%1 bytes in 3 selected files").arg(1 + std::filesystem::file_size(ThreeZip)));
}

// The patterns add files, never directories, to what was selected; they are
// there again the next time, and Cancel leaves both patterns and selection.
TEST_F(PaneCommands, WildCardsAddTheFilesTheyTake) {
    const std::string left = MakeFolder("left");
    MakeFolder("left/folder.zip");
    for (const char* name : {"a.zip", "b.arj", "c.txt", "report.2024.zip", "UPPER.ZIP", "readme"}) {
        MakeFile(left + "/" + name, "x");
    }
    TMainWindow& window = OpenActiveWindow(left, Folder.Path);
    TBrowserPane& pane = *window.LeftPane();
    Click(pane, "c.txt");

    const QString longPattern = "report.2024" + QString(20, '?') + ".*";
    TScriptedRun run = WhileDialogRuns([&] { ChooseFromDirectoryMenu(window, Qt::Key_W); },
                                       [&](QDialog& dialog) {
                                           EXPECT_EQ(dialog.windowTitle(), "Select Wild Cards");
                                           Type(dialog, 101, "*.zip");
                                           Type(dialog, 105, longPattern);
                                           Type(dialog, 103, "*.arj");
                                           Click(dialog, IDOK);
                                       });
    EXPECT_TRUE(run.Opened);
    EXPECT_FALSE(run.StayedOpen);
    const QStringList selected{"a.zip", "b.arj", "c.txt", "report.2024.zip"};
    EXPECT_EQ(SelectedNames(pane), selected);

    pane.FileList()->clearSelection();
    run = WhileDialogRuns([&] { ChooseFromDirectoryMenu(window, Qt::Key_W); },
                          [&](QDialog& dialog) {
                              EXPECT_EQ(TextOf(dialog, 101), "*.zip");
                              EXPECT_EQ(TextOf(dialog, 102), "");
                              EXPECT_EQ(TextOf(dialog, 103), "*.arj");
                              EXPECT_EQ(TextOf(dialog, 105), longPattern);
                              Type(dialog, 101, "*.*");
                              Click(dialog, IDCANCEL);
                          });
    EXPECT_TRUE(run.Opened);
    EXPECT_TRUE(SelectedNames(pane).isEmpty());

    WhileDialogRuns([&] { ChooseFromDirectoryMenu(window, Qt::Key_W); },
                    [&](QDialog& dialog) {
                        EXPECT_EQ(TextOf(dialog, 101), "*.zip");
                        Click(dialog, IDOK);
                    });
    EXPECT_EQ(SelectedNames(pane), (QStringList{"a.zip", "b.arj", "report.2024.zip"}));
}

// The folder typed is made and listed; a name taken is reported with the
// system's reason and the pane is read again all the same.
TEST_F(PaneCommands, CreateDirectoryMakesAndListsTheFolder) {
    const std::string left = MakeFolder("left");
    TMainWindow& window = OpenActiveWindow(left, Folder.Path);
    TBrowserPane& pane = *window.LeftPane();

    QString prompt;
    const TScriptedRun run =
        WhileDialogRuns([&] { ChooseFromDirectoryMenu(window, Qt::Key_C); },
                        [&](QDialog& dialog) {
                            EXPECT_EQ(dialog.windowTitle(), "Create New Directory");
                            auto* edit = dialog.findChild<QLineEdit*>("InputText");
                            ASSERT_NE(edit, nullptr);
                            edit->setText("new folder");
                            dialog.accept();
                        });
    EXPECT_TRUE(run.Opened);
    EXPECT_TRUE(run.OtherDialogs.empty());
    EXPECT_TRUE(IsDirectory(left + "/new folder"));
    EXPECT_GE(RowOf(pane, "new folder"), 0);

    MakeFile(left + "/late.txt", "");
    TMessageBoxes boxes;
    WhileDialogRuns([&] { ChooseFromDirectoryMenu(window, Qt::Key_C); },
                    [&](QDialog& dialog) {
                        dialog.findChild<QLineEdit*>("InputText")->setText("new folder");
                        dialog.accept();
                    });
    ASSERT_EQ(boxes.Seen.size(), 1u);
    EXPECT_EQ(boxes.Seen[0].first, "Create New Directory");
    EXPECT_EQ(boxes.Seen[0].second.toStdString(),
              "Cannot create the directory new folder: " + ErrorText(EEXIST) + ".");
    EXPECT_GE(RowOf(pane, "late.txt"), 0);
}

// The right pane's folder goes under its own key, asked first.
TEST_F(PaneCommands, SetStartupDirectoryWritesTheActivePanesKey) {
    const std::string left = MakeFolder("left");
    const std::string right = MakeFolder("right");
    MakeFile(right + "/a.txt", "");
    std::filesystem::copy_file(ThreeZip, left + "/three.zip");
    TMainWindow& window = OpenActiveWindow(left, right);
    Click(*window.RightPane(), "a.txt");
    ASSERT_EQ(window.ActivePane(), window.RightPane());

    {
        TMessageBoxes boxes;
        ChooseFromDirectoryMenu(window, Qt::Key_T);
        ASSERT_EQ(boxes.Seen.size(), 1u);
        EXPECT_EQ(boxes.Seen[0].first, "Startup Directory");
        EXPECT_EQ(boxes.Seen[0].second.toStdString(),
                  "OK to make '" + right + "' the start up directory");
    }
    EXPECT_EQ(GetPrivateProfileString("Kestra", "Browser2Path", "", 4096, window.IniFileName),
              right);
    EXPECT_EQ(GetPrivateProfileString("Kestra", "Browser1Path", "", 4096, window.IniFileName),
              left);
}

// With a member selected, what works on folders is grayed in both menus;
// what works on members is not.
TEST_F(PaneCommands, InAnArchiveTheFolderCommandsAreGrayed) {
    const std::string left = MakeFolder("left");
    std::filesystem::copy_file(ThreeZip, left + "/three.zip");
    TMainWindow& window = OpenActiveWindow(left, Folder.Path);
    DoubleClick(*window.LeftPane(), "three.zip");
    Click(*window.LeftPane(), "empty.dat");
    ASSERT_EQ(window.ActivePane(), window.LeftPane());
    EXPECT_EQ(GrayedItems(window, Qt::Key_D),
              (QStringList{"&Create...", "&Delete", "Set S&tartup Directory"}));
    const QStringList fileMenu = GrayedItems(window, Qt::Key_F);
    for (const char* grayed : {"&Move", "Sc&an", "&Rename", "UU&Encode"}) {
        EXPECT_TRUE(fileMenu.contains(grayed)) << grayed;
    }
    for (const char* enabled : {"Cop&y", "&Delete", "&Compress", "&Uncompress"}) {
        EXPECT_FALSE(fileMenu.contains(enabled)) << enabled;
    }
}

} // namespace
} // namespace kestra
