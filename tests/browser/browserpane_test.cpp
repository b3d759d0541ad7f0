// A pane at work on real folders and archives: entering and leaving
// folders, opening a ZIP and closing it, archives that cannot be read, the
// selection summary, and the drive list.

#include "operations/commandids.h"
#include "panetest.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "shell/commandfile.h"
#include "shell/session.h"

#include <QComboBox>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestra {
namespace {

using namespace test;

// Row order is kept, so comparing the result with a vector also checks the sorting and the ".."
// line at the top.
std::vector<std::string> Names(const TBrowserPane& pane) {
    std::vector<std::string> names;
    for (int row = 0; row < pane.FileList()->Count(); ++row) {
        names.push_back(pane.FileList()->Line(row).Name);
    }
    return names;
}

using PaneNavigation = TWindowTest;

// Locations are compared as whole strings, so going up with ".." has to yield the parent's plain
// path, not one that merely ends in "/..".
TEST_F(PaneNavigation, DoubleClicksEnterAndLeaveFolders) {
    const std::string folder = MakeFolder("home");
    MakeFolder("home/docs");
    MakeFile(folder + "/docs/inner.txt", "abc");
    MakeFolder("home/my dir");
    MakeFile(folder + "/my dir/x y.txt", "");
    TMainWindow& window = OpenWindow(Folder.Path, folder);
    TBrowserPane& pane = *window.RightPane();

    DoubleClick(pane, "docs");
    EXPECT_EQ(window.ActivePane(), &pane);
    EXPECT_EQ(pane.Location().Path, folder + "/docs");
    EXPECT_EQ(TitleOf(pane), QString::fromStdString(folder + "/docs"));
    EXPECT_EQ(Names(pane), (std::vector<std::string>{"..", "inner.txt"}));
    // The memory is asked by way of the parent folder: both folders lie on one place, so its last
    // folder is now docs, the one just entered.
    const TPlaceMemory& places = window.PlaceMemory();
    EXPECT_EQ(places.LastFolderOn(places.PlaceOf(folder)), folder + "/docs");
    EXPECT_EQ(SummaryOf(pane), "0 bytes in 0 selected files");

    DoubleClick(pane, "..");
    EXPECT_EQ(pane.Location().Path, folder);
    EXPECT_EQ(TitleOf(pane), QString::fromStdString(folder));

    // A blank in a name must survive the list line, the joined path and the caret's item alike.
    DoubleClick(pane, "my dir");
    EXPECT_EQ(pane.Location().Path, folder + "/my dir");
    EXPECT_EQ(Names(pane), (std::vector<std::string>{"..", "x y.txt"}));

    // A single click only moves the caret to the line and does not open it. The optional is
    // asserted before it is read.
    Click(pane, "x y.txt");
    const auto caret = pane.CaretItemName();
    ASSERT_TRUE(caret.has_value());
    EXPECT_EQ(caret->Name, "x y.txt");
    EXPECT_FALSE(caret->IsDirectory);
}

// Path + "/" + name would give "//tmp" under the root, and cutting "/tmp" at its last slash would
// leave an empty path. Both ends of the round trip are therefore checked.
TEST_F(PaneNavigation, AFolderOfTheRootIsJoinedWithoutADoubledSlash) {
    TMainWindow& window = OpenWindow("/", Folder.Path);
    TBrowserPane& pane = *window.LeftPane();
    DoubleClick(pane, "tmp");
    EXPECT_EQ(pane.Location().Path, "/tmp");
    DoubleClick(pane, "..");
    EXPECT_EQ(pane.Location().Path, "/");
    EXPECT_EQ(TitleOf(pane), "/");
}

// The archives are made by Info-ZIP's zip from real files.
class PaneArchive : public TWindowTest {
protected:
    // The sources lie outside Home, so that Home holds nothing but the archive. A fatal failure
    // here keeps the test body from running.
    void SetUp() override {
        Home = MakeFolder("home");
        const std::string source = MakeFolder("source");
        MakeFolder("source/docs");
        MakeFile(source + "/README.TXT", "0123456789");
        MakeFile(source + "/docs/guide.txt", "01234567890123456789");
        MakeFile(source + "/b c.txt", "abc");
        Archive = Home + "/three.zip";
        QProcess zip;
        // zip stores the names as they are given, relative to its working directory; run from the
        // source folder, the members are "docs/guide.txt" and the like, without the temporary
        // path.
        zip.setWorkingDirectory(QString::fromStdString(source));
        zip.start(QStringLiteral("zip"), {"-q", QString::fromStdString(Archive), "README.TXT",
                                          "docs/guide.txt", "b c.txt"});
        // This is false too when zip could not be started, so a machine without it fails here and
        // not later at a missing archive.
        ASSERT_TRUE(zip.waitForFinished());
        ASSERT_EQ(zip.exitCode(), 0);
    }

    // The first line goes by the name ".." in an open archive as well, since double-clicking ".."
    // closes it there. Only its text tells the two modes apart, hence the check of both.
    void ExpectFolderMode(const TBrowserPane& pane) const {
        EXPECT_EQ(pane.Location().ArchiveId, TArchiverId::None);
        EXPECT_EQ(pane.Location().ArchivePath, "");
        EXPECT_EQ(pane.Location().Path, Home);
        EXPECT_EQ(TitleOf(pane), QString::fromStdString(Home));
        EXPECT_EQ(pane.FileList()->Line(0).Name, "..");
        EXPECT_NE(pane.FileList()->Line(0).Text, "\\.. (CLOSE ZIP FILE)");
    }

    // Sessions run the real runner from this test's program folder, with
    // uncompName as PKUNZIP and no display.
    void UseTheRealRunner(const std::string& uncompName) {
        ASSERT_EQ(::symlink(KESTRA_TEST_VANTOR, Folder.File("vantor").c_str()), 0);
        MakeFile(Folder.File("vantor.desktop"),
                 ReadWholeFile(KESTRA_TEST_SESSION_FILE).value_or(""));
        PatchSessionFile(Folder.Path);
        // Both callers do this before they open the window, so the setting is in place from its
        // start.
        ASSERT_TRUE(WritePrivateProfileString("PKZIP", "UncompName", uncompName,
                                              Folder.File("kestra.ini")));
        // Held as members, the two overrides last as long as the fixture; as locals they would end
        // with this function, before any session was started.
        NoDisplay.emplace("DISPLAY", "");
        NoWayland.emplace("WAYLAND_DISPLAY", "");
    }

    std::string Home;
    std::string Archive;
    std::optional<TScopedEnvironment> NoDisplay;
    std::optional<TScopedEnvironment> NoWayland;
};

// Path stays at Home while the archive is open: the archive is an addition to the location, and
// closing it only has to clear ArchiveId and ArchivePath.
TEST_F(PaneArchive, AZipOpensLikeAFolderAndItsFirstLineClosesIt) {
    TMainWindow& window = OpenWindow(Home, Folder.Path);
    TBrowserPane& pane = *window.LeftPane();
    DoubleClick(pane, "three.zip");
    EXPECT_EQ(pane.Location().ArchiveId, TArchiverId::Zip);
    EXPECT_EQ(pane.Location().ArchivePath, Archive);
    EXPECT_EQ(pane.Location().Path, Home);
    EXPECT_EQ(TitleOf(pane), QString::fromStdString(Archive));
    // Members of subfolders stand in one flat list under their full names, sorted without regard
    // to case: by bytes, "README.TXT" would come before "b c.txt".
    const QStringList lines{"\\.. (CLOSE ZIP FILE)", "b c.txt", "docs/guide.txt", "README.TXT"};
    EXPECT_EQ(LineTexts(pane), lines);
    // The sizes are those of the files as SetUp wrote them: 10, 20 and 3 characters.
    EXPECT_EQ(pane.FileList()->Line(RowOf(pane, "README.TXT")).Size, 10u);
    EXPECT_EQ(pane.FileList()->Line(RowOf(pane, "docs/guide.txt")).Size, 20u);
    EXPECT_EQ(pane.FileList()->Line(RowOf(pane, "b c.txt")).Size, 3u);

    pane.Refresh(); // keeps the archive open
    EXPECT_EQ(pane.Location().ArchiveId, TArchiverId::Zip);
    EXPECT_EQ(LineTexts(pane), lines);

    // The line closes the archive and does no more: the pane stays in Home and does not also go up
    // to its parent.
    DoubleClick(pane, "..");
    ExpectFolderMode(pane);
    EXPECT_GE(RowOf(pane, "three.zip"), 0);
}

TEST_F(PaneArchive, AnUnreadableArchiveIsReportedAndTheFolderShownAgain) {
    MakeFile(Home + "/broken.zip", "no archive at all");
    TMainWindow& window = OpenWindow(Home, Folder.Path);
    TBrowserPane& pane = *window.LeftPane();
    TMessageBoxes boxes;
    DoubleClick(pane, "broken.zip");
    // Comparing the whole list also shows that the failure is reported once, not again when the
    // folder is read anew.
    EXPECT_EQ(boxes.Seen,
              (std::vector<std::pair<QString, QString>>{{"Open error", "Error in archive File"}}));
    ExpectFolderMode(pane);
    EXPECT_GE(RowOf(pane, "broken.zip"), 0);
}

TEST_F(PaneArchive, AnArchiveSpoiledWhileOpenIsReportedOnRefresh) {
    TMainWindow& window = OpenWindow(Home, Folder.Path);
    TBrowserPane& pane = *window.LeftPane();
    DoubleClick(pane, "three.zip");
    ASSERT_EQ(pane.Location().ArchiveId, TArchiverId::Zip);
    // The pane still holds the lines it read earlier, so the damage shows only when Refresh reads
    // the archive again.
    MakeFile(Archive, "spoiled");
    TMessageBoxes boxes;
    pane.Refresh();
    EXPECT_EQ(boxes.Seen.size(), 1u);
    ExpectFolderMode(pane);
}

// The view runs in a real session of the runner, without a terminal window
// as there is no display; the recorder stands in for PKUNZIP.
TEST_F(PaneArchive, DoubleClickingAMemberViewsTheSelectedMembersInTheSession) {
    UseTheRealRunner(MakeRecorder());
    TMainWindow& window = OpenWindow(Home, Folder.Path);
    TBrowserPane& pane = *window.LeftPane();
    DoubleClick(pane, "three.zip");
    ASSERT_EQ(pane.Location().ArchiveId, TArchiverId::Zip);

    // A click on a line of the selection keeps the whole selection.
    TFileListBox& list = *pane.FileList();
    for (const char* name : {"b c.txt", "README.TXT"}) {
        // Select adds a row to the selection without clearing it, so both members are marked after
        // the loop.
        list.selectionModel()->select(list.model()->index(RowOf(pane, name), 0),
                                      QItemSelectionModel::Select);
    }
    DoubleClick(pane, "README.TXT");
    const std::string listFile = IncludeListName(1);
    // The record begins with the folder Home, then come the arguments, and both member names end
    // it: the double-click on one line viewed the whole selection.
    EXPECT_EQ(WaitForRecord(), (std::vector<std::string>{Home, "-cm", Archive, "@" + listFile,
                                                         "b c.txt", "README.TXT"}));
    // The list file lasts no longer than the session that reads it, while the archive stays open
    // in the pane.
    EXPECT_FALSE(FileExists(listFile));
    EXPECT_FALSE(IsShellRunning());
    EXPECT_EQ(pane.Location().ArchiveId, TArchiverId::Zip);
    EXPECT_EQ(TitleOf(pane), QString::fromStdString(Archive));
}

// While the view's session waits, Exit is refused with a message, and
// another view, from the menu or by a double-click, or members dropped on
// the other pane, are refused before they touch the files the runner reads. The session ends in its
// own time.
TEST_F(PaneArchive, ASessionIsNeitherEndedNorDoubledByTheCommandsChosenMeanwhile) {
    const std::string recorder = MakeRecorder();
    const std::string gate = Folder.File("gate");
    const std::string go = Folder.File("go");
    // The gate holds the session open until the file "go" exists, looking every 0.05 seconds; exec
    // then puts the recorder in its place with the arguments unchanged.
    MakeFile(gate, "#!/bin/sh\nwhile [ ! -e '" + go + "' ]; do sleep 0.05; done\nexec '" +
                       recorder + "' \"$@\"\n");
    ASSERT_EQ(::chmod(gate.c_str(), 0755), 0);
    UseTheRealRunner(gate);
    TMainWindow& window = OpenWindow(Home, Folder.Path);
    TBrowserPane& pane = *window.LeftPane();
    DoubleClick(pane, "three.zip");
    ASSERT_EQ(pane.Location().ArchiveId, TArchiverId::Zip);

    TMessageBoxes boxes;
    // The timer's function only gathers what it sees; the checks follow once the session is over.
    struct {
        bool Running = false;
        bool Visible = false;
        std::optional<std::string> CommandFile;
        std::optional<std::string> List;
    } meanwhile;
    std::optional<std::string> commandFile;
    std::optional<std::string> list;
    QTimer watch;
    // Timeouts before the session runs do nothing, so the commands below are certain to meet a
    // running one.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!IsShellRunning()) {
            return;
        }
        // Stopped first, so that the steps below run once even if one of the commands runs an
        // event loop of its own.
        watch.stop();
        // Both files are read before the four attempts and again after them; any attempt that
        // wrote to them would show as a difference.
        commandFile = ReadWholeFile(CommandFileName());
        list = ReadWholeFile(IncludeListName(1));
        window.Command(CM_EXIT);
        window.Command(CM_ARCHIVE_VIEW);
        DoubleClick(pane, "b c.txt");
        window.Drop(pane, window.RightPane()->FileList()->viewport());
        meanwhile = {IsShellRunning(), window.isVisible(), ReadWholeFile(CommandFileName()),
                     ReadWholeFile(IncludeListName(1))};
        // The gate opens only after the second reading, since from here on the session may go on
        // and finish. Without this file it would wait forever.
        MakeFile(go, "");
    });
    // The timer must run before the double-click that starts the session, as it is what releases
    // it.
    watch.start(20);
    DoubleClick(pane, "README.TXT");

    // Only README.TXT is named: the double-click on "b c.txt" in the meantime did not get into
    // this session.
    EXPECT_EQ(WaitForRecord(), (std::vector<std::string>{Home, "-cm", Archive,
                                                         "@" + IncludeListName(1), "README.TXT"}));
    EXPECT_TRUE(meanwhile.Running);
    EXPECT_TRUE(meanwhile.Visible);
    // Two missing files would compare equal as empty optionals, so the first reading must have
    // found one.
    ASSERT_TRUE(commandFile.has_value());
    EXPECT_EQ(meanwhile.CommandFile, commandFile);
    EXPECT_EQ(meanwhile.List, list);
    // Exit alone gives a message; the two views and the drop are turned down silently.
    ASSERT_EQ(boxes.Seen.size(), 1u);
    EXPECT_EQ(boxes.Seen[0].first, "Exit");

    // The same command now closes the window and adds no second message, so the refusal hung on
    // the running session alone.
    window.Command(CM_EXIT); // the session has ended
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(boxes.Seen.size(), 1u);
}

TEST_F(PaneArchive, ChoosingAPlaceClosesTheArchive) {
    // Set before the window opens, so that the drive list begins with Home and one step down
    // reaches "/".
    TScopedEnvironment home("HOME", Home);
    TMainWindow& window = OpenWindow(Home, Folder.Path);
    TBrowserPane& pane = *window.LeftPane();
    DoubleClick(pane, "three.zip");
    ASSERT_EQ(pane.Location().ArchiveId, TArchiverId::Zip);
    auto* drives = pane.findChild<QComboBox*>(QStringLiteral("DriveList"));
    QTest::keyClick(drives, Qt::Key_Down); // from the home folder to "/"
    EXPECT_EQ(pane.Location().ArchiveId, TArchiverId::None);
    EXPECT_EQ(pane.Location().ArchivePath, "");
    // Which folder the place leads to does not matter here, only that the title names that folder
    // and no longer the archive.
    EXPECT_EQ(TitleOf(pane), QString::fromStdString(pane.Location().Path));
    EXPECT_EQ(pane.FileList()->Line(0).Name, "..");
}

using PaneSummary = TWindowTest;

// ftruncate extends the file without writing data, so files of gigabytes take next to no room
// where the file system supports holes.
void MakeSparseFile(const std::string& path, off_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path;
    EXPECT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
}

// Every selected line counts, however many, and the bytes add up in 64
// bits; each pane tells its own selection.
TEST_F(PaneSummary, CountsEverySelectedLineAndSumsPast32Bits) {
    const std::string folder = MakeFolder("many");
    for (int i = 0; i < 250; ++i) {
        MakeFile(folder + "/f" + std::to_string(1000 + i), "x");
    }
    // Each size is 3 * 2^30, which still fits in 32 unsigned bits; the two together, 6442450944,
    // do not.
    MakeSparseFile(folder + "/big1", 3221225472);
    MakeSparseFile(folder + "/big2", 3221225472);
    // Both panes show the same folder, so a selection or sum shared between them would show at
    // once.
    TMainWindow& window = OpenWindow(folder, folder);
    TBrowserPane& left = *window.LeftPane();
    TBrowserPane& right = *window.RightPane();

    Click(right, "f1000");
    EXPECT_EQ(SummaryOf(right), "1 bytes in 1 selected files");
    EXPECT_EQ(SummaryOf(left), "0 bytes in 0 selected files");

    // A selection made by code leaves the right pane active, and its line
    // selected.
    left.FileList()->selectAll();
    EXPECT_EQ(window.ActivePane(), &right);
    // 250 files of one byte and the two big ones make 252 lines and 6442450944 + 250 bytes; the
    // ".." line is not counted. A 32-bit sum would have wrapped to 2147483898.
    EXPECT_EQ(SummaryOf(left), "6442451194 bytes in 252 selected files");
    EXPECT_EQ(SummaryOf(right), "1 bytes in 1 selected files");

    TFileListBox& list = *left.FileList();
    list.selectionModel()->select(list.model()->index(RowOf(left, "big2"), 0),
                                  QItemSelectionModel::Deselect);
    // One big file less leaves 3221225472 + 250 bytes.
    EXPECT_EQ(SummaryOf(left), "3221225722 bytes in 251 selected files");

    left.Refresh();
    EXPECT_EQ(SummaryOf(left), "0 bytes in 0 selected files");
}

// What a pane shows highlighted, what an operation on it would be given
// and what its status line tells are one selection.
void ExpectOneSelection(const TBrowserPane& pane) {
    const TFileListBox& list = *pane.FileList();
    QStringList highlighted;
    std::uint64_t bytes = 0;
    // Rows are walked from the top, so the lists compared below must agree in order as well as in
    // content.
    for (int row = 0; row < list.Count(); ++row) {
        if (list.selectionModel()->isRowSelected(row)) {
            highlighted << QString::fromStdString(list.Line(row).Name);
            bytes += list.Line(row).Size;
        }
    }
    EXPECT_EQ(SelectedNames(pane), highlighted);
    QStringList taken;
    for (const TListLine& line : pane.State().Selection) {
        taken << QString::fromStdString(line.Name);
    }
    EXPECT_EQ(taken, highlighted);
    EXPECT_EQ(SummaryOf(pane),
              QString("%1 bytes in %2 selected files").arg(bytes).arg(highlighted.size()));
}

// A copy or a drop reads only the target again: the source keeps its
// selection, and its status line still tells it. So does a pane whose lines
// were marked before the other pane's were.
TEST_F(PaneSummary, EachPaneTellsItsOwnSelectionWhateverTheOtherDoes) {
    const struct {
        const char* What;
        std::function<void(TMainWindow&)> Act;
        QString Left;
    } cases[] = {
        {"F5",
         [](TMainWindow& window) {
             // The object lives until the command returns and so covers the boxes it may show;
             // what they say is not checked here.
             const TMessageBoxes boxes;
             window.Command(CM_COPY);
         },
         "2 bytes in 1 selected files"},
        {"a drop on the other pane",
         [](TMainWindow& window) {
             const TMessageBoxes boxes;
             window.Drop(*window.LeftPane(), window.RightPane()->FileList()->viewport());
         },
         "2 bytes in 1 selected files"},
        {"lines marked in the other pane",
         [](TMainWindow& window) {
             window.RightPane()->FileList()->setFocus(Qt::TabFocusReason);
             // End goes to the last line, x.txt, and Space marks it, so the right pane gets a
             // selection without a click.
             QTest::keyClick(window.RightPane()->FileList(), Qt::Key_End);
             QTest::keyClick(window.RightPane()->FileList(), Qt::Key_Space);
         },
         "2 bytes in 1 selected files"},
        {"F6 reads both again",
         [](TMainWindow& window) {
             // A move changes the source as well, so the left pane is read again too and loses its
             // selection.
             const TMessageBoxes boxes;
             window.Command(CM_MOVE);
         },
         "0 bytes in 0 selected files"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // Copies and moves of an earlier case leave their files behind, so each case starts from
        // newly made folders.
        std::filesystem::remove_all(Folder.File("left"));
        std::filesystem::remove_all(Folder.File("right"));
        const std::string left = MakeFolder("left");
        const std::string right = MakeFolder("right");
        MakeFile(left + "/a.txt", "1");
        MakeFile(left + "/b.txt", "22");
        MakeFile(right + "/x.txt", "333");
        TMainWindow& window = OpenActiveWindow(left, right);
        Click(*window.LeftPane(), "b.txt");
        c.Act(window);
        // The left pane is held to a fixed text, b.txt having 2 bytes; the right one need only
        // agree with itself, as its selection differs from case to case.
        EXPECT_EQ(SummaryOf(*window.LeftPane()), c.Left);
        ExpectOneSelection(*window.LeftPane());
        ExpectOneSelection(*window.RightPane());
    }
}

using PaneDrives = TWindowTest;

// Each place keeps the folder last used on it, whichever pane used it: here
// the right pane's folders on "/".
TEST_F(PaneDrives, AChosenPlaceReturnsToTheFolderLastUsedThere) {
    const std::string home = MakeFolder("home");
    const std::string work = MakeFolder("home/work");
    const std::string other = MakeFolder("other");
    TScopedEnvironment homeVariable("HOME", home);
    TMainWindow& window = OpenWindow(work, Folder.Path);
    TBrowserPane& pane = *window.LeftPane();
    auto* drives = pane.findChild<QComboBox*>(QStringLiteral("DriveList"));
    ASSERT_GE(drives->count(), 2);
    EXPECT_EQ(drives->itemText(0), QString::fromStdString(home));
    EXPECT_EQ(drives->itemText(1), "/");
    // The work folder lies below both "/" and the home folder; the home folder, being the nearer,
    // is its place.
    EXPECT_EQ(drives->currentIndex(), 0);

    QTest::keyClick(drives, Qt::Key_Down);
    EXPECT_EQ(drives->currentIndex(), 1);
    // The left pane has not been on "/" yet: the folder it gets is the one the right pane was
    // opened on.
    EXPECT_EQ(pane.Location().Path, Folder.Path);
    EXPECT_EQ(TitleOf(pane), QString::fromStdString(Folder.Path));

    QTest::keyClick(drives, Qt::Key_Up);
    EXPECT_EQ(drives->currentIndex(), 0);
    // The way back leads to work, where the pane was, and not to the home folder that the entry
    // names.
    EXPECT_EQ(pane.Location().Path, work);
    EXPECT_EQ(TitleOf(pane), QString::fromStdString(work));

    // The right pane's move changes what "/" remembers, and the left pane follows it there at its
    // next choice, while the home folder's memory stays as it was.
    DoubleClick(*window.RightPane(), "other");
    QTest::keyClick(drives, Qt::Key_Down);
    EXPECT_EQ(pane.Location().Path, other);
    QTest::keyClick(drives, Qt::Key_Up);
    EXPECT_EQ(pane.Location().Path, work);
}

} // namespace
} // namespace kestra
