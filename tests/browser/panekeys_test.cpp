// The keyboard of a pane's file list in a real window: keys sent to the
// widget that has the focus, as the windowing system sends them.

#include "panetest.h"
#include "support/scripteddialog.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <filesystem>

namespace kestra {
namespace {

using namespace test;

class PaneKeys : public TWindowTest {
protected:
    void SetUp() override {
        Home = MakeFolder("home");
        MakeFolder("home/docs");
        for (const char* name :
             {"alpha.txt", "another.txt", "beta.txt", "Gamma.txt", "notes.txt"}) {
            MakeFile(Home + "/" + name, "x");
        }
        std::filesystem::copy_file(std::string(KESTRA_TEST_DATA) + "/zip/three.zip",
                                   Home + "/three.zip");
        Other = MakeFolder("other");
    }

    std::string Home;
    std::string Other;
};

QString CaretName(const TBrowserPane& pane) {
    const auto caret = pane.CaretItemName();
    return caret ? QString::fromStdString(caret->Name) : QString();
}

// Each case starts on a new window whose left pane lists home, active and
// with the focus, the caret on alpha.txt and nothing selected; a file made
// after the listing shows only once the pane is read again. A dialog the
// keys open is cancelled.
TEST_F(PaneKeys, KeysMoveMarkOpenSwitchAndChooseCommands) {
    using K = QKeyCombination;
    const QString all[] = {"docs",      "alpha.txt", "another.txt", "beta.txt",
                           "Gamma.txt", "notes.txt", "three.zip"};
    const K pause = Qt::Key_unknown; // longer than the keyboard's input interval
    const struct {
        const char* What;
        std::vector<K> Keys;
        QString Caret;
        QStringList Selected;
        bool LeftActive;
        std::string Shows;   // the left pane's title after home, ".." for home's parent
        QString Dialog = {}; // the caption of the dialog that opened, empty when none
        bool Refreshed = false;
    } cases[] = {
        {"down", {Qt::Key_Down}, "another.txt", {}, true, ""},
        {"up", {Qt::Key_Up}, "docs", {}, true, ""},
        {"home", {Qt::Key_Home}, "..", {}, true, ""},
        {"end", {Qt::Key_End}, "three.zip", {}, true, ""},
        {"page down to the last line", {Qt::Key_PageDown}, "three.zip", {}, true, ""},
        {"page up to the first line", {Qt::Key_PageUp}, "..", {}, true, ""},
        {"space marks", {Qt::Key_Space}, "alpha.txt", {"alpha.txt"}, true, ""},
        {"space unmarks", {Qt::Key_Space, Qt::Key_Space}, "alpha.txt", {}, true, ""},
        {"insert marks and moves down",
         {Qt::Key_Insert, Qt::Key_Insert},
         "beta.txt",
         {"alpha.txt", "another.txt"},
         true,
         ""},
        {"moving keeps the marks",
         {Qt::Key_Space, Qt::Key_End, Qt::Key_Up, Qt::Key_Home},
         "..",
         {"alpha.txt"},
         true,
         ""},
        {"tab", {Qt::Key_Tab}, "alpha.txt", {}, false, ""},
        {"tab and back", {Qt::Key_Tab, Qt::Key_Tab}, "alpha.txt", {}, true, ""},
        {"shift tab", {Qt::SHIFT | Qt::Key_Backtab}, "alpha.txt", {}, false, ""},
        {"letters find a name", {Qt::Key_G}, "Gamma.txt", {}, true, ""},
        {"a name, not its line's text", {Qt::Key_D, Qt::Key_O}, "docs", {}, true, ""},
        {"more letters", {Qt::Key_A, Qt::Key_N}, "another.txt", {}, true, ""},
        {"a pause begins anew", {Qt::Key_A, pause, Qt::Key_N}, "notes.txt", {}, true, ""},
        {"no name starts so", {Qt::Key_Z}, "alpha.txt", {}, true, ""},
        {"ctrl a", {Qt::CTRL | Qt::Key_A}, "alpha.txt", {std::begin(all), std::end(all)}, true, ""},
        {"enter a folder", {Qt::Key_Up, Qt::Key_Return}, "", {}, true, "/docs"},
        {"enter and backspace",
         {Qt::Key_Up, Qt::Key_Return, Qt::Key_Backspace},
         "",
         {},
         true,
         "",
         "",
         true},
        {"backspace leaves", {Qt::Key_Backspace}, "", {}, true, ".."},
        {"enter opens an archive", {Qt::Key_End, Qt::Key_Return}, "", {}, true, "/three.zip"},
        {"backspace closes it",
         {Qt::Key_End, Qt::Key_Return, Qt::Key_Backspace},
         "",
         {},
         true,
         "",
         "",
         true},
        {"ctrl r", {Qt::CTRL | Qt::Key_R}, "", {}, true, "", "", true},
        {"plus", {Qt::Key_Plus}, "alpha.txt", {}, true, "", "Select Wild Cards"},
        {"f5", {Qt::Key_Space, Qt::Key_F5}, "alpha.txt", {"alpha.txt"}, true, "", "Copy"},
        {"f5 needs a selection", {Qt::Key_F5}, "alpha.txt", {}, true, ""},
        {"f6", {Qt::Key_Space, Qt::Key_F6}, "alpha.txt", {"alpha.txt"}, true, "", "Move"},
        {"shift f6",
         {Qt::Key_Space, Qt::SHIFT | Qt::Key_F6},
         "alpha.txt",
         {"alpha.txt"},
         true,
         "",
         "Rename File"},
        {"f7", {Qt::Key_F7}, "alpha.txt", {}, true, "", "Create New Directory"},
        // A Delete cancelled at its question leaves the pane as it was.
        {"f8", {Qt::Key_Space, Qt::Key_F8}, "alpha.txt", {"alpha.txt"}, true, "", "Delete"},
        {"delete", {Qt::Key_Space, Qt::Key_Delete}, "alpha.txt", {"alpha.txt"}, true, "", "Delete"},
        {"f3 is grayed for a text file",
         {Qt::Key_Space, Qt::Key_F3},
         "alpha.txt",
         {"alpha.txt"},
         true,
         ""},
        {"f6 is grayed in an archive",
         {Qt::Key_End, Qt::Key_Return, Qt::Key_End, Qt::Key_Space, Qt::Key_F6},
         "README.TXT",
         {"README.TXT"},
         true,
         "/three.zip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TMainWindow& window = OpenActiveWindow(Home, Other);
        TBrowserPane& left = *window.LeftPane();
        left.FileList()->setFocus();
        left.FileList()->selectionModel()->setCurrentIndex(
            left.FileList()->model()->index(RowOf(left, "alpha.txt"), 0),
            QItemSelectionModel::NoUpdate);
        ASSERT_TRUE(SelectedNames(left).isEmpty());
        MakeFile(Home + "/new.txt", "");

        QString dialog;
        const TScriptedRun run = WhileDialogRuns(
            [&] {
                for (const K key : c.Keys) {
                    if (key == pause) {
                        QTest::qWait(QApplication::keyboardInputInterval() + 100);
                    } else {
                        QTest::keyClick(QApplication::focusWidget(), key.key(),
                                        key.keyboardModifiers());
                    }
                }
            },
            [&](QDialog& shown) {
                dialog = shown.windowTitle();
                // The keys of the lists choose nothing from a dialog.
                QTest::keyClick(&shown, Qt::Key_F7);
                shown.reject();
            });
        EXPECT_EQ(dialog, c.Dialog);
        EXPECT_TRUE(run.OtherDialogs.empty());
        TBrowserPane& active = c.LeftActive ? left : *window.RightPane();
        EXPECT_EQ(window.ActivePane(), &active);
        if (c.Dialog.isEmpty()) { // a closed dialog leaves the focus to the window manager
            EXPECT_EQ(QApplication::focusWidget(), active.FileList());
        }
        if (!c.Caret.isEmpty()) {
            EXPECT_EQ(CaretName(left), c.Caret);
        }
        EXPECT_EQ(SelectedNames(left), c.Selected);
        EXPECT_EQ(TitleOf(left).toStdString(), c.Shows == ".." ? Folder.Path : Home + c.Shows);
        EXPECT_EQ(RowOf(left, "new.txt") >= 0, c.Refreshed);
        std::filesystem::remove(Home + "/new.txt");
    }
}

// A page is what the list shows: Page Down brings a line that was out of
// sight into view, Page Up goes back to the line it started from.
TEST_F(PaneKeys, PageKeysMoveByWhatTheListShows) {
    for (int i = 0; i < 200; ++i) {
        MakeFile(Other + "/" + std::to_string(1000 + i), "");
    }
    TMainWindow& window = OpenActiveWindow(Other, Home);
    TFileListBox& list = *window.LeftPane()->FileList();
    list.setFocus();
    const auto inSight = [&list](int row) {
        return list.viewport()->rect().contains(list.visualRect(list.model()->index(row, 0)));
    };
    QTest::keyClick(&list, Qt::Key_Home);
    ASSERT_EQ(list.CaretIndex(), 0);
    QTest::keyClick(&list, Qt::Key_PageDown);
    const int page = list.CaretIndex();
    EXPECT_GT(page, 1);
    EXPECT_LT(page, list.Count() - 1);
    EXPECT_TRUE(inSight(page));
    list.scrollToTop();
    EXPECT_FALSE(inSight(page));
    QTest::keyClick(&list, Qt::Key_PageUp);
    EXPECT_EQ(list.CaretIndex(), 0);
    EXPECT_EQ(list.SelectedTotals().Lines, 0);
}

// The menu bar shows each command's keys beside its unchanged text.
TEST_F(PaneKeys, TheMenusShowTheKeys) {
    TMainWindow& window = OpenWindow(Home, Other);
    QStringList shown;
    for (QAction* bar : window.menuBar()->actions()) {
        for (const QAction* item : bar->menu()->actions()) {
            if (!item->shortcut().isEmpty()) {
                shown << item->text() + " " + QKeySequence::listToString(item->shortcuts());
            }
        }
    }
    EXPECT_EQ(shown, (QStringList{"Cop&y F5", "&Move F6", "&Delete F8; Del", "&Rename Shift+F6",
                                  "Archive Vie&w F3", "&Create... F7", "&Refresh Ctrl+R",
                                  "Select &WIldcards... +", "Select &All Ctrl+A"}));
}

} // namespace
} // namespace kestra
