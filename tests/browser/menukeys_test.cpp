// The menu bar of a real window, worked with the keyboard as a user works
// it: along the bar from menu to menu, and into an item by its letter.

#include "panetest.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

namespace kestra {
namespace {

using namespace test;

class MenuKeys : public TWindowTest {
protected:
    TMainWindow& OpenActiveWindow(const std::string& left, const std::string& right) {
        TMainWindow& window = OpenWindow(left, right);
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        return window;
    }
};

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

} // namespace
} // namespace kestra
