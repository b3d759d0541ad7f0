#pragma once

// Where a pane of w × h pixels puts its children, for a text line of
// lineHeight pixels and a drive list driveListWidth wide: the title at the
// top, the Comp and Uncomp icons side by side under it, the drive list, the
// file list, and the status line at the bottom.

#include <QRect>

namespace kestra {

struct TPaneLayout {
    QRect Frame;
    QRect Title;
    QRect CompIcon;
    QRect UncompIcon;
    QRect DriveList; // the closed box
    QRect FileList;
    QRect Status;
};

TPaneLayout LayOutPane(int w, int h, int lineHeight, int driveListWidth);

} // namespace kestra
