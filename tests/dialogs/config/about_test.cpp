// About Kestra from the Help menu: its pictures, and the hidden button that
// grows the picture kept above the dialog, a step at a time from the event
// loop.

#include "support/scripteddialog.h"
#include "support/tempfolder.h"

#include "app/mainwindow.h"
#include "operations/commandids.h"
#include "platform/profile.h"

#include <QAbstractButton>
#include <QDialog>
#include <QImage>
#include <QResizeEvent>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

namespace kestra::test {
namespace {

// The sizes a widget is given, in order.
class TResizeLog : public QObject {
public:
    std::vector<QSize> Sizes;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            Sizes.push_back(static_cast<QResizeEvent*>(event)->size());
        }
        // Passing false on lets the widget handle the resize itself; true would swallow the event.
        return false;
    }
};

QAbstractButton* Picture(QDialog& dialog, int id) {
    return FindControl<QAbstractButton>(dialog, id);
}

// A picture and not an empty rectangle: it shows several colours.
bool ShowsAPicture(QWidget& widget) {
    // grab() paints this widget alone, so whatever lies over it in the dialog does not add
    // colours.
    const QImage image = widget.grab().toImage();
    QSet<QRgb> colours;
    // Every second pixel both ways is enough, a quarter of the picture.
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            colours.insert(image.pixel(x, y));
        }
    }
    return colours.size() > 3;
}

TEST(AboutDialog, HiddenButtonGrowsThePictureAboveTheDialogStepByStep) {
    TTempFolder folder;
    const std::string ini = folder.File("kestra.ini");
    WritePrivateProfileString("Kestra", "Version", "2.0", ini);
    TMainWindow window(TStartup{ini, folder.Path, folder.Path}, QStringLiteral("Kestra 2.0"));
    window.SetupWindow();

    TResizeLog log;
    // Starts as true so that the check after the run fails if the script never gets as far as the
    // click.
    bool doneRightAfterTheClick = true;
    const TScriptedRun run = WhileDialogRuns(
        [&] { window.Command(CM_ABOUT); },
        [&](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "About Kestra");
            QAbstractButton* upper = Picture(dialog, 1100);
            QAbstractButton* lower = Picture(dialog, 1101);
            QAbstractButton* hidden = Picture(dialog, 1102);
            QAbstractButton* trigger = Picture(dialog, 105);
            // A failed ASSERT leaves only the script; WhileDialogRuns then closes the dialog and
            // StayedOpen becomes true.
            ASSERT_TRUE(upper && lower && hidden && trigger);
            EXPECT_TRUE(ShowsAPicture(*upper));
            EXPECT_TRUE(ShowsAPicture(*lower));
            // A bottom edge below zero puts the whole button above the dialog's top edge.
            EXPECT_LT(hidden->geometry().bottom(), 0) << "out of sight until the trigger";
            EXPECT_TRUE(upper->geometry().contains(trigger->geometry()));
            EXPECT_EQ(dialog.childAt(trigger->geometry().center()), trigger);

            // The filter goes on before the click, or the first sizes would be missing from the
            // log.
            hidden->installEventFilter(&log);
            trigger->click();
            // Read before control returns to the event loop: a picture already at full size here
            // would have grown inside the click.
            doneRightAfterTheClick = hidden->size() == QSize(300, 100);
            // qWaitFor keeps handling events while it waits, which the growth needs; it gives up
            // after 10 seconds.
            EXPECT_TRUE(QTest::qWaitFor([&] { return hidden->size() == QSize(300, 100); }, 10000));
            EXPECT_EQ(hidden->geometry(), QRect(30, 10, 300, 100));
            EXPECT_EQ(dialog.childAt(upper->geometry().center()), hidden)
                << "drawn over the others";
            EXPECT_TRUE(ShowsAPicture(*hidden));
            Click(dialog, 1);
        });
    EXPECT_TRUE(run.Opened);
    EXPECT_FALSE(run.StayedOpen);
    EXPECT_FALSE(doneRightAfterTheClick) << "the growth blocked the event loop";
    std::vector<QSize> steps;
    // 101 sizes, from 0x0 through 3x1 and 6x2 to 300x100. The whole list is compared, so a skipped
    // or repeated step fails.
    for (int k = 0; k <= 100; ++k) {
        steps.emplace_back(3 * k, k);
    }
    EXPECT_EQ(log.Sizes, steps);
}

} // namespace
} // namespace kestra::test
