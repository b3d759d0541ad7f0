/*
 * Fetches the picture once, at construction, so that a repaint only draws it.
 */
#include "browser/dropicon.h"

#include "browser/pictures.h"

#include <QPainter>

namespace kestra {

TDropIcon::TDropIcon(QWidget* parent, int iconId)
    : QWidget(parent), Id(iconId), Picture(IconPicture(iconId)) {
    setObjectName(QStringLiteral("DropIcon%1").arg(iconId));
    resize(DropIconSize, DropIconSize);
}

void TDropIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Scaled to the widget's current size, whatever the picture's own.
    painter.drawPixmap(rect(), Picture);
}

} // namespace kestra
