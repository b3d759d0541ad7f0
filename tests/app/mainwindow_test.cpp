/*
 * Builds real main windows over a settings file in a temporary folder and compares their menus,
 * panes, message boxes and saved settings with fixed expectations. The fixture owns the folder and
 * hands out windows; a test writes its settings and files first, because making the window already
 * acts on them. Menus are flattened into strings so that a whole popup compares in one step. A
 * message box blocks its caller, so a timer running in the box's own event loop records and closes
 * it. The wait cursor test needs no window, but it changes a cursor that belongs to the whole
 * application and has to end with none set.
 */
#include "app/mainwindow.h"
#include "app/qtuserinterface.h"
#include "browser/browserpane.h"
#include "drivers/arjobject.h"
#include "drivers/lharcobject.h"
#include "drivers/pkzipobject.h"
#include "drivers/zooobject.h"
#include "operations/commandids.h"
#include "operations/commandtable.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "support/tempfolder.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <thread>

namespace kestra {
namespace {

using test::TTempFolder;

// One window over a settings file of its own, past its first run unless a
// test wants that.
class MainWindowTest : public testing::Test {
protected:
    // Has to run before MakeWindow, since a missing Version entry is what makes a first run. A
    // failed ASSERT here leaves only this helper; the test itself carries on.
    void MarkFirstRunDone() {
        ASSERT_TRUE(WritePrivateProfileString("Kestra", "Version", "2.0", Ini()));
    }
    // Each call makes a new window over the same settings file, so a second window in one test
    // starts from whatever the first one left there. Relative paths are resolved against the
    // temporary folder: "left/" ends up as the folder "left" inside it.
    std::unique_ptr<TMainWindow> MakeWindow(std::vector<std::string> paths = {}) {
        auto window = std::make_unique<TMainWindow>(
            TStartup{Ini(), Folder.Path, Folder.Path, std::move(paths)},
            QStringLiteral("Kestra 2.0"));
        // Set-up is a step of its own after construction. The window is not shown here, so tests
        // that only read menus or settings work on a hidden window.
        window->SetupWindow();
        return window;
    }
    std::string Ini() const { return Folder.File("kestra.ini"); }

    // A fixture member outlives the windows, which are locals of the test body, so the folder is
    // still there while they are destroyed. Each test gets a fixture, and so a folder, of its own.
    TTempFolder Folder;
};

// "text|id|flags" per item, "-" for a separator, ">" and "<" around a submenu.
QStringList Dump(const QMenu* menu) {
    QStringList lines;
    for (const QAction* action : menu->actions()) {
        // Separators and submenus are actions too, so both are sorted out before the last branch
        // reads a command id from the action's data.
        if (action->isSeparator()) {
            lines << "-";
        } else if (action->menu() != nullptr) {
            lines << ">" + action->text();
            // Appending a list adds its strings one by one, so a submenu's items land in the same
            // flat list between the two markers, at whatever depth.
            lines << Dump(action->menu());
            lines << "<";
        } else {
            QString flags;
            // The trailing space parts this flag from a check state that may follow, as in "grayed
            // checked"; trimmed() drops it when none does. Empty flags therefore mean an item that
            // is enabled and not checkable.
            if (!action->isEnabled())
                flags += "grayed ";
            if (action->isCheckable())
                flags += action->isChecked() ? "checked" : "unchecked";
            lines << QStringLiteral("%1|%2|%3")
                         .arg(action->text())
                         .arg(action->data().toInt())
                         .arg(flags.trimmed());
        }
    }
    return lines;
}

QStringList BarTitles(QMainWindow& window) {
    QStringList titles;
    for (const QAction* action : window.menuBar()->actions()) {
        titles << action->text();
    }
    return titles;
}

// Positions count from 0: File, Directory, Archiver, the options of the current archiver, Help.
// Position 3 changes with the archiver, so ask for the menu again after a switch instead of
// keeping the pointer.
const QMenu* BarMenu(QMainWindow& window, int position) {
    return window.menuBar()->actions().at(position)->menu();
}

TEST_F(MainWindowTest, MenuBarIsCompleteAtStart) {
    MarkFirstRunDone();
    auto window = MakeWindow();
    EXPECT_EQ(window->windowTitle(), "Kestra 2.0");
    // Read before the window is shown, so no window manager has had a chance to change it.
    EXPECT_EQ(window->size(), QSize(640, 420));
    EXPECT_EQ(BarTitles(*window),
              (QStringList{"&File", "&Directory", "&Archiver", "PKZip &Options", "&Help"}));

    // The list fixes texts, mnemonics, ids and order together. The separator after "<" belongs to
    // File itself, not to the submenu that has just ended.
    EXPECT_EQ(Dump(BarMenu(*window, 0)), (QStringList{"Cop&y|110|grayed",
                                                      "&Move|1287|grayed",
                                                      "&Delete|109|grayed",
                                                      "&Rename|1281|grayed",
                                                      "D&uplicate|1302|grayed",
                                                      "-",
                                                      "&Compress|721|grayed",
                                                      "&Uncompress|722|grayed",
                                                      "Sc&an|723|grayed",
                                                      "Con&vert|725|",
                                                      "Archive Vie&w|726|",
                                                      ">Sp&ecial",
                                                      "&Comment|1301|grayed",
                                                      "&Self Extracting|1298|grayed",
                                                      "&Fix|1300|grayed",
                                                      "&Test|1299|grayed",
                                                      "<",
                                                      "-",
                                                      "UU&Encode|1285|grayed",
                                                      "UUDec&ode|1286|grayed",
                                                      "-",
                                                      "&Path Setup...|201|",
                                                      "&Save Options|202|",
                                                      "Shell Co&nfiguration...|107|",
                                                      "-",
                                                      "E&xit|108|"}));
    EXPECT_EQ(Dump(BarMenu(*window, 1)),
              (QStringList{"&Create...|103|", "&Delete|111|grayed", "Set S&tartup Directory|803|",
                           "&Refresh|801|", "Select &WIldcards...|805|", "Select &All|802|"}));
    // With no archiver named in the settings file, PKZip is the one checked.
    EXPECT_EQ(Dump(BarMenu(*window, 2)),
              (QStringList{"&PKZip|1|checked", "&LHArc|2|unchecked", "&ZOO|3|unchecked",
                           "PA&K|4|unchecked", "&ARJ|5|unchecked", "&UUE|6|unchecked"}));
    // Texts repeat within this popup: "&Password" is both 304 and 402. Only the id tells such
    // items apart.
    EXPECT_EQ(
        Dump(BarMenu(*window, 3)),
        (QStringList{"C&ompression Algorithm...|302|", "&Date Filter..|303|",
                     "&Password|304|unchecked", "&Recursion...|305|", "Save &Volume Label...|306|",
                     "&Compression Type...|308|", "&Work Directory...|309|",
                     "Comment &Archive File|312|unchecked", "C&omment Added Files|313|unchecked",
                     "&Move|314|unchecked", "-", "&Extract To...|401|", "&Password|402|unchecked",
                     "&Uncompress Type...|403|", "&Create Subdirectories|404|checked",
                     "&Extract Volume Label|405|unchecked",
                     "&Overwrite Existing Files|406|unchecked", "-", "&View|500|"}));
    EXPECT_EQ(Dump(BarMenu(*window, 4)),
              (QStringList{"&Index|901|", "&Using help|905|", "-", "&About...|999|"}));
}

// Every item of the bar's own menus has its entry in the command table, and
// is grayed exactly when the table says it cannot be chosen.
TEST_F(MainWindowTest, MenuItemsAreGrayedByTheCommandTable) {
    MarkFirstRunDone();
    auto window = MakeWindow();
    // Position 3 is left out because the options popup is not one of the bar's own menus and is
    // not held to the table here.
    for (const int position : {0, 1, 2, 4}) {
        QList<QAction*> items;
        for (QAction* action : BarMenu(*window, position)->actions()) {
            // A submenu's action is replaced by its items, one level deep, since it carries no
            // command id to look up. Separators inside the submenu come along, which is why they
            // are skipped only in the next loop.
            items << (action->menu() != nullptr ? action->menu()->actions() : QList{action});
        }
        for (const QAction* item : items) {
            if (item->isSeparator()) {
                continue;
            }
            SCOPED_TRACE(item->text().toStdString());
            const TCommandEntry* entry = FindCommand(item->data().toInt());
            // An ASSERT, because the next line dereferences the entry.
            ASSERT_NE(entry, nullptr);
            // The empty second argument stands for a window in which nothing has been chosen yet,
            // which is the state of this one.
            EXPECT_EQ(item->isEnabled(), IsEnabled(*entry, {}));
        }
    }
}

TEST_F(MainWindowTest, ChoosingAnArchiverMovesTheCheckAndTheOptionsPopup) {
    MarkFirstRunDone();
    auto window = MakeWindow();
    // The cases share one window, so each starts from the archiver the previous one left. Zip is
    // the archiver at the start and comes last, so that choosing it is a real change as well.
    const struct {
        TArchiverId Id;
        const char* BarText;
        const char* FirstItem;
    } cases[] = {
        {TArchiverId::Zoo, "ZOO &Options", "&Compression Type...|308|"},
        {TArchiverId::Lzh, "LHArc &Options", "&Date Of Latest File|303|unchecked"},
        {TArchiverId::Pak, "PAK &Options", "&Date Of Latest File|303|unchecked"},
        {TArchiverId::Arj, "ARJ &Options", "C&ompression Algorithm...|302|"},
        {TArchiverId::Uue, "UUE &Options", "&Encoding Options|601|"},
        {TArchiverId::Zip, "PKZip &Options", "C&ompression Algorithm...|302|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.BarText);
        window->Command(ArchiverCommandId(c.Id));
        EXPECT_EQ(window->CurrentArchiver(), c.Id);
        const QStringList titles = BarTitles(*window);
        // Still five titles with Help last: the new popup has to replace the old one in its place,
        // not be added beside it.
        ASSERT_EQ(titles.size(), 5);
        EXPECT_EQ(titles.at(3), c.BarText);
        EXPECT_EQ(titles.at(4), "&Help");
        EXPECT_EQ(Dump(BarMenu(*window, 3)).first(), c.FirstItem);
        // Looks at all the items, so a check left behind on the previous archiver fails as surely
        // as one missing on the new one.
        for (const QAction* item : BarMenu(*window, 2)->actions()) {
            EXPECT_EQ(item->isChecked(), item->data().toInt() == ArchiverCommandId(c.Id))
                << item->text().toStdString();
        }
    }
}

TEST_F(MainWindowTest, CheckMarksReachOnlyTheCurrentOptionsPopup) {
    MarkFirstRunDone();
    auto window = MakeWindow();
    window->Command(3); // ZOO
    // Both the ZOO and the PKZip popup have an item 314. Only the one in the bar at this moment
    // may change, which the switch back to PKZip shows.
    window->CheckMenuItem(314, true);
    EXPECT_TRUE(Dump(BarMenu(*window, 3)).contains("&Move|314|checked"));
    window->Command(1); // PKZIP's own 314 was never touched
    EXPECT_TRUE(Dump(BarMenu(*window, 3)).contains("&Move|314|unchecked"));
    // Copy starts out grayed, so empty flags in the next line show that the call reached a menu
    // other than the options popup.
    window->EnableMenuItem(110, true);
    EXPECT_TRUE(Dump(BarMenu(*window, 0)).contains("Cop&y|110|"));
}

TEST_F(MainWindowTest, SaveOptionsWritesTheShellConfigAndExitSavesNothing) {
    MarkFirstRunDone();
    auto window = MakeWindow();
    window->Settings.HideShell = true;
    window->Settings.PauseBetweenCommands = false;
    window->Command(CM_SAVE_OPTIONS);
    // The first digit is HideShell and the second PauseBetweenCommands. Setting them to different
    // values makes a swapped order show up as "01".
    EXPECT_EQ(GetPrivateProfileString("Kestra", "ShellConfig", "", 3, Ini()), "10");

    // Taken after the save, so that a difference can only come from the exit. The setting changed
    // next would turn "10" into "11" if exiting saved it.
    const auto before = ReadWholeFile(Ini());
    window->Settings.PauseBetweenCommands = true;
    window->Command(CM_EXIT);
    EXPECT_EQ(ReadWholeFile(Ini()), before);
}

TEST_F(MainWindowTest, FirstRunStartsTheEditorOnTheReadmeAndWritesTheVersion) {
    // "touch" as the editor leaves a trace of the readme path it was given.
    ASSERT_TRUE(WritePrivateProfileString("Kestra", "EditorName", "touch", Ini()));
    // MarkFirstRunDone is left out on purpose: without a Version entry this start counts as the
    // first run.
    auto window = MakeWindow();
    EXPECT_EQ(GetPrivateProfileString("Kestra", "Version", "", 10, Ini()), "2.0");
    const auto readme = Folder.File("readme.qor");
    // The editor is a process of its own and may finish after MakeWindow has returned. The loop
    // waits at most 200 times 10 ms, about two seconds, and stops as soon as the file is there.
    for (int i = 0; i < 200 && !FileExists(readme); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(FileExists(readme));
    EXPECT_EQ(window->CurrentArchiver(), TArchiverId::Zip);
}

TEST_F(MainWindowTest, OtherPaneIsThePaneThatIsNotActive) {
    MarkFirstRunDone();
    auto window = MakeWindow();
    EXPECT_EQ(window->ActivePane(), window->LeftPane());
    EXPECT_EQ(window->OtherPane(), window->RightPane());
    window->SetActivePane(window->RightPane());
    EXPECT_EQ(window->OtherPane(), window->LeftPane());
}

TEST_F(MainWindowTest, TheHelpWindowClosesWithTheMainWindow) {
    MarkFirstRunDone();
    auto window = MakeWindow();
    window->show();
    window->Command(CM_HELP_INDEX);
    QWidget* help = nullptr;
    // The window is asked for no pointer to its help window; it is found among the application's
    // top-level widgets by its object name.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == "HelpWindow") {
            help = widget;
        }
    }
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(window->close());
    // The pointer is used after the close, so closing may hide the help window but must not have
    // deleted it by then.
    EXPECT_FALSE(help->isVisible());
}

// The result of findChild is used unchecked, so the pane must keep a label with this object name.
// A narrow pane may not show its title whole; compare titles after ShowWide.
QString TitleOf(const TBrowserPane* pane) {
    return pane->findChild<QLabel*>(QStringLiteral("TitleBox"))->text();
}

// Runs action while every message box it shows is answered with OK; the
// boxes, one "caption: text" each.
QStringList Answering(const std::function<void()>& action) {
    QStringList shown;
    QTimer answer;
    // The timer fires inside the event loop that the box runs while action is blocked. Other modal
    // windows fail the cast and stay open, so an action that shows one would never return.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown << box->windowTitle() + ": " + box->text();
            box->accept();
        }
    });
    answer.start(10);
    action();
    return shown;
}

// Shows the window wide enough for whole titles and runs the events for a
// while, answering every message box with OK; the captions and texts of the
// boxes, one "caption: text" each.
QStringList ShowWide(TMainWindow& window) {
    window.resize(1600, 600);
    window.show();
    return Answering([] {
        QElapsedTimer clock;
        clock.start();
        // Messages about the start come up only once events run, so the loop gives them 300 ms. A
        // box that opens just before the end is still answered, because processEvents does not
        // return while it is open.
        while (clock.elapsed() < 300) {
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        }
    });
}

// kestra FOLDER ARCHIVE: the folder in the left pane, the archive open in
// archive mode in the right one, its folder one step up; a relative path is
// taken from the folder Kestra starts in; further paths are named, not opened.
TEST_F(MainWindowTest, TheCommandLinePathsOpenInTheirPanes) {
    MarkFirstRunDone();
    const std::string folder = Folder.File("left");
    ASSERT_TRUE(MakeFolders(folder));
    std::filesystem::copy_file(KESTRA_TEST_DATA "/zip/case.zip", Folder.File("case.zip"));

    // A file manager may hand over more files than there are panes.
    auto window = MakeWindow({"left/", "./case.zip", "more.zip", "-x"});
    EXPECT_EQ(ShowWide(*window), QStringList{"Kestra: Kestra has two panes: only the first two "
                                             "paths are opened. Not opened:\nmore.zip\n-x"});
    // The title has lost the trailing slash of "left/", and the archive's title the "./" it was
    // given with.
    EXPECT_EQ(TitleOf(window->LeftPane()), QString::fromStdString(folder));
    EXPECT_EQ(window->LeftPane()->Location().ArchiveId, TArchiverId::None);
    EXPECT_EQ(TitleOf(window->RightPane()), QString::fromStdString(Folder.File("case.zip")));
    EXPECT_NE(window->RightPane()->Location().ArchiveId, TArchiverId::None);
    // In archive mode Path stays the folder that holds the archive, while the title names the
    // archive itself.
    EXPECT_EQ(window->RightPane()->Location().Path, Folder.Path);
}

// A path that cannot be opened is told, and its pane opens where its setting
// says; a file that is no archive opens its folder, and so does an archive
// that cannot be read, after the message a double click on it gives.
TEST_F(MainWindowTest, AnUnusableCommandLinePathIsToldAndAFileOpensItsFolder) {
    MarkFirstRunDone();
    const std::string setting = Folder.File("usual");
    ASSERT_TRUE(MakeFolders(setting));
    // Browser1Path is the left pane's setting and Browser2Path the right one's. Both name a folder
    // other than the temporary one, so a title tells whether a pane fell back to its setting or
    // opened a file's folder.
    ASSERT_TRUE(WritePrivateProfileString("Kestra", "Browser1Path", setting, Ini()));
    ASSERT_TRUE(WritePrivateProfileString("Kestra", "Browser2Path", setting, Ini()));
    ASSERT_TRUE(WriteFileAtomically(Folder.File("notes.uue"), "text"));
    std::filesystem::copy_file(KESTRA_TEST_DATA "/hostile/arj-not-an-archive.arj",
                               Folder.File("broken.arj"));
    const QString missing =
        "Kestra: " + QString::fromStdString(Folder.File("missing")) + " does not exist.";

    auto window = MakeWindow({Folder.File("missing"), Folder.File("notes.uue")});
    EXPECT_EQ(ShowWide(*window), QStringList{missing});
    EXPECT_EQ(TitleOf(window->LeftPane()), QString::fromStdString(setting));
    EXPECT_EQ(TitleOf(window->RightPane()), QString::fromStdString(Folder.Path));
    EXPECT_EQ(window->RightPane()->Location().ArchiveId, TArchiverId::None);

    auto broken = MakeWindow({Folder.File("broken.arj"), Folder.File("missing")});
    // The order counts: the left pane's message comes before the right one's.
    EXPECT_EQ(ShowWide(*broken), (QStringList{"Open error: Error in archive File", missing}));
    EXPECT_EQ(TitleOf(broken->LeftPane()), QString::fromStdString(Folder.Path));
    EXPECT_EQ(broken->LeftPane()->Location().ArchiveId, TArchiverId::None);
    EXPECT_EQ(TitleOf(broken->RightPane()), QString::fromStdString(setting));
}

// A settings file that cannot be read is told at the start and is no first
// run; Save Options tells why it cannot write, leaves a read-only file as it
// is and writes through a link, which stays a link.
TEST_F(MainWindowTest, TheSettingsFileAsTheUserLeftIt) {
    const struct {
        const char* Case;
        std::function<void()> Prepare;
        QString AtStart; // the message at the start; empty: none
        QString OnSave;  // Save Options' message; empty: none
    } cases[] = {
        {"a folder in its place", [&] { ASSERT_TRUE(MakeFolders(Ini())); },
         "Kestra: The settings file " + QString::fromStdString(Ini()) +
             " cannot be read: Is a directory.\nKestra starts with its default settings and "
             "leaves the file as it is.",
         "Save Options: The options could not be written to " + QString::fromStdString(Ini()) +
             ": the file cannot be read (Is a directory)."},
        {"read-only",
         [&] {
             // The entry has to be written before chmod takes the write permission away.
             MarkFirstRunDone();
             ASSERT_EQ(::chmod(Ini().c_str(), 0444), 0);
         },
         "",
         "Save Options: The options could not be written to " + QString::fromStdString(Ini()) +
             ": the file is read-only."},
        {"a link",
         [&] {
             ASSERT_TRUE(
                 WritePrivateProfileString("Kestra", "Version", "2.0", Folder.File("real.ini")));
             // The target is relative and so is looked up from the link's own folder, where
             // real.ini was just written.
             std::filesystem::create_symlink("real.ini", Ini());
         },
         "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        // For a link, remove_all takes away the link and not the file it points to, so real.ini
        // needs a call of its own. Both must go before Prepare, as create_symlink throws if its
        // name is taken.
        std::filesystem::remove_all(Ini());
        std::filesystem::remove_all(Folder.File("real.ini"));
        c.Prepare();
        const auto before = ReadWholeFile(Ini());
        auto window = MakeWindow();
        EXPECT_EQ(ShowWide(*window), c.AtStart.isEmpty() ? QStringList() : QStringList{c.AtStart});
        EXPECT_EQ(Answering([&] { window->Command(CM_SAVE_OPTIONS); }),
                  c.OnSave.isEmpty() ? QStringList() : QStringList{c.OnSave});
        if (c.OnSave.isEmpty()) {
            // A save that put a new file in the link's place would fail here, even though the
            // value read in the next line would be right.
            EXPECT_TRUE(std::filesystem::is_symlink(Ini()));
            EXPECT_EQ(GetPrivateProfileString("Kestra", "ShellConfig", "", 3, Ini()), "00");
        } else {
            EXPECT_EQ(ReadWholeFile(Ini()), before);
        }
    }
}

// Gives the arrow both for an arrow override and for no override at all. Where the difference
// matters, the test compares overrideCursor() with nullptr instead.
Qt::CursorShape OverrideShape() {
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor == nullptr ? Qt::ArrowCursor : cursor->shape();
}

// An inner wait that ends leaves the outer one's cursor; a message box asked
// during a wait shows the arrow, and the wait comes back after it.
TEST(WaitCursor, WaitsNestAndQuestionsAreAskedUnderTheArrow) {
    TTempFolder folder;
    const std::string programDirectory = folder.Path;
    TQtUserInterface ui(nullptr, programDirectory);
    // The override cursor belongs to the application, so one left over from another test would
    // falsify the checks that follow.
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    ui.SetWaitCursor(true);
    ui.SetWaitCursor(true);
    ui.SetWaitCursor(false);
    EXPECT_EQ(OverrideShape(), Qt::WaitCursor);

    // Starts as the wait cursor so that the check fails if the callback never runs.
    Qt::CursorShape underTheBox = Qt::WaitCursor;
    // Queued before the call because MessageBox blocks: the callback runs in the box's event loop,
    // reads the cursor there and closes the box so that the call can return.
    QTimer::singleShot(0, [&] {
        underTheBox = OverrideShape();
        QApplication::activeModalWidget()->close();
    });
    ui.MessageBox("text", "caption", TIcon::None, TButtons::Ok);
    EXPECT_EQ(underTheBox, Qt::ArrowCursor);
    EXPECT_EQ(OverrideShape(), Qt::WaitCursor);

    ui.SetWaitCursor(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ui.SetWaitCursor(false); // one end too many changes nothing
    // Shows that the surplus end was not counted. Had it taken the count to -1, this one start
    // would only bring it back to 0 and no wait cursor would appear.
    ui.SetWaitCursor(true);
    EXPECT_EQ(OverrideShape(), Qt::WaitCursor);
    ui.SetWaitCursor(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace kestra
