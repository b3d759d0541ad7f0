// The line that leaves a folder or an archive, "\..", in a real window: it
// takes the caret, but whatever selects lines passes over it, and the
// commands then find nothing selected and ask nothing.

#include "browser/dragdata.h"
#include "operations/commandids.h"
#include "panetest.h"
#include "support/scripteddialog.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <filesystem>
#include <functional>

namespace kestra {
namespace {

using namespace test;

// Info-ZIP's archive of README.TXT, docs/guide.txt and empty.dat.
const std::string ThreeZip = std::string(KESTRA_TEST_DATA) + "/zip/three.zip";

class ParentLine : public TWindowTest {
protected:
    // A window whose left pane, active and with the focus, lists "\..",
    // "\docs", "a.txt" and "b.txt".
    TBrowserPane& Open() {
        Sub = MakeFolder("sub");
        MakeFolder("sub/docs");
        MakeFile(Sub + "/a.txt", "1");
        MakeFile(Sub + "/b.txt", "22");
        MakeFile(Sub + "/docs/inside.txt", "");
        TMainWindow& window = OpenActiveWindow(Sub, MakeFolder("other"));
        window.LeftPane()->FileList()->setFocus();
        return *window.LeftPane();
    }

    std::string Sub;
};

void Keys(std::initializer_list<QKeyCombination> keys) {
    for (const QKeyCombination key : keys) {
        QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
    }
}

QStringList Names(const TSelection& selection) {
    QStringList names;
    for (const TListLine& line : selection) {
        names << QString::fromStdString(line.Name);
    }
    return names;
}

constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;

// Every way of selecting, from nothing selected; the parent line is never
// among the lines selected, nor among those an operation is given, nor
// counted by the status line.
TEST_F(ParentLine, NothingSelectsIt) {
    const struct {
        const char* What;
        std::function<void(TBrowserPane&)> Select;
        QStringList Selected;
        QString Summary;
    } cases[] = {
        {"a click", [](TBrowserPane& p) { Click(p, ".."); }, {}, "0 bytes in 0 selected files"},
        {"a click after a selection",
         [](TBrowserPane& p) {
             Click(p, "a.txt");
             Click(p, "..");
         },
         {},
         "0 bytes in 0 selected files"},
        {"a Ctrl-click beside a selection",
         [](TBrowserPane& p) {
             Click(p, "a.txt");
             Click(p, "..", Ctrl);
         },
         {"a.txt"},
         "1 bytes in 1 selected files"},
        {"a Shift range up over it",
         [](TBrowserPane& p) {
             Click(p, "b.txt");
             Click(p, "..", Shift);
         },
         {"docs", "a.txt", "b.txt"},
         "3 bytes in 3 selected files"},
        {"a Shift range down from it",
         [](TBrowserPane& p) {
             Click(p, "..");
             Click(p, "a.txt", Shift);
         },
         {"docs", "a.txt"},
         "1 bytes in 2 selected files"},
        {"Space on it",
         [](TBrowserPane&) {
             Keys({Qt::Key_Home, Qt::Key_Space});
         },
         {},
         "0 bytes in 0 selected files"},
        {"Insert passes over it",
         [](TBrowserPane&) {
             Keys({Qt::Key_Home, Qt::Key_Insert, Qt::Key_Insert});
         },
         {"docs"},
         "0 bytes in 1 selected files"},
        {"Select All",
         [](TBrowserPane&) { Keys({Qt::CTRL | Qt::Key_A}); },
         {"docs", "a.txt", "b.txt"},
         "3 bytes in 3 selected files"},
        {"Select All after a click on it",
         [](TBrowserPane& p) {
             Click(p, "..");
             Keys({Qt::CTRL | Qt::Key_A});
         },
         {"docs", "a.txt", "b.txt"},
         "3 bytes in 3 selected files"},
        {"the list's own select all",
         [](TBrowserPane& p) { p.FileList()->selectAll(); },
         {"docs", "a.txt", "b.txt"},
         "3 bytes in 3 selected files"},
        {"a right click on it",
         [](TBrowserPane& p) {
             Click(p, "a.txt");
             RightPress(p, "..");
         },
         {},
         "0 bytes in 0 selected files"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TBrowserPane& pane = Open();
        c.Select(pane);
        EXPECT_EQ(SelectedNames(pane), c.Selected);
        EXPECT_EQ(Names(pane.State().Selection), c.Selected);
        EXPECT_EQ(SummaryOf(pane), c.Summary);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu opened";
        std::filesystem::remove_all(Sub);
        std::filesystem::remove_all(Folder.File("other"));
    }
}

// A click on the parent line makes it the caret line and leaves nothing
// selected: the commands on a selection refuse without a question, and
// those on the caret line find none. Nothing is deleted, copied or moved.
TEST_F(ParentLine, CommandsAfterAClickOnItAskNothing) {
    for (const int command : {CM_DELETE, CM_COPY, CM_MOVE, CM_COMPRESS, CM_SCAN, CM_RENAME,
                              CM_DUPLICATE, CM_UUENCODE}) {
        SCOPED_TRACE(command);
        TBrowserPane& pane = Open();
        Click(pane, "a.txt");
        Click(pane, "..");
        ASSERT_EQ(pane.CaretItemName()->Name, "..");
        const TScriptedRun run = WhileDialogRuns([&] { Window->Command(command); },
                                                 [](QDialog& dialog) { dialog.reject(); });
        EXPECT_FALSE(run.Opened) << "a dialog asked";
        EXPECT_TRUE(std::filesystem::exists(Sub + "/a.txt"));
        EXPECT_TRUE(std::filesystem::exists(Sub + "/docs/inside.txt"));
        EXPECT_TRUE(std::filesystem::is_empty(Folder.File("other")));
        std::filesystem::remove_all(Sub);
        std::filesystem::remove_all(Folder.File("other"));
    }
}

// With one line selected and the caret moved onto the parent line, the
// commands on one line have no caret line to act on.
TEST_F(ParentLine, IsNoCaretLineForAnOperation) {
    TBrowserPane& pane = Open();
    Click(pane, "a.txt");
    Keys({Qt::Key_Home});
    ASSERT_EQ(pane.CaretItemName()->Name, "..");
    EXPECT_FALSE(pane.State().Caret.has_value());
    const TScriptedRun run = WhileDialogRuns([&] { Window->Command(CM_DUPLICATE); },
                                             [](QDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(run.Opened) << "Duplicate asked for a name";
}

// In an archive the close line is passed over the same way.
TEST_F(ParentLine, TheCloseLineOfAnArchiveIsNeverSelected) {
    TBrowserPane& pane = Open();
    std::filesystem::copy_file(ThreeZip, Sub + "/three.zip");
    pane.Refresh();
    DoubleClick(pane, "three.zip");
    ASSERT_EQ(pane.Location().ArchiveId, TArchiverId::Zip);
    Click(pane, "..");
    EXPECT_EQ(SelectedNames(pane), QStringList{});
    Keys({Qt::Key_Space, Qt::CTRL | Qt::Key_A});
    EXPECT_EQ(SelectedNames(pane), (QStringList{"docs/guide.txt", "empty.dat", "README.TXT"}));
    EXPECT_EQ(Names(pane.State().Selection), SelectedNames(pane));
    const TScriptedRun run = WhileDialogRuns(
        [&] {
            Click(pane, "..");
            Window->Command(CM_DELETE);
        },
        [](QDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(run.Opened) << "Delete asked";
}

// Files dropped by another application come as paths: one that ends in
// ".." or "." names a folder by the way out of another and is no file of
// that folder.
TEST(DroppedFiles, APathOutOfItsFolderIsNoSelection) {
    TTempFolder folder;
    ASSERT_TRUE(std::filesystem::create_directories(folder.File("sub/inner")));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(folder.File("sub/inner/.."))),
                  QUrl::fromLocalFile(QString::fromStdString(folder.File("sub/."))),
                  QUrl::fromLocalFile(QString::fromStdString(folder.File("sub/inner")))});
    const TDroppedFiles dropped = DroppedFiles(data);
    ASSERT_EQ(dropped.Folders.size(), 1u);
    EXPECT_EQ(dropped.Folders[0].Path, folder.File("sub"));
    EXPECT_EQ(Names(dropped.Folders[0].Selection), QStringList{"inner"});
}

} // namespace
} // namespace kestra
