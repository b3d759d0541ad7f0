#pragma once

// The pictures drawn for Kestra: the faces of the drop icons and the cursor
// that shows while files are dragged.

#include <QCursor>
#include <QPixmap>

namespace kestra {

// The 51 × 51 face of drop icon iconId (51 to 54, 60, 61); a null pixmap for
// any other id.
QPixmap IconPicture(int iconId);

QCursor DragCursor();

} // namespace kestra
