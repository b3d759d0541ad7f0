#include "browser/panelayout.h"

#include <algorithm>

namespace kestra {

namespace {
constexpr int Border = 5;
constexpr int IconSize = 51;
constexpr int IconPairWidth = 112; // two icons, 5 pixels apart, and the 5-pixel margins
constexpr int IconStep = 56;
} // namespace

TPaneLayout LayOutPane(int w, int h, int lineHeight, int driveListWidth) {
    const int l = lineHeight;
    const int inner = w - 2 * Border;
    const int m = std::min(driveListWidth, inner);
    const int iconX = (w - IconPairWidth) / 2;
    return {
        .Frame = {0, 0, w, h},
        .Title = {Border, Border, inner, l},
        .CompIcon = {iconX, l + 15, IconSize, IconSize},
        .UncompIcon = {iconX + IconStep, l + 15, IconSize, IconSize},
        // The list below starts l + 5 lower: the box keeps a small gap to it.
        .DriveList = {(w - m) / 2, l + 76, m, l + 2},
        .FileList = {Border, 2 * l + 81, inner, std::max(0, h - 3 * l - 86)},
        .Status = {Border, h - l - 4, inner, l},
    };
}

} // namespace kestra
