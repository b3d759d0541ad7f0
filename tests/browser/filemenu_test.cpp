// The File menu of a real window for the line selected in a folder: its
// file type decides Convert, Archive View and the special commands.

#include "operations/commandids.h"
#include "panetest.h"

#include <QApplication>
#include <QItemSelection>
#include <QMenu>
#include <QTest>

#include <filesystem>
#include <map>

namespace kestra {
namespace {

using namespace test;

class FileMenu : public TWindowTest {
protected:
    // A folder with one archive of each type, a plain file, a folder and a
    // folder whose name looks like an archive's; the window's left pane
    // lists it.
    TMainWindow& OpenOnArchives() {
        const std::string folder = MakeFolder("home");
        const std::string data = KESTRA_TEST_DATA;
        for (const char* archive : {"zip/three.zip", "lzh/level1.lzh", "zoo/stored.zoo",
                                    "pak/basic.pak", "arj/basic.arj"}) {
            std::filesystem::copy_file(data + "/" + archive,
                                       folder + "/" +
                                           std::filesystem::path(archive).filename().string());
        }
        MakeFile(folder + "/notes.txt", "text");
        MakeFolder("home/sub");
        MakeFolder("home/folder.zip");
        return OpenActiveWindow(folder, Folder.Path);
    }
};

// Exactly the lines of names selected, in one change, the caret on the
// first.
void Select(TBrowserPane& pane, std::initializer_list<std::string_view> names) {
    TFileListBox& list = *pane.FileList();
    QItemSelection lines;
    for (const std::string_view name : names) {
        const int row = RowOf(pane, name);
        ASSERT_GE(row, 0) << name;
        lines.select(list.model()->index(row, 0), list.model()->index(row, 0));
    }
    list.selectionModel()->select(lines, QItemSelectionModel::ClearAndSelect);
    list.selectionModel()->setCurrentIndex(lines.front().topLeft(), QItemSelectionModel::NoUpdate);
}

void CollectStates(const QMenu& menu, std::map<int, bool>& states) {
    for (const QAction* action : menu.actions()) {
        if (action->menu() != nullptr) {
            CollectStates(*action->menu(), states);
        } else if (!action->isSeparator()) {
            states[action->data().toInt()] = action->isEnabled();
        }
    }
}

// Whether Convert, Archive View, Comment, Self Extracting, Fix and Test are
// enabled, in that order, as the File menu shows them when it opens.
std::vector<bool> TypeStates(TMainWindow& window) {
    // The offscreen platform gives each menu shown the focus and never
    // takes it back; once events have run, as they do while the window
    // reads an archive, the keys would go to the last menu closed. A user's
    // keys go to the window.
    window.activateWindow();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == window.windowHandle(); }));
    QTest::keyClick(&window, Qt::Key_F, Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr || menu->title() != "&File") {
        ADD_FAILURE() << "the File menu did not open";
        return {};
    }
    std::map<int, bool> states;
    CollectStates(*menu, states);
    QTest::keyClick(menu, Qt::Key_Escape);
    std::vector<bool> shown;
    for (const int id :
         {CM_CONVERT, CM_ARCHIVE_VIEW, CM_COMMENT, CM_SELF_EXTRACTING, CM_FIX, CM_TEST}) {
        shown.push_back(states.at(id));
    }
    return shown;
}

TEST_F(FileMenu, OneLineOfAFolderOffersWhatItsFileTypeHas) {
    TMainWindow& window = OpenOnArchives();
    const struct {
        const char* Name;
        bool ConvertAndView;
        bool Comment;
        bool SelfExtracting;
        bool Fix;
        bool Test;
    } cases[] = {
        {"three.zip", true, true, true, true, true},
        {"level1.lzh", true, false, true, false, true},
        {"stored.zoo", true, true, false, false, true},
        {"basic.pak", true, true, true, false, true},
        {"basic.arj", true, true, true, false, true},
        {"notes.txt", false, false, false, false, false},
        {"sub", false, false, false, false, false},
        {"folder.zip", true, true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Select(*window.LeftPane(), {c.Name});
        EXPECT_EQ(TypeStates(window),
                  (std::vector<bool>{c.ConvertAndView, c.ConvertAndView, c.Comment,
                                     c.SelfExtracting, c.Fix, c.Test}));
    }
}

// Two lines gray the special commands; Convert and Archive View keep what
// the last single line gave them, and so they do in an archive.
TEST_F(FileMenu, OtherSelectionsKeepConvertAndArchiveView) {
    TMainWindow& window = OpenOnArchives();
    TBrowserPane& pane = *window.LeftPane();
    for (const auto& [single, offered] : {std::pair{"three.zip", true}, {"notes.txt", false}}) {
        SCOPED_TRACE(single);
        Select(pane, {single});
        ASSERT_EQ(TypeStates(window)[0], offered);
        for (const auto& two : {std::pair{"basic.arj", "notes.txt"}, {"notes.txt", "three.zip"}}) {
            Select(pane, {two.first, two.second});
            EXPECT_EQ(TypeStates(window),
                      (std::vector<bool>{offered, offered, false, false, false, false}));
        }
        pane.OpenItem(pane.FileList()->model()->index(RowOf(pane, "three.zip"), 0));
        ASSERT_NE(pane.Location().ArchiveId, TArchiverId::None);
        Select(pane, {"README.TXT"});
        EXPECT_EQ(TypeStates(window),
                  (std::vector<bool>{offered, offered, false, false, false, false}));
        pane.OpenItem(pane.FileList()->model()->index(RowOf(pane, ".."), 0));
        ASSERT_EQ(pane.Location().ArchiveId, TArchiverId::None);
    }
}

} // namespace
} // namespace kestra
