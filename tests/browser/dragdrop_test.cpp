// What a drop of a pane's lines does, wherever it lands: real drag events,
// carrying what a drag of the lines carries, sent to the window's widgets.
// The operation a drop starts is known by its first dialog, which is
// cancelled; a copy is answered and looked for on disk.

#include "browser/dragdata.h"
#include "browser/dropicon.h"
#include "operations/commandids.h"
#include "panetest.h"
#include "platform/files.h"
#include "platform/profile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDropEvent>
#include <QMessageBox>
#include <QUrl>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace kestra {
namespace {

using namespace test;

// Notes the caption of every modal dialog that shows while it lives and
// answers it: OK to a copy's question, Cancel to anything else.
class TDialogWatch {
public:
    TDialogWatch() {
        QObject::connect(&Watch, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible()) {
                return;
            }
            Seen.push_back(dialog->windowTitle().toStdString());
            auto* box = qobject_cast<QMessageBox*>(dialog);
            if (box != nullptr && box->windowTitle() == "Copy" && box->button(QMessageBox::Ok)) {
                box->button(QMessageBox::Ok)->click();
            } else {
                dialog->reject();
            }
        });
        Watch.start(10);
    }
    std::vector<std::string> Seen;

private:
    QTimer Watch;
};

// Enters target with data and drops it there; whether the target took it.
bool DropData(const QMimeData& data, QWidget& target) {
    const QPoint at = target.rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&target, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&target, &drop);
    // The drop is acted on once the drag has ended.
    QCoreApplication::processEvents();
    return enter.isAccepted() && drop.isAccepted();
}

// The same with the lines of source.
bool DropLines(const TBrowserPane& source, QWidget& target) {
    return DropData(*MakeDragData(source.PaneNumber(), source.State()), target);
}

TDropIcon& Icon(QWidget& parent, int iconId) {
    return *parent.findChild<TDropIcon*>(QStringLiteral("DropIcon%1").arg(iconId),
                                         Qt::FindDirectChildrenOnly);
}

enum class TWhere {
    OtherList,
    SameList,
    PaneBackground,
    WindowBackground,
    CentreIcon,
    OwnIcon,
    OtherPanesIcon
};

struct TDropCase {
    const char* Title;
    bool FromArchive; // else from a folder
    bool IntoArchive; // the other pane shows an archive
    TWhere Where;
    int IconId;
    std::string Dialog; // the first dialog of the operation
    // For an operation that asks nothing: an argument that its session gave
    // the archiver. Neither, and the drop does nothing.
    std::string Argument;
};

class DragDrop : public TWindowTest {
protected:
    TScopedEnvironment NoDisplay{"DISPLAY", std::nullopt};
    TScopedEnvironment NoWayland{"WAYLAND_DISPLAY", std::nullopt};
};

TEST_F(DragDrop, ADropStartsTheOperationOfThePlaceItLandsOn) {
    using enum TWhere;
    const std::vector<TDropCase> cases{
        {"folder to folder", false, false, OtherList, 0, "Copy", ""},
        {"folder into an archive", false, true, OtherList, 0, "Compress", ""},
        {"archive to folder", true, false, OtherList, 0, "Uncompress", ""},
        {"the same list", false, false, SameList, 0, "", ""},
        {"the pane's background", false, false, PaneBackground, 0, "", ""},
        {"the window's background", false, false, WindowBackground, 0, "", ""},
        {"Delete", false, false, CentreIcon, CM_DROP_DELETE, "Delete", ""},
        {"Delete in an archive", true, false, CentreIcon, CM_DROP_DELETE, "", "-d"},
        {"Archive View", false, false, CentreIcon, CM_DROP_ARCHIVE_VIEW, "", "-v"},
        {"Archive View in an archive", true, false, CentreIcon, CM_DROP_ARCHIVE_VIEW, "", "-cm"},
        {"Scan", false, false, CentreIcon, CM_DROP_SCAN, "", "a.zip"},
        {"Convert", false, false, CentreIcon, CM_DROP_CONVERT, "Convert Archive Files", ""},
        {"the other pane's Comp", false, false, OtherPanesIcon, CM_DROP_COMPRESS,
         "New Compression File", ""},
        {"the own pane's Comp", false, false, OwnIcon, CM_DROP_COMPRESS, "New Compression File",
         ""},
        {"the other pane's Uncomp", true, false, OtherPanesIcon, CM_DROP_UNCOMPRESS, "Uncompress",
         ""},
    };
    const std::string zip = std::string(KESTRA_TEST_DATA) + "/zip/case.zip";
    // The archiver's front-ends note what a session asks of them.
    const std::string recorder = MakeRecorder();
    for (const char* key : {"CompName", "UncompName"}) {
        ASSERT_TRUE(WritePrivateProfileString("PKZIP", key, recorder, Folder.File("kestra.ini")));
    }
    for (const TDropCase& each : cases) {
        SCOPED_TRACE(each.Title);
        const std::string left = Folder.File(std::string("left-") + each.Title);
        const std::string right = Folder.File(std::string("right-") + each.Title);
        std::filesystem::create_directories(left);
        std::filesystem::create_directories(right);
        std::filesystem::copy_file(zip, left + "/a.zip");
        std::filesystem::copy_file(zip, right + "/b.zip");
        TMainWindow& window = OpenWindow(
            left, right, {{"QORProgramDirectory", KESTRA_PROGRAM_DIR}, {"ShellConfig", "00"}});
        TBrowserPane& source = *window.LeftPane();
        TBrowserPane& other = *window.RightPane();
        if (each.IntoArchive) {
            DoubleClick(other, "b.zip");
            ASSERT_EQ(other.Location().ArchiveId, TArchiverId::Zip);
        }
        if (each.FromArchive) {
            DoubleClick(source, "a.zip");
            ASSERT_EQ(source.Location().ArchiveId, TArchiverId::Zip);
            Click(source, source.FileList()->Line(1).Name);
        } else {
            Click(source, "a.zip");
        }
        QWidget* target = nullptr;
        switch (each.Where) {
        case TWhere::OtherList:
            target = other.FileList()->viewport();
            break;
        case TWhere::SameList:
            target = source.FileList()->viewport();
            break;
        case TWhere::PaneBackground:
            target = &other;
            break;
        case TWhere::WindowBackground:
            target = window.centralWidget();
            break;
        case TWhere::CentreIcon:
            target = &Icon(*window.centralWidget(), each.IconId);
            break;
        case TWhere::OwnIcon:
            target = &Icon(source, each.IconId);
            break;
        case TWhere::OtherPanesIcon:
            target = &Icon(other, each.IconId);
            break;
        }
        TDialogWatch dialogs;
        const bool taken = DropLines(source, *target);
        EXPECT_EQ(taken, !each.Dialog.empty() || !each.Argument.empty());
        if (!each.Dialog.empty()) {
            ASSERT_FALSE(dialogs.Seen.empty());
            EXPECT_EQ(dialogs.Seen.front(), each.Dialog);
        }
        // The copy was answered: it is there.
        EXPECT_EQ(FileExists(right + "/a.zip"), each.Dialog == "Copy");
        if (!each.Argument.empty()) {
            const std::vector<std::string> record = WaitForRecord();
            EXPECT_TRUE(std::any_of(record.begin(), record.end(), [&](const std::string& argument) {
                return argument == each.Argument || argument.ends_with("/" + each.Argument);
            })) << testing::PrintToString(record);
        } else if (each.Dialog.empty()) {
            EXPECT_EQ(dialogs.Seen, std::vector<std::string>{});
            EXPECT_NE(::access(Folder.File("record").c_str(), F_OK), 0);
        }
    }
}

// Files of another application: copied into a folder pane by Copy's
// rules, packed into an archive pane, taken by an icon as a selection.
// Remote files are refused, whatever else comes with them.
TEST_F(DragDrop, FilesOfAnotherApplicationAreTakenAsASelection) {
    const std::string outside = MakeFolder("outside");
    MakeFile(outside + "/one.txt", "1");
    MakeFile(outside + "/two.txt", "22");
    const std::string left = MakeFolder("left");
    const std::string right = MakeFolder("right");
    std::filesystem::copy_file(std::string(KESTRA_TEST_DATA) + "/zip/case.zip", right + "/b.zip");
    TMainWindow& window = OpenWindow(left, right);
    DoubleClick(*window.RightPane(), "b.zip");
    ASSERT_EQ(window.RightPane()->Location().ArchiveId, TArchiverId::Zip);

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QString::fromStdString(outside + "/one.txt")),
                   QUrl::fromLocalFile(QString::fromStdString(outside + "/two.txt"))});
    {
        TDialogWatch dialogs;
        EXPECT_TRUE(DropData(files, *window.LeftPane()->FileList()->viewport()));
        EXPECT_EQ(dialogs.Seen, std::vector<std::string>{"Copy"});
        EXPECT_EQ(ReadWholeFile(left + "/two.txt"), "22");
        EXPECT_GE(RowOf(*window.LeftPane(), "one.txt"), 0);
    }
    {
        TDialogWatch dialogs;
        EXPECT_TRUE(DropData(files, *window.RightPane()->FileList()->viewport()));
        EXPECT_EQ(dialogs.Seen, std::vector<std::string>{"Compress"});
    }
    {
        TDialogWatch dialogs;
        EXPECT_TRUE(DropData(files, Icon(*window.centralWidget(), CM_DROP_DELETE)));
        EXPECT_EQ(dialogs.Seen, std::vector<std::string>{"Delete"});
        EXPECT_TRUE(FileExists(outside + "/one.txt"));
    }
    {
        QMimeData remote;
        remote.setUrls({QUrl::fromLocalFile(QString::fromStdString(outside + "/one.txt")),
                        QUrl(QStringLiteral("https://example.org/two.txt"))});
        TDialogWatch dialogs;
        EXPECT_TRUE(DropData(remote, *window.LeftPane()->FileList()->viewport()));
        EXPECT_EQ(dialogs.Seen, std::vector<std::string>{"Drop"});
    }
    {
        // A drop of no files is no drop at all.
        QMimeData text;
        text.setText(QStringLiteral("one.txt"));
        TDialogWatch dialogs;
        EXPECT_FALSE(DropData(text, *window.LeftPane()->FileList()->viewport()));
    }
}

// Members dragged out of an archive are extracted by the real session
// only when a receiver asks for them as files, and only once; a drop on
// the other pane reads no files and starts only its own Uncompress. The
// files go with the window.
TEST_F(DragDrop, MembersDraggedOutOfAnArchiveAreExtractedWhenAskedFor) {
    const std::string left = MakeFolder("left");
    std::filesystem::copy_file(std::string(KESTRA_TEST_DATA) + "/zip/case.zip", left + "/a.zip");
    const std::string work = MakeFolder("work");
    TMainWindow& window = OpenWindow(left, MakeFolder("right"),
                                     {{"QORProgramDirectory", KESTRA_PROGRAM_DIR},
                                      {"ShellConfig", "00"},
                                      {"WorkDirectory", work}});
    TBrowserPane& pane = *window.LeftPane();
    DoubleClick(pane, "a.zip");
    ASSERT_EQ(pane.Location().ArchiveId, TArchiverId::Zip);
    Click(pane, "a.txt");

    const std::unique_ptr<QMimeData> data = window.DragData(pane);
    EXPECT_EQ(DraggedPane(*data), pane.PaneNumber());
    EXPECT_TRUE(data->hasUrls());
    {
        TDialogWatch dialogs;
        EXPECT_TRUE(DropData(*data, *window.RightPane()->FileList()->viewport()));
        EXPECT_EQ(dialogs.Seen, std::vector<std::string>{"Uncompress"});
        EXPECT_TRUE(std::filesystem::is_empty(work));
    }

    ASSERT_EQ(data->urls().size(), 1);
    const std::string file = data->urls().front().toLocalFile().toStdString();
    EXPECT_TRUE(file.starts_with(work + "/")) << file;
    EXPECT_TRUE(file.ends_with("/a.txt")) << file;
    const auto info = GetFileInfo(file);
    ASSERT_TRUE(info.has_value()) << file;
    EXPECT_EQ(info->Size, pane.FileList()->Line(RowOf(pane, "a.txt")).Size);
    // Asked again, the same files, with no second session.
    EXPECT_EQ(data->data(QStringLiteral("text/uri-list")).trimmed(),
              data->urls().front().toEncoded());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(work),
                            std::filesystem::directory_iterator()),
              1);

    Window.reset();
    EXPECT_FALSE(FileExists(file));
    EXPECT_TRUE(std::filesystem::is_empty(work));
}

// Copy on an archive's members extracts them into the other pane, as a
// drop there does.
TEST_F(DragDrop, CopyInAnArchivePaneExtracts) {
    const std::string left = MakeFolder("left");
    std::filesystem::copy_file(std::string(KESTRA_TEST_DATA) + "/zip/case.zip", left + "/a.zip");
    TMainWindow& window = OpenWindow(left, MakeFolder("right"));
    TBrowserPane& pane = *window.LeftPane();
    DoubleClick(pane, "a.zip");
    ASSERT_EQ(pane.Location().ArchiveId, TArchiverId::Zip);
    Click(pane, pane.FileList()->Line(1).Name);
    TDialogWatch dialogs;
    window.Command(CM_COPY);
    EXPECT_EQ(dialogs.Seen, std::vector<std::string>{"Uncompress"});
}

} // namespace
} // namespace kestra
