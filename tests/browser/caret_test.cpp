// Where the caret is after a pane has been filled again, in a real window
// driven by its keys and clicks: where a user of two-pane file managers
// looks for it, so that the next Down goes on from there.

#include "operations/commandids.h"
#include "panetest.h"
#include "support/scripteddialog.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include <filesystem>
#include <functional>

namespace kestra {
namespace {

using namespace test;

// Info-ZIP's archive of README.TXT, docs/guide.txt and empty.dat.
const std::string ThreeZip = std::string(KESTRA_TEST_DATA) + "/zip/three.zip";

// The keys go to the left pane's list, as the focus is there unless a
// dialog has just closed, which leaves it to the window manager.
TFileListBox* KeysTo = nullptr;

void Keys(std::initializer_list<QKeyCombination> keys) {
    for (const QKeyCombination key : keys) {
        QTest::keyClick(KeysTo, key.key(), key.keyboardModifiers());
    }
}

// Runs keys, which open an input dialog, and types name into it.
void KeysAndName(std::initializer_list<QKeyCombination> keys, const QString& name) {
    const TScriptedRun run = WhileDialogRuns([&] { Keys(keys); },
                                             [&](QDialog& dialog) {
                                                 auto* edit =
                                                     dialog.findChild<QLineEdit*>("InputText");
                                                 ASSERT_NE(edit, nullptr);
                                                 edit->setText(name);
                                                 dialog.accept();
                                             });
    EXPECT_TRUE(run.Opened);
}

// Runs keys and answers each question they ask with OK.
void KeysAnsweredOk(std::initializer_list<QKeyCombination> keys) {
    const TMessageBoxes boxes;
    Keys(keys);
    EXPECT_FALSE(boxes.Seen.empty()) << "nothing was asked";
}

QString CaretName(const TBrowserPane& pane) {
    const auto caret = pane.CaretItemName();
    return caret ? QString::fromStdString(caret->Name) : QString("(none)");
}

class Caret : public TWindowTest {
protected:
    void SetUp() override {
        Home = MakeFolder("home");
        MakeFolder("home/docs");
        MakeFile(Home + "/docs/inner.txt", "");
        for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) {
            MakeFile(Home + "/" + name, "x");
        }
        std::filesystem::copy_file(ThreeZip, Home + "/three.zip");
        Other = MakeFolder("other");
    }

    std::string Home;
    std::string Other;
};

// Each case starts on a new window whose left pane lists home ("\..",
// "\docs", a.txt to d.txt, three.zip), active and with the focus. Caret is
// the caret line after the steps; Next the line a Down then goes to.
TEST_F(Caret, GoesWhereTheUserLooksForIt) {
    using K = QKeyCombination;
    const struct {
        const char* What;
        std::function<void(TBrowserPane&, const std::string& home)> Steps;
        QString Caret;
        QString Next;
    } cases[] = {
        {"a double-click enters a folder: the first line",
         [](TBrowserPane& p, auto&) { DoubleClick(p, "docs"); }, "..", "inner.txt"},
        {"Enter on a folder",
         [](TBrowserPane& p, auto&) {
             Click(p, "docs");
             Keys({Qt::Key_Return});
         },
         "..", "inner.txt"},
        {"Backspace: the folder just left",
         [](TBrowserPane& p, auto&) {
             DoubleClick(p, "docs");
             Keys({Qt::Key_Backspace});
         },
         "docs", "a.txt"},
        {"a double-click on the parent line",
         [](TBrowserPane& p, auto&) {
             DoubleClick(p, "docs");
             DoubleClick(p, "..");
         },
         "docs", "a.txt"},
        {"an archive opened: the first line",
         [](TBrowserPane& p, auto&) { DoubleClick(p, "three.zip"); }, "..", "docs/guide.txt"},
        {"an archive closed: the archive",
         [](TBrowserPane& p, auto&) {
             DoubleClick(p, "three.zip");
             Keys({Qt::Key_End, Qt::Key_Backspace});
         },
         "three.zip", "three.zip"},
        {"F7: the new folder",
         [](TBrowserPane& p, auto&) {
             Click(p, "c.txt");
             KeysAndName({Qt::Key_F7}, "new");
         },
         "new", "a.txt"},
        {"Rename: the item under its new name",
         [](TBrowserPane& p, auto&) {
             Click(p, "a.txt");
             KeysAndName({Qt::SHIFT | Qt::Key_F6}, "c2.txt");
         },
         "c2.txt", "d.txt"},
        {"Rename into another folder: the line after it",
         [](TBrowserPane& p, auto&) {
             Click(p, "b.txt");
             KeysAndName({Qt::SHIFT | Qt::Key_F6}, "docs/b.txt");
         },
         "c.txt", "d.txt"},
        {"F8: the line after the deleted ones",
         [](TBrowserPane& p, auto&) {
             Click(p, "b.txt");
             Click(p, "c.txt", Qt::ShiftModifier);
             KeysAnsweredOk({Qt::Key_F8});
         },
         "d.txt", "three.zip"},
        {"F8 marked upwards: the line after the deleted ones",
         [](TBrowserPane& p, auto&) {
             Click(p, "c.txt");
             Click(p, "b.txt", Qt::ShiftModifier);
             KeysAnsweredOk({Qt::Key_F8});
         },
         "d.txt", "three.zip"},
        {"F8 of the last lines: the line before them",
         [](TBrowserPane& p, auto&) {
             Click(p, "d.txt");
             Click(p, "three.zip", Qt::ShiftModifier);
             KeysAnsweredOk({Qt::Key_F8});
         },
         "c.txt", "c.txt"},
        {"F6: the line after the moved ones",
         [](TBrowserPane& p, auto&) {
             Click(p, "a.txt");
             Click(p, "b.txt", Qt::ControlModifier);
             KeysAnsweredOk({Qt::Key_F6});
         },
         "c.txt", "d.txt"},
        {"a refresh: the line it was on",
         [](TBrowserPane& p, const std::string& home) {
             Click(p, "c.txt");
             std::filesystem::remove(home + "/a.txt");
             std::filesystem::remove(home + "/b.txt");
             Keys({Qt::CTRL | Qt::Key_R});
         },
         "c.txt", "d.txt"},
        {"a refresh after its line went: the nearest one after it",
         [](TBrowserPane& p, const std::string& home) {
             Click(p, "b.txt");
             std::filesystem::remove(home + "/b.txt");
             std::filesystem::remove(home + "/c.txt");
             Keys({Qt::CTRL | Qt::Key_R});
         },
         "d.txt", "three.zip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        std::filesystem::remove_all(Folder.Path + "/home");
        std::filesystem::remove_all(Folder.Path + "/other");
        SetUp();
        TMainWindow& window = OpenActiveWindow(Home, Other);
        window.Settings.DeleteToTrash = false;
        TBrowserPane& left = *window.LeftPane();
        left.FileList()->setFocus();
        KeysTo = left.FileList();
        c.Steps(left, Home);
        EXPECT_EQ(CaretName(left), c.Caret);
        Keys({K(Qt::Key_Down)});
        EXPECT_EQ(CaretName(left), c.Next);
    }
}

} // namespace
} // namespace kestra
