// The file list selects by the clicks of the mouse alone, through real
// mouse events at the lines' places in a shown window.

#include "panetest.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace kestra {
namespace {

using namespace test;

using TNames = std::vector<std::string>;

TNames SelectedLines(const TBrowserPane& pane) {
    TNames names;
    for (const TListLine& line : pane.State().Selection) {
        names.push_back(line.Name);
    }
    return names;
}

void SelectByCode(TBrowserPane& pane, std::string_view name) {
    TFileListBox& list = *pane.FileList();
    list.selectionModel()->select(list.model()->index(RowOf(pane, name), 0),
                                  QItemSelectionModel::Select);
}

// Where a click lands in the window below the last line of pane.
QPoint BelowTheLastLine(const TBrowserPane& pane) {
    const TFileListBox& list = *pane.FileList();
    const QRect last = list.visualRect(list.model()->index(list.Count() - 1, 0));
    return list.viewport()->mapTo(pane.window(), QPoint(last.center().x(), last.bottom() + 5));
}

class ClickSelection : public TWindowTest {
protected:
    TMainWindow& Open() {
        Left = MakeFolder("left");
        for (const char* name : {"a", "b", "c", "d", "e", "f"}) {
            MakeFile(Left + "/" + name, "12");
        }
        Right = MakeFolder("right");
        MakeFile(Right + "/x", "x");
        return OpenWindow(Left, Right);
    }
    std::string Left;
    std::string Right;
};

struct TClick {
    const char* Name;
    Qt::KeyboardModifiers Modifiers;
};

struct TClickCase {
    const char* Title;
    std::vector<TClick> Clicks;
    TNames Selected;
};

constexpr Qt::KeyboardModifiers Plain{};
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;

// Each case starts with nothing selected in the left pane and "x" selected
// in the right one, which every click clears; the caret ends on the line
// clicked last.
TEST_F(ClickSelection, ClicksSelectByTheirRules) {
    const std::vector<TClickCase> cases{
        {"a plain click selects its line alone", {{"b", Plain}, {"d", Plain}}, {"d"}},
        {"a plain click on a selected line keeps the selection",
         {{"b", Plain}, {"d", Ctrl}, {"b", Plain}},
         {"b", "d"}},
        {"Ctrl toggles one line", {{"b", Ctrl}, {"d", Ctrl}, {"b", Ctrl}}, {"d"}},
        {"Shift selects from the anchor", {{"b", Plain}, {"e", Shift}}, {"b", "c", "d", "e"}},
        {"Shift upwards too", {{"e", Ctrl}, {"b", Shift}}, {"b", "c", "d", "e"}},
        {"Shift takes the state of an unselected anchor",
         {{"a", Plain}, {"f", Shift}, {"c", Ctrl}, {"e", Shift}},
         {"a", "b", "f"}},
        {"Shift with no anchor selects its own line",
         {{"c", Shift}, {"e", Shift}},
         {"c", "d", "e"}},
    };
    Open();
    for (const TClickCase& each : cases) {
        SCOPED_TRACE(each.Title);
        // A fresh window, so that no anchor is left from the case before.
        TMainWindow& fresh = OpenWindow(Left, Right);
        TBrowserPane& pane = *fresh.LeftPane();
        SelectByCode(*fresh.RightPane(), "x");
        for (const TClick& click : each.Clicks) {
            Click(pane, click.Name, click.Modifiers);
        }
        EXPECT_EQ(SelectedLines(pane), each.Selected);
        EXPECT_EQ(SelectedLines(*fresh.RightPane()), TNames{});
        ASSERT_TRUE(pane.CaretItemName().has_value());
        EXPECT_EQ(pane.CaretItemName()->Name, each.Clicks.back().Name);
        EXPECT_EQ(fresh.ActivePane(), &pane);
    }
}

// A click below the last line makes the pane active, but changes nothing
// in its list, not even the summary.
TEST_F(ClickSelection, AClickBelowTheLastLineChangesNothing) {
    TMainWindow& window = Open();
    TBrowserPane& left = *window.LeftPane();
    Click(left, "b");
    Click(left, "d", Ctrl);
    EXPECT_EQ(SummaryOf(left), "4 bytes in 2 selected files");
    window.SetActivePane(window.RightPane());

    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, BelowTheLastLine(left));
    EXPECT_EQ(SelectedLines(left), (TNames{"b", "d"}));
    EXPECT_EQ(SummaryOf(left), "4 bytes in 2 selected files");
    EXPECT_EQ(left.CaretItemName()->Name, "d");
    EXPECT_EQ(window.ActivePane(), &left);
}

// The anchor is the list's, not its lines': a refresh keeps it.
TEST_F(ClickSelection, TheAnchorOutlivesARefresh) {
    TMainWindow& window = Open();
    TBrowserPane& left = *window.LeftPane();
    Click(left, "e");
    left.Refresh();
    // The anchor "e" is not selected now: the range is cleared, not made.
    SelectByCode(left, "c");
    Click(left, "b", Shift);
    EXPECT_EQ(SelectedLines(left), TNames{});
}

// A line half shown at the bottom is selected where it is: the list does
// not scroll to show it whole.
TEST_F(ClickSelection, AClickDoesNotScroll) {
    const std::string folder = MakeFolder("many");
    for (int i = 0; i < 100; ++i) {
        MakeFile(folder + "/f" + std::to_string(100 + i), "");
    }
    TMainWindow& window = OpenWindow(folder, folder);
    TBrowserPane& pane = *window.LeftPane();
    TFileListBox& list = *pane.FileList();
    const int lineHeight = list.visualRect(list.model()->index(0, 0)).height();
    ASSERT_GT(lineHeight, 2);
    // The last line reached from the viewport's bottom edge.
    const int bottom = list.viewport()->height() - 1;
    const QModelIndex cut = list.indexAt(QPoint(2, bottom));
    ASSERT_TRUE(cut.isValid());
    ASSERT_GT(list.visualRect(cut).bottom(), bottom) << "the bottom line is shown whole";
    const int scrolled = list.verticalScrollBar()->value();

    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                      list.viewport()->mapTo(&window, QPoint(2, bottom)));
    EXPECT_EQ(list.verticalScrollBar()->value(), scrolled);
    EXPECT_EQ(SelectedLines(pane), TNames{list.Line(cut.row()).Name});
}

// Only a plain click arms a drag, and only a move of the button held far
// enough starts it.
TEST_F(ClickSelection, OnlyAPlainClickAndAMoveStartADrag) {
    TMainWindow& window = Open();
    TBrowserPane& left = *window.LeftPane();
    TFileListBox& list = *left.FileList();
    QSignalSpy drags(&list, &TFileListBox::DragStarted);
    const auto lineCentre = [&](int row) {
        return list.viewport()->mapTo(&window,
                                      list.visualRect(list.model()->index(row, 0)).center());
    };
    const QPoint b = lineCentre(RowOf(left, "b"));
    const QPoint far = lineCentre(RowOf(left, "e"));
    QWindow* handle = window.windowHandle();

    for (const Qt::KeyboardModifiers modifiers : {Ctrl, Shift}) {
        QTest::mousePress(handle, Qt::LeftButton, modifiers, b);
        QTest::mouseMove(handle, far);
        QTest::mouseRelease(handle, Qt::LeftButton, modifiers, far);
    }
    // Released before it moved: the next move is no drag.
    QTest::mouseClick(handle, Qt::LeftButton, {}, b);
    QTest::mouseMove(handle, far);
    EXPECT_EQ(drags.count(), 0);

    QTest::mousePress(handle, Qt::LeftButton, {}, b);
    QTest::mouseMove(handle, b + QPoint(1, 0));
    EXPECT_EQ(drags.count(), 0) << "a move shorter than the drag distance";
    QTest::mouseMove(handle, far);
    QTest::mouseMove(handle, b);
    EXPECT_EQ(drags.count(), 1);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, b);
}

} // namespace
} // namespace kestra
