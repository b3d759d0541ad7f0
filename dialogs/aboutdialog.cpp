#include "dialogs/aboutdialog.h"

#include "dialogs/transferdialog.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadialGradient>
#include <QTimer>

namespace kestra {

namespace {

using TDrawing = void (*)(QPainter&, const QRectF&);

// A button that shows a picture and does nothing when clicked; without a
// drawing it shows nothing at all.
class TPictureButton : public QAbstractButton {
public:
    TPictureButton(QWidget* parent, int id, TDrawing drawing)
        : QAbstractButton(parent), Drawing(drawing) {
        SetControlId(this, id);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (Drawing == nullptr || width() == 0 || height() == 0) {
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Drawing(painter, QRectF(rect()));
    }

private:
    TDrawing Drawing;
};

const QColor Rust(0xb5, 0x54, 0x2a);
const QColor DarkRust(0x6e, 0x2f, 0x14);
const QColor Sky(0x9c, 0xc9, 0xec);

// A kestrel seen from below, wings spread, in a 100 × 100 box.
QPainterPath Kestrel() {
    auto polygon = [](std::initializer_list<QPointF> points) {
        QPainterPath part;
        part.addPolygon(QPolygonF(points));
        part.closeSubpath();
        return part;
    };
    auto ellipse = [](QPointF centre, qreal rx, qreal ry) {
        QPainterPath part;
        part.addEllipse(centre, rx, ry);
        return part;
    };
    // United, not added: overlapping parts of one path would cancel out.
    return polygon({{50, 42}, {6, 36}, {20, 48}, {40, 54}, {50, 54}})
        .united(polygon({{50, 42}, {94, 36}, {80, 48}, {60, 54}, {50, 54}}))
        .united(ellipse({50, 50}, 7, 18))
        .united(ellipse({50, 30}, 6, 6))
        .united(polygon({{45, 64}, {55, 64}, {59, 84}, {41, 84}}));
}

// Draws in a box of width × height units that fills target.
void Scale(QPainter& painter, const QRectF& target, qreal width, qreal height) {
    painter.translate(target.topLeft());
    painter.scale(target.width() / width, target.height() / height);
}

void DrawKestrel(QPainter& painter) {
    painter.setPen(QPen(DarkRust, 1.5));
    painter.setBrush(Rust);
    painter.drawPath(Kestrel());
}

// Picture 1100: the kestrel against the sky.
void DrawEmblem(QPainter& painter, const QRectF& target) {
    Scale(painter, target, 100, 100);
    QRadialGradient sky(QPointF(50, 40), 55);
    sky.setColorAt(0, Qt::white);
    sky.setColorAt(1, Sky);
    painter.setPen(QPen(DarkRust, 2));
    painter.setBrush(sky);
    painter.drawEllipse(QRectF(2, 2, 96, 96));
    DrawKestrel(painter);
}

// Picture 1101: the program's name.
void DrawBanner(QPainter& painter, const QRectF& target) {
    Scale(painter, target, 300, 90);
    QLinearGradient ground(0, 0, 0, 90);
    ground.setColorAt(0, QColor(0xfb, 0xf3, 0xe4));
    ground.setColorAt(1, QColor(0xee, 0xd9, 0xb6));
    painter.setPen(QPen(DarkRust, 1.5));
    painter.setBrush(ground);
    painter.drawRoundedRect(QRectF(1, 1, 298, 88), 10, 10);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(34);
    painter.setFont(font);
    painter.setPen(DarkRust);
    painter.drawText(QRectF(0, 8, 300, 44), Qt::AlignCenter, QStringLiteral("Kestra 2.0"));
    font.setBold(false);
    font.setPixelSize(14);
    painter.setFont(font);
    painter.drawText(QRectF(0, 52, 300, 30), Qt::AlignCenter,
                     QStringLiteral("A two-pane file and archive browser"));
}

// Picture 1102, the one that hides above the dialog.
void DrawHidden(QPainter& painter, const QRectF& target) {
    Scale(painter, target, 300, 100);
    painter.setPen(QPen(DarkRust, 2));
    painter.setBrush(QColor(0xff, 0xe9, 0x8a));
    painter.drawRoundedRect(QRectF(1, 1, 298, 98), 12, 12);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(22);
    painter.setFont(font);
    painter.setPen(DarkRust);
    painter.drawText(QRectF(100, 10, 190, 50), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Kestra hovers"));
    font.setBold(false);
    font.setPixelSize(15);
    painter.setFont(font);
    painter.drawText(QRectF(100, 50, 190, 40), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("and spots every file."));
    painter.translate(10, 10);
    painter.scale(0.8, 0.8);
    DrawKestrel(painter);
}

constexpr int DialogWidth = 360;
constexpr int DialogHeight = 280;
constexpr QRect EmblemPlace(132, 14, 96, 96);
constexpr QRect BannerPlace(30, 122, 300, 90);
// Where picture 1102 grows, and its size when grown: step k of the growth
// shows it k high and 3k wide.
constexpr QPoint GrowthCorner(30, 10);
constexpr int GrowthSteps = 100;
constexpr int StepMilliseconds = 5;

} // namespace

TAboutDialog::TAboutDialog(QWidget* parent)
    : QDialog(parent), Hidden(new TPictureButton(this, 1102, DrawHidden)),
      Growth(new QTimer(this)) {
    setWindowTitle(QStringLiteral("About Kestra"));
    setFixedSize(DialogWidth, DialogHeight);

    (new TPictureButton(this, 1100, DrawEmblem))->setGeometry(EmblemPlace);
    (new TPictureButton(this, 1101, DrawBanner))->setGeometry(BannerPlace);

    // 6 × 8 dialog units: a quarter of the average character's width and an
    // eighth of a line's height each.
    auto* trigger = new TPictureButton(this, 105, nullptr);
    const QFontMetrics metrics = fontMetrics();
    trigger->setGeometry(EmblemPlace.x() + EmblemPlace.width() / 2, EmblemPlace.y() + 20,
                         6 * metrics.averageCharWidth() / 4, metrics.height());
    trigger->raise();
    connect(trigger, &QAbstractButton::clicked, this, &TAboutDialog::StartGrowing);

    // Grown, just above the visible area.
    Hidden->setGeometry(GrowthCorner.x(), -GrowthSteps, 3 * GrowthSteps, GrowthSteps);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    SetControlId(ok, 1);
    ok->setDefault(true);
    ok->adjustSize();
    ok->move((DialogWidth - ok->width()) / 2, DialogHeight - ok->height() - 16);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // A step at a time from the event loop: the dialog stays live while the
    // picture grows.
    Growth->setInterval(StepMilliseconds);
    connect(Growth, &QTimer::timeout, this, &TAboutDialog::GrowStep);
}

void TAboutDialog::StartGrowing() {
    Step = 0;
    Hidden->raise();
    GrowStep();
    Growth->start();
}

void TAboutDialog::GrowStep() {
    Hidden->setGeometry(QRect(GrowthCorner, QSize(3 * Step, Step)));
    Hidden->repaint();
    if (++Step > GrowthSteps) {
        Growth->stop();
    }
}

} // namespace kestra
