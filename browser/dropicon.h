#pragma once

// A 51-pixel square picture onto which files are dropped: the four icons
// between the panes and each pane's Comp and Uncomp. A click on it by itself
// does nothing.

#include <QPixmap>
#include <QWidget>

namespace kestra {

inline constexpr int DropIconSize = 51;

class TDropIcon : public QWidget {
    Q_OBJECT
public:
    TDropIcon(QWidget* parent, int iconId);

    // What a drop target answers when asked for its id.
    int IconId() const { return Id; }

    QSize sizeHint() const override { return {DropIconSize, DropIconSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int Id;
    QPixmap Picture;
};

} // namespace kestra
