/*
 * Runs a real main window over a temporary folder and drives its panes as a user would. The
 * fixture writes the settings file, builds the window from it and shows it; the mouse helpers need
 * that order, since they send events to the window's native handle. They turn a line's name into a
 * row, the row into a point in the window, and the point into a QTest event. Failures here are
 * reported without ending the test.
 */
#include "panetest.h"

#include "platform/profile.h"
#include "support/files.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>

#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kestra::test {

TMainWindow& TWindowTest::OpenWindow(const std::string& left, const std::string& right,
                                     const TSettingsKeys& settings) {
    // The settings must be on disk before the window is constructed from them. The caller's keys
    // are appended, so one that repeats a default is written after it.
    const std::string ini = Folder.File("kestra.ini");
    TSettingsKeys keys{{"Version", "2.0"}, {"Browser1Path", left}, {"Browser2Path", right}};
    keys.insert(keys.end(), settings.begin(), settings.end());
    for (const auto& [key, value] : keys) {
        EXPECT_TRUE(WritePrivateProfileString("Kestra", key, value, ini));
    }
    // A second call builds the new window before the assignment destroys the old one; references
    // to the earlier window and its panes then dangle.
    Window = std::make_unique<TMainWindow>(TStartup{ini, Folder.Path, Folder.Path},
                                           QStringLiteral("Kestra 2.0"));
    Window->SetupWindow();
    Window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    return *Window;
}

TMainWindow& TWindowTest::OpenActiveWindow(const std::string& left, const std::string& right) {
    TMainWindow& window = OpenWindow(left, right);
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    return window;
}

// Creates one level only, so "sub" must be made before "sub/docs"; a folder that already exists
// counts as a failure.
std::string TWindowTest::MakeFolder(const std::string& name) const {
    const std::string path = Folder.File(name);
    EXPECT_EQ(::mkdir(path.c_str(), 0755), 0) << path;
    return path;
}

void TWindowTest::MakeFile(const std::string& path, std::string_view content) const {
    EXPECT_TRUE(WriteFile(path, std::string(content))) << path;
}

std::string TWindowTest::MakeRecorder() {
    const std::string recorder = Folder.File("recorder");
    // The script writes to a ".part" file and renames it at the end, so a record that exists is a
    // complete one.
    MakeFile(recorder, "#!/bin/sh\n"
                       "{ pwd; for argument in \"$@\"; do\n"
                       "    printf '%s\\n' \"$argument\"\n"
                       "    case \"$argument\" in @*) cat \"${argument#@}\" ;; esac\n"
                       "done; } > \"$KESTRA_TEST_RECORD.part\"\n"
                       "mv \"$KESTRA_TEST_RECORD.part\" \"$KESTRA_TEST_RECORD\"\n");
    EXPECT_EQ(::chmod(recorder.c_str(), 0755), 0);
    // Programs started from this process inherit the variable, which is how the script learns
    // where to write.
    RecordVariable.emplace("KESTRA_TEST_RECORD", Folder.File("record"));
    return recorder;
}

std::vector<std::string> TWindowTest::WaitForRecord() {
    const std::string record = Folder.File("record");
    // Waits at most 500 times 10 ms, about 5 seconds; with no record by then the result is empty.
    // The record is removed after reading, so that the next wait cannot take it for a new one.
    for (int i = 0; i < 500 && ::access(record.c_str(), F_OK) != 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream file(record);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    ::unlink(record.c_str());
    return lines;
}

QStringList LineTexts(const TBrowserPane& pane) {
    QStringList texts;
    const TFileListBox* list = pane.FileList();
    for (int row = 0; row < list->Count(); ++row) {
        texts << QString::fromStdString(list->Line(row).Text);
    }
    return texts;
}

int RowOf(const TBrowserPane& pane, std::string_view name) {
    const TFileListBox* list = pane.FileList();
    for (int row = 0; row < list->Count(); ++row) {
        if (list->Line(row).Name == name) {
            return row;
        }
    }
    return -1;
}

QStringList SelectedNames(const TBrowserPane& pane) {
    QStringList names;
    const TFileListBox& list = *pane.FileList();
    for (int row = 0; row < list.Count(); ++row) {
        if (list.IsSelected(row)) {
            names << QString::fromStdString(list.Line(row).Name);
        }
    }
    return names;
}

namespace {

// Where a click on the line of name lands in the window, scrolled into view.
// Clicks go to the window, as the windowing system delivers them: a second
// press soon after the first becomes a double-click there.
std::optional<QPoint> LineCentre(TBrowserPane& pane, std::string_view name) {
    const int row = RowOf(pane, name);
    if (row < 0) {
        ADD_FAILURE() << "no line named " << name;
        return std::nullopt;
    }
    TFileListBox* list = pane.FileList();
    const QModelIndex index = list->model()->index(row, 0);
    // Scrolling comes first because visualRect depends on the current scroll position.
    list->scrollTo(index);
    return list->viewport()->mapTo(pane.window(), list->visualRect(index).center());
}

} // namespace

void Click(TBrowserPane& pane, std::string_view name, Qt::KeyboardModifiers modifiers) {
    if (const auto at = LineCentre(pane, name)) {
        QTest::mouseClick(pane.window()->windowHandle(), Qt::LeftButton, modifiers, *at);
    }
}

void RightPress(TBrowserPane& pane, std::string_view name) {
    if (const auto at = LineCentre(pane, name)) {
        // Only the press is sent; the caller has to release the button.
        QTest::mousePress(pane.window()->windowHandle(), Qt::RightButton, {}, *at);
    }
}

void DoubleClick(TBrowserPane& pane, std::string_view name) {
    if (const auto at = LineCentre(pane, name)) {
        QTest::mouseDClick(pane.window()->windowHandle(), Qt::LeftButton, {}, *at);
    }
}

QString TitleOf(const TBrowserPane& pane) {
    return pane.findChild<QLabel*>(QStringLiteral("TitleBox"))->text();
}

QString SummaryOf(const TBrowserPane& pane) {
    return pane.findChild<QLabel*>(QStringLiteral("StatusBox"))->text();
}

// A modal box keeps its caller inside a nested event loop, so the answer has to come from a timer
// that fires there. Other modal dialogs are left alone, and a box must have an OK button.
TMessageBoxes::TMessageBoxes() {
    QObject::connect(&Watch, &QTimer::timeout, [this] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        Seen.emplace_back(box->windowTitle(), box->text());
        box->button(QMessageBox::Ok)->click();
    });
    Watch.start(10);
}

void SetDate(const std::string& path, int year, int month, int day) {
    std::tm local{};
    // Years count from 1900 and months from 0: March 2024 becomes 124 and 2. A tm_isdst of -1 lets
    // mktime work out daylight saving for that date.
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    const timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
    // Sets the access time as well, and on a symbolic link stamps the link itself, not its target.
    EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

} // namespace kestra::test
