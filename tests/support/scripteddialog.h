#pragma once

// Running a command that opens a modal dialog, with a script acting on the
// dialog once it shows: clicking and typing into its controls, found by their
// ids. Whatever the script leaves open is closed, so a test never hangs on a
// dialog.

#include <QString>

#include <functional>
#include <string>
#include <vector>

class QDialog;

namespace kestra::test {

struct TScriptedRun {
    bool Opened = false;     // a dialog showed and the script ran on it
    bool StayedOpen = false; // the script left it open: it was cancelled
    // The captions of the dialogs that showed after the first one, such as
    // its message boxes; each was cancelled.
    std::vector<std::string> OtherDialogs;
};

// Calls run, which is expected to open a modal dialog and return once it has
// closed, and runs script on the first dialog that shows meanwhile.
TScriptedRun WhileDialogRuns(const std::function<void()>& run,
                             const std::function<void(QDialog&)>& script);

// The modal dialog on the screen, or else any visible one; none when no
// dialog shows.
QDialog* ShownDialog();

// The control with id, or a failed expectation and none.
template <class Control> Control* FindControl(QDialog& dialog, int id);

void Click(QDialog& dialog, int id);
// Empties the edit field id and types text into it key by key.
void Type(QDialog& dialog, int id, const QString& text);
QString TextOf(QDialog& dialog, int id);
bool IsChecked(QDialog& dialog, int id);

} // namespace kestra::test
