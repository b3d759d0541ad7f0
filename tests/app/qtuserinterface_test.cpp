// The questions and the progress window as Qt shows them: what Enter
// answers, what the text shows, which part of a name is offered selected,
// the bytes that come back from an input dialog, and a progress window that
// never stands in front of a question.

#include "app/qtuserinterface.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace kestra {
namespace {

using namespace std::chrono_literals;

// The user at the screen: acts once on the first modal window that comes up
// while it lives.
class TUserAtScreen {
public:
    explicit TUserAtScreen(std::function<void(QWidget&)> act) : Act(std::move(act)) {
        QObject::connect(&Watch, &QTimer::timeout, [this] {
            if (QWidget* shown = QApplication::activeModalWidget(); shown != nullptr && !Acted) {
                Acted = true;
                Act(*shown);
            }
        });
        Watch.start(10);
    }
    bool Acted = false;

private:
    std::function<void(QWidget&)> Act;
    QTimer Watch;
};

QWidget* ShownProgress() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == "Progress" && widget->isVisible()) {
            return widget;
        }
    }
    return nullptr;
}

class QtUserInterfaceTest : public testing::Test {
protected:
    QtUserInterfaceTest() { Owner.show(); }
    QWidget Owner;
    std::string ProgramDirectory = ".";
    TQtUserInterface Ui{&Owner, ProgramDirectory};
};

// Enter presses the button the caller named; a name that looks like markup
// is shown as written.
TEST_F(QtUserInterfaceTest, EnterPressesTheDefaultButtonOfAPlainTextBox) {
    const struct {
        const char* Case;
        TButtons Buttons;
        TDefaultButton Default;
        int Answer;
    } cases[] = {
        {"OK of OK and Cancel", TButtons::OkCancel, TDefaultButton::First, IDOK},
        {"Cancel of OK and Cancel", TButtons::OkCancel, TDefaultButton::Second, IDCANCEL},
        {"Yes of Yes and No", TButtons::YesNo, TDefaultButton::First, IDYES},
        {"No of Yes and No", TButtons::YesNo, TDefaultButton::Second, IDNO},
        {"No of Yes, No and Cancel", TButtons::YesNoCancel, TDefaultButton::Second, IDNO},
        {"a second button OK has not", TButtons::Ok, TDefaultButton::Second, IDOK},
    };
    const std::string text = "<b>x<!-- exist.  OK to overwrite?";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        Qt::TextFormat format = Qt::AutoText;
        QString shown;
        TUserAtScreen user([&](QWidget& box) {
            auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            format = label->textFormat();
            shown = label->text();
            QTest::keyClick(&box, Qt::Key_Return);
        });
        EXPECT_EQ(Ui.MessageBox(text, "Copy", TIcon::Question, c.Buttons, c.Default), c.Answer);
        EXPECT_TRUE(user.Acted);
        EXPECT_EQ(format, Qt::PlainText);
        EXPECT_EQ(shown.toStdString(), text);
    }
}

// The offered name comes back byte for byte where the user left it alone,
// whatever of it is no UTF-8; what was typed comes back as UTF-8. Typing
// replaces what is offered selected: a file's name without its extension,
// or the whole text.
TEST_F(QtUserInterfaceTest, InputDialogOffersTheNameSelectedAndKeepsTheBytesLeftAlone) {
    using TEdit = std::function<void(QLineEdit&)>;
    const auto keys = [](const char* typed) {
        return [typed](QLineEdit& edit) { QTest::keyClicks(&edit, QString::fromUtf8(typed)); };
    };
    const auto press = [](std::vector<Qt::Key> pressed, const char* typed) {
        return [pressed, typed](QLineEdit& edit) {
            for (const Qt::Key key : pressed) {
                QTest::keyClick(&edit, key);
            }
            QTest::keyClicks(&edit, QString::fromUtf8(typed));
        };
    };
    const struct {
        const char* Case;
        std::string Offered;
        TPreselect Preselect;
        const char* Selected; // as UTF-8
        TEdit Edit;
        std::string Answer;
    } cases[] = {
        {"left alone",
         "bad\xff.txt",
         TPreselect::NameWithoutExtension,
         "bad\xef\xbf\xbd",
         {},
         "bad\xff.txt"},
        {"the name typed over", "bad\xff.txt", TPreselect::NameWithoutExtension, "bad\xef\xbf\xbd",
         keys("good"), "good.txt"},
        {"typed before", "bad\xff.txt", TPreselect::NameWithoutExtension, "bad\xef\xbf\xbd",
         press({Qt::Key_Home}, "very "), "very bad\xff.txt"},
        {"changed in the middle",
         "\xfe"
         "ab\xff",
         TPreselect::WholeText,
         "\xef\xbf\xbd"
         "ab\xef\xbf\xbd",
         press({Qt::Key_End, Qt::Key_Left, Qt::Key_Backspace}, "c"),
         "\xfe"
         "ac\xff"},
        {"a stray byte typed over",
         "a\xff"
         "b",
         TPreselect::WholeText,
         "a\xef\xbf\xbd"
         "b",
         press({Qt::Key_End, Qt::Key_Left, Qt::Key_Backspace}, "-"), "a-b"},
        {"one of two alike characters outside the basic plane changed",
         "\xff\xf0\x9f\x98\x80\xf0\x9f\x98\x80", TPreselect::WholeText,
         "\xef\xbf\xbd\xf0\x9f\x98\x80\xf0\x9f\x98\x80",
         [](QLineEdit& edit) {
             edit.setText(QString::fromUtf8("\xef\xbf\xbd\xf0\x9f\x98\x80\xf0\x9f\x98\x83"));
         },
         "\xff\xf0\x9f\x98\x80\xf0\x9f\x98\x83"},
        {"a character outside the basic plane changed at its start", "\xff\xf0\x9f\x98\x80",
         TPreselect::WholeText, "\xef\xbf\xbd\xf0\x9f\x98\x80",
         [](QLineEdit& edit) { edit.setText(QString::fromUtf8("\xef\xbf\xbd\xf0\x9f\xa8\x80")); },
         "\xff\xf0\x9f\xa8\x80"},
        {"all of it typed over", "bad\xff.txt", TPreselect::WholeText, "bad\xef\xbf\xbd.txt",
         keys("x"), "x"},
        {"the last extension only", "notes.tar.gz", TPreselect::NameWithoutExtension, "notes.tar",
         keys("old"), "old.gz"},
        {"a name that starts with its dot", ".bashrc", TPreselect::NameWithoutExtension, ".bashrc",
         keys("x"), "x"},
        {"a name without a dot",
         "README",
         TPreselect::NameWithoutExtension,
         "README",
         {},
         "README"},
        {"a folder's name whole", "my.photos", TPreselect::WholeText, "my.photos", keys("pics"),
         "pics"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        QString selected;
        TUserAtScreen user([&](QWidget& dialog) {
            auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("InputText"));
            ASSERT_NE(edit, nullptr);
            selected = edit->selectedText();
            if (c.Edit) {
                c.Edit(*edit);
            }
            QTest::keyClick(edit, Qt::Key_Return);
        });
        const auto answer = Ui.InputDialog("Rename File", "Enter new name of file:", c.Offered, 300,
                                           false, c.Preselect);
        EXPECT_TRUE(user.Acted);
        EXPECT_EQ(selected.toStdString(), c.Selected);
        EXPECT_EQ(answer, c.Answer);
    }
}

// The prompt may hold a folder's name, which is no markup either.
TEST_F(QtUserInterfaceTest, InputDialogShowsItsPromptAsWritten) {
    const std::string prompt = "/tmp/<i>x<!--";
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    TUserAtScreen user([&](QWidget& dialog) {
        auto* label = dialog.findChild<QLabel*>();
        ASSERT_NE(label, nullptr);
        shown = label->text();
        format = label->textFormat();
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(Ui.InputDialog("Create New Directory", prompt, "", 100, false), std::nullopt);
    EXPECT_EQ(shown.toStdString(), prompt);
    EXPECT_EQ(format, Qt::PlainText);
}

// A question asked in the middle of the work has the screen to itself: the
// progress window, shown before it, goes while it is open and comes back
// with the next report; the time spent answering counts as no work, so a
// question asked before the window's delay does not bring it up after.
TEST_F(QtUserInterfaceTest, TheProgressWindowNeverStandsInFrontOfAQuestion) {
    const auto ask = [&] {
        bool progressSeen = false;
        bool questionActive = false;
        TUserAtScreen user([&](QWidget& box) {
            QTimer::singleShot(400ms, &box, [&] { // a person reads the question
                progressSeen = ShownProgress() != nullptr;
                questionActive = QApplication::activeModalWidget() == &box;
                QTest::keyClick(&box, Qt::Key_Return);
            });
        });
        EXPECT_EQ(Ui.MessageBox("a.txt exist.  OK to overwrite?", "Copy", TIcon::Question,
                                TButtons::OkCancel),
                  IDOK);
        EXPECT_FALSE(progressSeen);
        EXPECT_TRUE(questionActive);
    };

    Ui.SetProgressDelay(0ms);
    Ui.BeginProgress("Copy", 2, 10);
    EXPECT_FALSE(Ui.ReportProgress(0, 5, "a.txt"));
    ASSERT_NE(ShownProgress(), nullptr);
    ask();
    EXPECT_EQ(ShownProgress(), nullptr);
    EXPECT_FALSE(Ui.ReportProgress(1, 10, "b.txt"));
    EXPECT_NE(ShownProgress(), nullptr);
    Ui.EndProgress();

    Ui.SetProgressDelay(300ms);
    Ui.BeginProgress("Copy", 1, 10);
    ask();
    EXPECT_FALSE(Ui.ReportProgress(0, 5, "a.txt"));
    EXPECT_EQ(ShownProgress(), nullptr);
    std::this_thread::sleep_for(300ms); // work
    EXPECT_FALSE(Ui.ReportProgress(0, 6, "a.txt"));
    EXPECT_NE(ShownProgress(), nullptr);
    Ui.EndProgress();
    EXPECT_EQ(ShownProgress(), nullptr);
}

// Enter, which may be meant for a question that has just gone, does not
// cancel the work; Escape and the Cancel button do. The name in the window
// is shown as written.
TEST_F(QtUserInterfaceTest, OnlyEscapeOrCancelCancelsTheWork) {
    const struct {
        const char* Case;
        std::function<void(QWidget&)> Act;
        bool Cancelled;
    } cases[] = {
        {"enter", [](QWidget& w) { QTest::keyClick(&w, Qt::Key_Return); }, false},
        {"escape", [](QWidget& w) { QTest::keyClick(&w, Qt::Key_Escape); }, true},
        {"the button", [](QWidget& w) { w.findChild<QPushButton*>()->click(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        Ui.SetProgressDelay(0ms);
        Ui.BeginProgress("Copy", 1, 10);
        EXPECT_FALSE(Ui.ReportProgress(0, 1, "<b>x<!--"));
        QWidget* progress = ShownProgress();
        ASSERT_NE(progress, nullptr);
        const QList<QLabel*> labels = progress->findChildren<QLabel*>();
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(labels[0]->textFormat(), Qt::PlainText);
        EXPECT_TRUE(labels[0]->text().startsWith("<b>x<!--\n"));
        c.Act(*progress);
        EXPECT_EQ(Ui.ReportProgress(0, 2, "<b>x<!--"), c.Cancelled);
        Ui.EndProgress();
    }
}

} // namespace
} // namespace kestra
