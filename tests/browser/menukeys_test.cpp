// The menu bar of a real window, worked with the keyboard as a user works
// it: along the bar from menu to menu, and into an item by its letter.

#include "panetest.h"
#include "support/files.h"
#include "support/scripteddialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTest>

namespace kestra {
namespace {

using namespace test;

class MenuKeys : public TWindowTest {};

QString OpenMenuTitle() {
    const auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return menu == nullptr ? QString() : menu->title();
}

// Help is an ordinary menu of the bar: the last one, next to File when the
// bar is walked round.
TEST_F(MenuKeys, HelpIsTheLastMenuAlongTheBar) {
    TMainWindow& window = OpenActiveWindow(Folder.Path, Folder.Path);
    QTest::keyClick(&window, Qt::Key_F, Qt::AltModifier);
    ASSERT_EQ(OpenMenuTitle(), "&File");
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Left);
    EXPECT_EQ(OpenMenuTitle(), "&Help");
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Left);
    EXPECT_EQ(OpenMenuTitle(), "PKZip &Options");
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTest::keyClick(&window, Qt::Key_H, Qt::AltModifier);
    EXPECT_EQ(OpenMenuTitle(), "&Help");
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
}

TEST_F(MenuKeys, RefreshFromTheDirectoryMenuReadsTheActivePaneAgain) {
    const std::string left = MakeFolder("left");
    const std::string right = MakeFolder("right");
    MakeFile(right + "/old.txt", "");
    TMainWindow& window = OpenActiveWindow(left, right);
    Click(*window.RightPane(), "old.txt");
    ASSERT_EQ(window.ActivePane(), window.RightPane());
    MakeFile(left + "/new.txt", "");
    MakeFile(right + "/new.txt", "");

    QTest::keyClick(&window, Qt::Key_D, Qt::AltModifier);
    ASSERT_EQ(OpenMenuTitle(), "&Directory");
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_R);
    EXPECT_GE(RowOf(*window.RightPane(), "new.txt"), 0);
    EXPECT_LT(RowOf(*window.LeftPane(), "new.txt"), 0);
}

// Copy from the File menu asks once, copies the selected file into the
// other pane's folder and shows it there; Move takes it out of its own pane.
TEST_F(MenuKeys, CopyAndMoveFromTheFileMenuActOnTheSelectionAndRefreshThePanes) {
    const std::string left = MakeFolder("left");
    const std::string right = MakeFolder("right");
    MakeFile(left + "/a.txt", "a");
    TMainWindow& window = OpenActiveWindow(left, right);
    // Selected once: Copy reads only the other pane again, so the line stays
    // selected for Move.
    Click(*window.LeftPane(), "a.txt");
    const struct {
        Qt::Key Letter;
        const char* Question;
        bool SourceKept;
    } commands[] = {
        {Qt::Key_Y, "OK to copy 1 file  to ", true},
        {Qt::Key_M, "OK to move 1 file  to ", false},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.Question);
        std::remove((right + "/a.txt").c_str());
        // The closed message box handed the focus back to the window.
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QString asked;
        const TScriptedRun run = WhileDialogRuns(
            [&] {
                QTest::keyClick(&window, Qt::Key_F, Qt::AltModifier);
                ASSERT_EQ(OpenMenuTitle(), "&File");
                QTest::keyClick(QApplication::activePopupWidget(), command.Letter);
            },
            [&](QDialog& dialog) {
                auto& box = dynamic_cast<QMessageBox&>(dialog);
                asked = box.text();
                box.button(QMessageBox::Ok)->click();
            });
        EXPECT_TRUE(run.Opened);
        EXPECT_TRUE(run.OtherDialogs.empty());
        EXPECT_EQ(asked.toStdString(), command.Question + right);
        EXPECT_EQ(ReadFile(right + "/a.txt"), "a");
        EXPECT_GE(RowOf(*window.RightPane(), "a.txt"), 0);
        EXPECT_EQ(RowOf(*window.LeftPane(), "a.txt") >= 0, command.SourceKept);
    }
}

// Delete from the File menu and from the Directory menu asks as the user
// expects and moves what it deletes to the desktop's trash, the test's own:
// in Qt's test mode the trash is under HOME/.qttest/share.
TEST_F(MenuKeys, DeleteFromBothMenusMovesTheSelectionToTheTrash) {
    const std::string left = MakeFolder("left");
    const TScopedEnvironment home("HOME", Folder.Path);
    const std::string dataHome = Folder.File(".qttest/share");
    MakeFile(left + "/a.txt", "a");
    MakeFolder("left/tree");
    MakeFile(left + "/tree/.hidden", "h");
    TMainWindow& window = OpenActiveWindow(left, Folder.Path);
    const struct {
        const char* Name;
        Qt::Key Menu;
        std::vector<std::pair<QString, QString>> Asked;
    } commands[] = {
        {"a.txt",
         Qt::Key_F,
         {{"Delete", QString::fromStdString("OK to delete 1 file  from " + left)}}},
        {"tree",
         Qt::Key_D,
         {{"Delete", QString::fromStdString("OK to delete 1 file  from " + left)},
          {"Delete", QString::fromStdString("OK to delete directory - " + left + "/tree")}}},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.Name);
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        Click(*window.LeftPane(), command.Name);
        TMessageBoxes boxes;
        QTest::keyClick(&window, command.Menu, Qt::AltModifier);
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_D);
        EXPECT_EQ(boxes.Seen, command.Asked);
        EXPECT_LT(RowOf(*window.LeftPane(), command.Name), 0);
        EXPECT_TRUE(Exists(dataHome + "/Trash/files/" + command.Name));
        EXPECT_TRUE(Exists(dataHome + "/Trash/info/" + std::string(command.Name) + ".trashinfo"));
    }
    EXPECT_TRUE(Names(left).empty());
}

// Rename from the File menu offers the caret line's folder by its name, takes
// the new one as typed, blanks and all, and shows it in the pane.
TEST_F(MenuKeys, RenameFromTheFileMenuRenamesTheFolderAtTheCaret) {
    const std::string left = MakeFolder("left");
    MakeFolder("left/old docs");
    MakeFile(left + "/old docs/a.txt", "a");
    TMainWindow& window = OpenActiveWindow(left, Folder.Path);
    Click(*window.LeftPane(), "old docs");
    QString title;
    QString offered;
    const TScriptedRun run = WhileDialogRuns(
        [&] {
            QTest::keyClick(&window, Qt::Key_F, Qt::AltModifier);
            ASSERT_EQ(OpenMenuTitle(), "&File");
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_R);
        },
        [&](QDialog& dialog) {
            title = dialog.windowTitle();
            auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("InputText"));
            ASSERT_NE(edit, nullptr);
            offered = edit->text();
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(edit, QStringLiteral("new docs"));
            QTest::keyClick(edit, Qt::Key_Return);
        });
    EXPECT_TRUE(run.Opened);
    EXPECT_TRUE(run.OtherDialogs.empty());
    EXPECT_EQ(title, "Rename File");
    EXPECT_EQ(offered, "old docs");
    EXPECT_EQ(ReadFile(left + "/new docs/a.txt"), "a");
    EXPECT_GE(RowOf(*window.LeftPane(), "new docs"), 0);
    EXPECT_LT(RowOf(*window.LeftPane(), "old docs"), 0);
}

} // namespace
} // namespace kestra
