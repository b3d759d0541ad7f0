#pragma once

// Where the main window puts its children for a client area of w × h pixels:
// two panes with a 71-pixel column between them that holds the command
// icons, 56 pixels apart.

#include <array>

namespace kestra {

struct TRect {
    int X, Y, Width, Height;
    bool operator==(const TRect&) const = default;
};

struct TMainLayout {
    TRect LeftPane;
    TRect RightPane;
    TRect CentreBox;
    std::array<TRect, 4> DropIcons;
};

TMainLayout LayOutMainWindow(int w, int h);

inline constexpr int MinimumWindowWidth = 430;
inline constexpr int MinimumWindowHeight = 270;

} // namespace kestra
