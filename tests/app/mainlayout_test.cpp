#include "app/mainlayout.h"

#include <gtest/gtest.h>

namespace kestra {
namespace {

struct TLayoutCase {
    int W, H;
    TRect Left, Right, Box;
    int IconX;
};

// The icons stack 56 pixels apart from 10 pixels below the box's top; odd
// sizes lose the remainder of each division.
const TLayoutCase LayoutCases[] = {
    {640, 400, {10, 10, 264, 380}, {365, 10, 264, 380}, {284, 78, 71, 244}, 294},
    {641, 401, {10, 10, 265, 381}, {366, 10, 265, 381}, {285, 78, 71, 244}, 295},
};

TEST(MainLayout, PanesBoxAndIconsFollowTheClientSize) {
    for (const auto& c : LayoutCases) {
        SCOPED_TRACE(testing::Message() << c.W << "x" << c.H);
        const TMainLayout layout = LayOutMainWindow(c.W, c.H);
        EXPECT_EQ(layout.LeftPane, c.Left);
        EXPECT_EQ(layout.RightPane, c.Right);
        EXPECT_EQ(layout.CentreBox, c.Box);
        const int iconTops[] = {88, 144, 200, 256};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(layout.DropIcons[i], (TRect{c.IconX, iconTops[i], 51, 51}));
        }
    }
}

} // namespace
} // namespace kestra
