#pragma once

// A real main window on the offscreen platform, over a settings file and
// folders of its own, and the hands a test needs on its panes.

#include "app/mainwindow.h"
#include "browser/browserpane.h"
#include "support/environment.h"
#include "support/tempfolder.h"

#include <QString>
#include <QStringList>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// Failures show texts, not UTF-16 units.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace kestra::test {

using TSettingsKeys = std::vector<std::pair<std::string, std::string>>;

class TWindowTest : public testing::Test {
protected:
    // A shown window whose panes start on left and right; settings adds
    // [Kestra] keys to the settings file.
    TMainWindow& OpenWindow(const std::string& left, const std::string& right,
                            const TSettingsKeys& settings = {});
    // The same, made the active window, so that keys reach its menu bar.
    TMainWindow& OpenActiveWindow(const std::string& left, const std::string& right);
    std::string MakeFolder(const std::string& name) const; // under Folder
    void MakeFile(const std::string& path, std::string_view content) const;

    // A stand-in program that writes its working folder and then its
    // arguments, one a line, to a record file; an argument @file brings
    // that file's lines after it. Its path.
    std::string MakeRecorder();
    // The record's lines once the recorder has run; the record is removed.
    std::vector<std::string> WaitForRecord();

    TTempFolder Folder;
    std::unique_ptr<TMainWindow> Window;

private:
    std::optional<TScopedEnvironment> RecordVariable;
};

QStringList LineTexts(const TBrowserPane& pane);
int RowOf(const TBrowserPane& pane, std::string_view name); // -1 when not listed
QStringList SelectedNames(const TBrowserPane& pane);        // in list order
void Click(TBrowserPane& pane, std::string_view name, Qt::KeyboardModifiers modifiers = {});
void DoubleClick(TBrowserPane& pane, std::string_view name);
// Presses the right button on the line of name; a menu it opens stays open.
void RightPress(TBrowserPane& pane, std::string_view name);
QString TitleOf(const TBrowserPane& pane);
QString SummaryOf(const TBrowserPane& pane);

// Answers every message box shown while it lives with OK, and notes each
// box's caption and text.
class TMessageBoxes {
public:
    TMessageBoxes();
    std::vector<std::pair<QString, QString>> Seen;

private:
    QTimer Watch;
};

// Sets the modification time of path to the given local date at noon.
void SetDate(const std::string& path, int year, int month, int day);

} // namespace kestra::test
