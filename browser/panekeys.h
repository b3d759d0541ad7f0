#pragma once

// The keyboard of a pane's file list, as users of two-pane file managers
// expect it: keys that move the caret, mark lines, open and leave, switch
// panes, and keys that choose a menu command. Typed letters jump to the
// first line whose name starts with them.

#include <QElapsedTimer>
#include <QKeyCombination>
#include <QObject>
#include <QString>

#include <span>

class QKeyEvent;

namespace kestra {

class TBrowserPane;
class TPaneHost;

enum class TKeyAction {
    Command,    // the menu command of the key, through the host's command table
    SwitchPane, // the other pane becomes active and takes the focus
    LineUp,     // the caret moves; the selection stays as it is
    LineDown,
    PageUp,
    PageDown,
    FirstLine,
    LastLine,
    Toggle,        // the caret line's selection is turned over
    ToggleAndDown, // the same, then the caret moves down a line
    Open,          // as a double-click on the caret line
    Leave,         // as a double-click on the parent line or the archive's close line
};

struct TPaneKey {
    QKeyCombination Key;
    TKeyAction Action;
    int CommandId = 0; // for TKeyAction::Command
};

// Every key of the table, in the order the menus show them when a command
// has more than one.
std::span<const TPaneKey> PaneKeys();

// Handles the keys of pane's file list, installed on it as an event filter
// after the pane's own, so that the pane is the active one when a key acts.
class TPaneKeys : public QObject {
    Q_OBJECT
public:
    TPaneKeys(TBrowserPane& pane, TPaneHost& host);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool KeyPressed(const QKeyEvent& event);
    void Act(const TPaneKey& key);
    void MoveCaret(int row);
    int PageRows() const;
    void ToggleCaretLine();
    void LeaveFolder();
    void Search(const QString& typed);

    TBrowserPane& Pane;
    TPaneHost& Host;
    QString Typed; // the name's start typed so far
    QElapsedTimer SinceTyped;
};

} // namespace kestra
