// The main window's arrangement on the offscreen platform: two panes, the
// centre box with its four icons, the minimum size, and the pictures.

#include "browser/dropicon.h"
#include "browser/pictures.h"
#include "panetest.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>

namespace kestra {
namespace {

using namespace test;

using WindowLayout = TWindowTest;

// Expected geometry for one size of the central widget; the rectangles are relative to the parent
// of each widget, and IconX is the left edge shared by the four icons.
struct TLayoutCase {
    QSize Client;
    QRect Left, Right, Box;
    int IconX;
};

TEST_F(WindowLayout, PanesBoxAndIconsFollowTheClientSize) {
    TMainWindow& window = OpenWindow(Folder.Path, Folder.Path);
    QWidget* client = window.centralWidget();
    // What the window needs beyond its central widget; resize takes the window's size, while the
    // cases give the client's.
    const QSize frame = window.size() - client->size();
    // The box is 71 wide with gaps of 10 around it and at the edges: (640 - 71 - 40) / 2 gives
    // panes of 264, the odd pixel staying at the right, and 641 gives 265. The box is centred in
    // height, (400 - 244) / 2 = 78, and 401 rounds down to the same.
    const TLayoutCase cases[] = {
        {{640, 400}, {10, 10, 264, 380}, {365, 10, 264, 380}, {284, 78, 71, 244}, 294},
        {{641, 401}, {10, 10, 265, 381}, {366, 10, 265, 381}, {285, 78, 71, 244}, 295},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Client.width() << "x" << c.Client.height());
        window.resize(c.Client + frame);
        QApplication::processEvents();
        // Stops here if the client size is off, as every rectangle below depends on it.
        ASSERT_EQ(client->size(), c.Client);
        EXPECT_EQ(window.LeftPane()->geometry(), c.Left);
        EXPECT_EQ(window.RightPane()->geometry(), c.Right);
        EXPECT_EQ(client->findChild<QFrame*>(QStringLiteral("CentreBox"))->geometry(), c.Box);
        // The first icon starts 10 below the box's top, 78 + 10 = 88, and the others follow every
        // 56 pixels: 51 of icon and 5 of gap.
        const int iconTops[] = {88, 144, 200, 256};
        for (int i = 0; i < 4; ++i) {
            const auto* icon =
                client->findChild<TDropIcon*>(QStringLiteral("DropIcon%1").arg(51 + i));
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->geometry(), QRect(c.IconX, iconTops[i], 51, 51));
            EXPECT_EQ(icon->IconId(), 51 + i);
        }
    }
}

// At the smallest size every child of a pane still lies inside it and the
// file list keeps some lines.
TEST_F(WindowLayout, NeverSmallerThan430By270AndThePanesStillFit) {
    TMainWindow& window = OpenWindow(Folder.Path, Folder.Path);
    // Asks for less than the minimum in both directions, so the size that results is the minimum
    // itself.
    window.resize(100, 100);
    QApplication::processEvents();
    EXPECT_EQ(window.size(), QSize(430, 270));
    for (const TBrowserPane* pane : {window.LeftPane(), window.RightPane()}) {
        const QRect inside = pane->rect();
        // Direct children only, because geometry is relative to the parent and deeper widgets
        // would be measured against the wrong rectangle.
        for (const QWidget* child : pane->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            EXPECT_TRUE(inside.contains(child->geometry()))
                << child->objectName().toStdString() << " leaves the pane";
        }
        EXPECT_GT(pane->FileList()->height(), 2 * pane->FileList()->fontMetrics().height());
    }
}

TEST_F(WindowLayout, EveryIconAndTheDragCursorHaveTheirPictures) {
    TMainWindow& window = OpenWindow(Folder.Path, Folder.Path);
    // The search goes through all levels, so it finds the panes' icons too: 4 + 2 * 2 = 8.
    const auto icons = window.findChildren<TDropIcon*>();
    ASSERT_EQ(icons.size(), 8); // four in the centre, Comp and Uncomp in each pane
    for (const TDropIcon* icon : icons) {
        SCOPED_TRACE(icon->IconId());
        EXPECT_EQ(icon->size(), QSize(51, 51));
        const QPixmap picture = IconPicture(icon->IconId());
        EXPECT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), QSize(51, 51));
    }
    for (const TBrowserPane* pane : {window.LeftPane(), window.RightPane()}) {
        EXPECT_NE(pane->findChild<TDropIcon*>(QStringLiteral("DropIcon60")), nullptr);
        EXPECT_NE(pane->findChild<TDropIcon*>(QStringLiteral("DropIcon61")), nullptr);
    }
    // The centre's icons end at 54; an id without a picture gives a null pixmap.
    EXPECT_TRUE(IconPicture(55).isNull());
    const QCursor cursor = DragCursor();
    EXPECT_FALSE(cursor.pixmap().isNull());
    EXPECT_EQ(cursor.hotSpot(), QPoint(1, 1));
}

} // namespace
} // namespace kestra
