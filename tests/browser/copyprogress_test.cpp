// A long Copy in a real window: its progress dialog, its Cancel button, and
// the commands refused while it runs.

#include "operations/commandids.h"
#include "operations/copymove.h"
#include "panetest.h"
#include "platform/files.h"
#include "support/files.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <chrono>

namespace kestra {
namespace {

using namespace test;

QWidget* ShownProgress() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == "Progress" && widget->isVisible()) {
            return widget;
        }
    }
    return nullptr;
}

class CopyProgress : public TWindowTest {};

// The user confirms, sees the dialog, tries two more commands (an archiver
// and another Copy, both refused) and presses Cancel: the copy ends early
// with whole files only, and the dialog goes.
TEST_F(CopyProgress, CancelInTheDialogEndsTheCopyAndNoCommandRunsMeanwhile) {
    const std::string left = MakeFolder("left");
    const std::string right = MakeFolder("right");
    MakeFolder("left/tree");
    constexpr std::size_t Files = 200;
    for (std::size_t i = 0; i < Files; ++i) {
        MakeFile(left + "/tree/" + std::to_string(i), std::string(64 << 10, 'x'));
    }
    TMainWindow& window = OpenWindow(left, right);
    window.UserInterface().SetProgressDelay(std::chrono::milliseconds(0));
    Click(*window.LeftPane(), "tree");
    const TArchiverId archiver = window.CurrentArchiver();

    int questions = 0;
    bool cancelled = false;
    QTimer user;
    user.setInterval(0);
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++questions;
            box->button(QMessageBox::Ok)->click();
        } else if (QWidget* progress = ShownProgress(); progress && !cancelled) {
            cancelled = true;
            window.Command(ArchiverCommandId(archiver == TArchiverId::Zoo ? TArchiverId::Zip
                                                                          : TArchiverId::Zoo));
            window.Command(CM_COPY);
            window.RunPaneOperation(CopySelection, *window.LeftPane());
            progress->findChild<QPushButton*>()->click();
        }
    });
    user.start();
    window.Command(CM_COPY);
    user.stop();

    EXPECT_TRUE(cancelled);
    EXPECT_EQ(questions, 1); // the confirmation of the first Copy only
    EXPECT_EQ(window.CurrentArchiver(), archiver);
    EXPECT_EQ(ShownProgress(), nullptr);
    const std::vector<std::string> copied = Names(right + "/tree");
    EXPECT_LT(copied.size(), Files);
    for (const std::string& name : copied) {
        EXPECT_EQ(GetFileInfo(right + "/tree/" + name)->Size, 64u << 10) << name;
    }
    EXPECT_GE(RowOf(*window.RightPane(), "tree"), 0);
}

// The overwrite question comes up while the progress is begun, is answered
// there, and the copy goes on to its end.
TEST_F(CopyProgress, TheOverwriteQuestionIsAnsweredWhileTheProgressRuns) {
    const std::string left = MakeFolder("left");
    const std::string right = MakeFolder("right");
    MakeFile(left + "/a.txt", "new");
    MakeFile(right + "/a.txt", "old");
    TMainWindow& window = OpenWindow(left, right);
    window.UserInterface().SetProgressDelay(std::chrono::milliseconds(0));
    Click(*window.LeftPane(), "a.txt");

    QStringList asked;
    QTimer user;
    user.setInterval(0);
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            asked << box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    user.start();
    window.Command(CM_COPY);
    user.stop();

    EXPECT_EQ(asked, (QStringList{QString::fromStdString("OK to copy 1 file  to " + right),
                                  "a.txt exist.  OK to overwrite?"}));
    EXPECT_EQ(ReadFile(right + "/a.txt"), "new");
    EXPECT_EQ(ShownProgress(), nullptr);
}

} // namespace
} // namespace kestra
