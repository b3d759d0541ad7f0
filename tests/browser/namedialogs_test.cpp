// The name dialogs of Rename and Duplicate as the user types into them, and
// the window's close button while a copy runs, in a real window on real
// folders.

#include "operations/commandids.h"
#include "panetest.h"
#include "platform/files.h"
#include "support/files.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace kestra {
namespace {

using namespace test;

// The user at the screen: types into each input dialog, pressing the keys
// and then Enter, and notes and answers OK to each message box.
class TTypingUser {
public:
    explicit TTypingUser(std::function<void(QLineEdit&)> type) : Type(std::move(type)) {
        QObject::connect(&Watch, &QTimer::timeout, [this] {
            QWidget* shown = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(shown)) {
                Seen.emplace_back(box->windowTitle(), box->text());
                box->button(QMessageBox::Ok)->click();
            } else if (auto* edit = shown != nullptr
                                        ? shown->findChild<QLineEdit*>(QStringLiteral("InputText"))
                                        : nullptr) {
                Type(*edit);
                QTest::keyClick(edit, Qt::Key_Return);
            }
        });
        Watch.start(10);
    }
    std::vector<std::pair<QString, QString>> Seen;

private:
    std::function<void(QLineEdit&)> Type;
    QTimer Watch;
};

std::function<void(QLineEdit&)> Keys(std::vector<Qt::Key> pressed, const char* typed) {
    return [pressed, typed](QLineEdit& edit) {
        for (const Qt::Key key : pressed) {
            QTest::keyClick(&edit, key);
        }
        QTest::keyClicks(&edit, QString::fromUtf8(typed));
    };
}

class NameDialogs : public TWindowTest {};

// What the user types replaces the name without its extension (a folder's
// name whole); what the user leaves of a name that is no UTF-8 keeps its
// bytes.
TEST_F(NameDialogs, TypingReplacesTheOfferedNameAndKeepsTheBytesLeftAlone) {
    const struct {
        const char* Case;
        int Command;
        std::string Line;
        bool IsFolder;
        std::function<void(QLineEdit&)> Type;
        std::string Made;
        bool SourceStays;
    } cases[] = {
        {"rename a file", CM_RENAME, "notes.txt", false, Keys({}, "memo"), "memo.txt", false},
        {"rename a folder", CM_RENAME, "my.photos", true, Keys({}, "pics"), "pics", false},
        {"rename a name that is no UTF-8", CM_RENAME, "bad\xff.txt", false,
         Keys({Qt::Key_Home}, "very "), "very bad\xff.txt", false},
        {"duplicate a file", CM_DUPLICATE, "notes.txt", false, Keys({}, "memo"), "memo.txt", true},
        {"duplicate a folder", CM_DUPLICATE, "my.photos", true, Keys({}, "pics"), "pics", true},
        {"duplicate a name that is no UTF-8", CM_DUPLICATE, "bad\xff.txt", false,
         Keys({Qt::Key_End}, ".bak"), "bad\xff.txt.bak", true},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        const std::string each = std::to_string(++run);
        const std::string left = MakeFolder(each);
        const std::string right = MakeFolder(each + "/right");
        const std::string source = left + "/" + c.Line;
        if (c.IsFolder) {
            MakeFolder(each + "/" + c.Line);
            MakeFile(source + "/inside.txt", "inside");
        } else {
            MakeFile(source, "content");
        }
        TMainWindow& window = OpenWindow(left, right);
        Click(*window.LeftPane(), c.Line);
        TTypingUser user(c.Type);
        window.Command(c.Command);
        EXPECT_TRUE(user.Seen.empty()) << user.Seen.front().second.toStdString();
        EXPECT_TRUE(Exists(left + "/" + c.Made));
        EXPECT_EQ(Exists(source), c.SourceStays);
    }
}

// Closing the window while a copy runs, before its progress window shows,
// is refused as while a session runs, and the copy goes on to its end.
TEST_F(NameDialogs, ClosingTheWindowDuringLongWorkIsRefused) {
    const struct {
        const char* Case;
        int Command;
        const char* Message;
        const char* Made; // the copy, under the case's folder
    } cases[] = {
        {"copy", CM_COPY, "The Copy is still running. Exit Kestra when it has ended.",
         "right/tree"},
        {"move", CM_MOVE, "The Move is still running. Exit Kestra when it has ended.",
         "right/tree"},
        {"duplicate", CM_DUPLICATE,
         "The Duplicate is still running. Exit Kestra when it has ended.", "left/treex"},
    };
    constexpr std::size_t Files = 50;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        const std::string each = MakeFolder(c.Case);
        const std::string left = MakeFolder(std::string(c.Case) + "/left");
        const std::string right = MakeFolder(std::string(c.Case) + "/right");
        MakeFolder(std::string(c.Case) + "/left/tree");
        for (std::size_t i = 0; i < Files; ++i) {
            MakeFile(left + "/tree/" + std::to_string(i), std::string(16 << 10, 'x'));
        }
        TMainWindow& window = OpenWindow(left, right);
        window.UserInterface().SetProgressDelay(std::chrono::hours(1));
        Click(*window.LeftPane(), "tree");

        bool closed = true;
        QTimer closer;
        closer.setInterval(0);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (window.UserInterface().InProgress() &&
                QApplication::activeModalWidget() == nullptr) {
                closer.stop();
                closed = window.close();
            }
        });
        closer.start();
        TTypingUser user(Keys({Qt::Key_End}, "x"));
        window.Command(c.Command);

        EXPECT_FALSE(closed);
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(std::find(user.Seen.begin(), user.Seen.end(),
                              std::pair<QString, QString>("Exit", c.Message)) != user.Seen.end());
        EXPECT_EQ(Names(each + "/" + c.Made).size(), Files);
    }
}

} // namespace
} // namespace kestra
