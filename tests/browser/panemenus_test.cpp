// The right button on a pane: the pane menu on its background, a menu per
// file type on a line, none on an archive's members; and which input makes
// a pane the active one.

#include "operations/commandids.h"
#include "panetest.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

#include <filesystem>

namespace kestra {
namespace {

using namespace test;

using PaneMenus = TWindowTest;

// A menu's items as "id text", "-" for a separator.
QStringList ItemsOf(const QMenu& menu) {
    QStringList items;
    for (const QAction* action : menu.actions()) {
        items << (action->isSeparator()
                      ? QStringLiteral("-")
                      : QStringLiteral("%1 %2").arg(action->data().toInt()).arg(action->text()));
    }
    return items;
}

// The open popup's items, the popup closed; empty when none is open.
QStringList TakeOpenMenu() {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) {
        return {};
    }
    const QStringList items = ItemsOf(*menu);
    menu->close();
    return items;
}

void ReleaseRight(TBrowserPane& pane) {
    QTest::mouseRelease(pane.window()->windowHandle(), Qt::RightButton);
}

// Where nothing but the pane itself answers the mouse: its top left corner.
void RightPressBackground(TBrowserPane& pane) {
    QTest::mousePress(pane.window()->windowHandle(), Qt::RightButton, {},
                      pane.mapTo(pane.window(), QPoint(1, 1)));
}

std::vector<int> SelectedRows(const TBrowserPane& pane) {
    std::vector<int> rows;
    for (int row = 0; row < pane.FileList()->Count(); ++row) {
        if (pane.FileList()->IsSelected(row)) {
            rows.push_back(row);
        }
    }
    return rows;
}

TEST_F(PaneMenus, EachFileTypeHasItsOwnMenuAndTheLineClickedIsTheOnlyOneSelected) {
    const std::string folder = MakeFolder("home");
    const std::string data = KESTRA_TEST_DATA;
    struct TCase {
        std::string Source; // under the test data, or empty for a plain file
        std::string Name;
        QStringList Special;
    };
    const std::vector<TCase> cases{
        {"", "notes.txt", {}},
        {"zip/text.zip",
         "text.zip",
         {"-", "1301 Comment", "1298 Make Self Extracting", "1300 Fix", "1299 Test"}},
        {"lzh/level1.lzh", "level1.lzh", {"-", "1298 Make Self Extracting", "1299 Test"}},
        {"zoo/stored.zoo", "stored.zoo", {"-", "1301 Comment", "1299 Test"}},
        {"pak/basic.pak",
         "basic.pak",
         {"-", "1301 Comment", "1298 Convert To Self Extracting", "1299 Test"}},
        {"arj/basic.arj",
         "basic.arj",
         {"-", "1301 Comment", "1298 Make Self Extracting", "1299 Test"}},
    };
    for (const TCase& entry : cases) {
        if (entry.Source.empty()) {
            MakeFile(folder + "/" + entry.Name, "text");
        } else {
            std::filesystem::copy_file(data + "/" + entry.Source, folder + "/" + entry.Name);
        }
    }
    TMainWindow& window = OpenWindow(folder, folder);
    TBrowserPane& pane = *window.RightPane();
    const QStringList singleFile{"1302 Duplicate", "1281 Rename", "-", "1285 UUEncode",
                                 "1286 UUDecode"};
    for (const TCase& entry : cases) {
        SCOPED_TRACE(entry.Name);
        Click(*window.LeftPane(), entry.Name);
        pane.SelectAll();
        ASSERT_EQ(window.ActivePane(), window.LeftPane());

        RightPress(pane, entry.Name);
        EXPECT_EQ(TakeOpenMenu(), singleFile + entry.Special);
        ReleaseRight(pane);
        EXPECT_EQ(window.ActivePane(), &pane);
        EXPECT_EQ(SelectedRows(pane), std::vector<int>{RowOf(pane, entry.Name)});
        EXPECT_EQ(pane.CaretItemName()->Name, entry.Name);
    }
}

// The pane menu's commands run on the pane they were chosen in, as the
// Directory menu's run on the active pane.
TEST_F(PaneMenus, TheBackgroundOpensThePaneMenuWhoseCommandsActOnThatPane) {
    const std::string folder = MakeFolder("home");
    MakeFile(folder + "/a.txt", "a");
    MakeFile(folder + "/b.txt", "b");
    TMainWindow& window = OpenActiveWindow(folder, folder);
    TBrowserPane& pane = *window.RightPane();
    Click(*window.LeftPane(), "b.txt");

    RightPressBackground(pane);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(window.ActivePane(), &pane);
    EXPECT_EQ(ItemsOf(*menu), (QStringList{"103 &Create Directory", "803 Set Startup &Directory",
                                           "1287 &Move Selected Files", "801 &Refresh",
                                           "805 &Select Wildcards", "802 Select &All"}));
    menu->actions().back()->trigger();
    ReleaseRight(pane);
    EXPECT_EQ(SelectedRows(pane), (std::vector<int>{RowOf(pane, "a.txt"), RowOf(pane, "b.txt")}));
    EXPECT_EQ(SelectedRows(*window.LeftPane()), std::vector<int>{RowOf(pane, "b.txt")});
}

// The frame, the title and the status line are the pane's background; its
// icons and its place list are not, whatever they leave of a right press.
TEST_F(PaneMenus, OnlyTheBackgroundOpensThePaneMenu) {
    const std::string folder = MakeFolder("home");
    TMainWindow& window = OpenActiveWindow(folder, folder);
    TBrowserPane& pane = *window.RightPane();
    const struct {
        const char* Part;
        bool OpensMenu;
    } parts[] = {
        {"TitleBox", true},    {"StatusBox", true},  {"DropIcon60", false},
        {"DropIcon61", false}, {"DriveList", false},
    };
    for (const auto& part : parts) {
        SCOPED_TRACE(part.Part);
        const auto* widget = pane.findChild<QWidget*>(part.Part, Qt::FindDirectChildrenOnly);
        ASSERT_NE(widget, nullptr);
        QTest::mousePress(window.windowHandle(), Qt::RightButton, {},
                          widget->mapTo(&window, widget->rect().center()));
        EXPECT_EQ(!TakeOpenMenu().isEmpty(), part.OpensMenu);
        ReleaseRight(pane);
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
        }
    }
}

TEST_F(PaneMenus, NoLineMenuOnAnArchivesMembersNorBelowTheLastLine) {
    const std::string folder = MakeFolder("home");
    std::filesystem::copy_file(std::string(KESTRA_TEST_DATA) + "/zip/three.zip",
                               folder + "/three.zip");
    TMainWindow& window = OpenWindow(folder, folder);
    TBrowserPane& pane = *window.LeftPane();

    // Below the last line: the selection is cleared and nothing opens.
    Click(pane, "three.zip");
    QTest::mousePress(window.windowHandle(), Qt::RightButton, {},
                      pane.FileList()->viewport()->mapTo(
                          &window, QPoint(2, pane.FileList()->viewport()->height() - 2)));
    EXPECT_TRUE(TakeOpenMenu().isEmpty());
    ReleaseRight(pane);
    EXPECT_TRUE(SelectedRows(pane).empty());

    DoubleClick(pane, "three.zip");
    ASSERT_EQ(pane.Location().ArchiveId, TArchiverId::Zip);
    const std::string member = pane.FileList()->Line(1).Name;
    Click(pane, member);
    // A click in the other pane would clear this one's selection.
    window.SetActivePane(window.RightPane());
    RightPress(pane, member);
    EXPECT_TRUE(TakeOpenMenu().isEmpty());
    ReleaseRight(pane);
    EXPECT_EQ(window.ActivePane(), window.RightPane());
    EXPECT_EQ(SelectedRows(pane), std::vector<int>{1});

    // The pane menu still opens; what needs a folder is grayed.
    RightPressBackground(pane);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QStringList offered;
    for (const QAction* action : menu->actions()) {
        if (action->isEnabled()) {
            offered << action->text();
        }
    }
    menu->close();
    ReleaseRight(pane);
    EXPECT_EQ(offered, (QStringList{"&Refresh", "&Select Wildcards", "Select &All"}));
}

using PaneActivation = TWindowTest;

// Code that changes a pane's selection or focus leaves the active pane as it
// is; a click or a key in a pane's list makes that pane active.
TEST_F(PaneActivation, OnlyTheUsersOwnClicksAndKeysMakeAPaneActive) {
    const std::string folder = MakeFolder("home");
    MakeFile(folder + "/a.txt", "a");
    TMainWindow& window = OpenActiveWindow(folder, folder);
    TBrowserPane& left = *window.LeftPane();
    TBrowserPane& right = *window.RightPane();

    Click(right, "a.txt");
    ASSERT_EQ(window.ActivePane(), &right);
    left.SelectAll();
    EXPECT_EQ(window.ActivePane(), &right);
    left.FileList()->clearSelection();
    EXPECT_EQ(window.ActivePane(), &right);
    left.FileList()->setFocus();
    EXPECT_EQ(window.ActivePane(), &right);

    QTest::keyClick(left.FileList(), Qt::Key_Down);
    EXPECT_EQ(window.ActivePane(), &left);
    Click(right, "a.txt");
    EXPECT_EQ(window.ActivePane(), &right);
}

} // namespace
} // namespace kestra
