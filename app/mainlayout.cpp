/*
 * Computes the window's geometry from its size alone, without touching a widget.
 */
#include "app/mainlayout.h"

namespace kestra {

namespace {
constexpr int CentreWidth = 71;
constexpr int IconSize = 51;
constexpr int IconStep = 56;
constexpr int IconStackHeight = 4 * IconStep; // the stack is taken as 224 pixels high
constexpr int Margin = 10;
} // namespace

TMainLayout LayOutMainWindow(int w, int h) {
    // For 640 × 420 the panes are 284 - 20 = 264 wide, at x 10 and 365, and the icons start at y
    // 98. Integer division may leave the right margin a pixel wider.
    const int paneWidth = (w - CentreWidth) / 2 - 2 * Margin;
    const int stackTop = (h - IconStackHeight) / 2;
    TMainLayout layout{
        .LeftPane = {Margin, Margin, paneWidth, h - 2 * Margin},
        .RightPane = {(w + CentreWidth) / 2 + Margin, Margin, paneWidth, h - 2 * Margin},
        .CentreBox = {(w - CentreWidth) / 2, stackTop - Margin, CentreWidth,
                      IconStackHeight + 2 * Margin},
        .DropIcons = {},
    };
    for (int i = 0; i < 4; ++i) {
        layout.DropIcons[i] = {(w - IconSize) / 2, stackTop + IconStep * i, IconSize, IconSize};
    }
    return layout;
}

} // namespace kestra
