#include "browser/panekeys.h"

#include "browser/browserpane.h"
#include "browser/listlines.h"
#include "browser/panehost.h"
#include "operations/commandids.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>
#include <iterator>

namespace kestra {

namespace {

using A = TKeyAction;

constexpr TPaneKey Keys[] = {
    {Qt::Key_Tab, A::SwitchPane},
    {Qt::SHIFT | Qt::Key_Backtab, A::SwitchPane},
    {Qt::Key_Up, A::LineUp},
    {Qt::Key_Down, A::LineDown},
    {Qt::Key_PageUp, A::PageUp},
    {Qt::Key_PageDown, A::PageDown},
    {Qt::Key_Home, A::FirstLine},
    {Qt::Key_End, A::LastLine},
    {Qt::Key_Insert, A::ToggleAndDown},
    {Qt::Key_Space, A::Toggle},
    {Qt::Key_Return, A::Open},
    {Qt::Key_Backspace, A::Leave},
    {Qt::CTRL | Qt::Key_A, A::Command, CM_SELECT_ALL},
    {Qt::Key_Plus, A::Command, CM_SELECT_WILDCARDS},
    {Qt::Key_F3, A::Command, CM_ARCHIVE_VIEW},
    {Qt::Key_F5, A::Command, CM_COPY},
    {Qt::Key_F6, A::Command, CM_MOVE},
    {Qt::SHIFT | Qt::Key_F6, A::Command, CM_RENAME},
    {Qt::Key_F7, A::Command, CM_CREATE_DIRECTORY},
    {Qt::Key_F8, A::Command, CM_DELETE},
    {Qt::Key_Delete, A::Command, CM_DELETE},
    {Qt::CTRL | Qt::Key_R, A::Command, CM_REFRESH},
};

// The key as the table names it: the keypad's keys are those of the main
// keyboard, and Shift does not count for a symbol, which many keyboards
// type with it ("+").
QKeyCombination Pressed(const QKeyEvent& event) {
    Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const int key = event.key() == Qt::Key_Enter ? Qt::Key_Return : event.key();
    const bool symbol =
        key > Qt::Key_Space && key <= Qt::Key_AsciiTilde && !(key >= Qt::Key_A && key <= Qt::Key_Z);
    if (symbol) {
        modifiers &= ~Qt::ShiftModifier;
    }
    return QKeyCombination(modifiers, static_cast<Qt::Key>(key));
}

// Text typed to find a line: a printable character, with no modifier that
// makes a key a command.
bool IsTyped(const QKeyEvent& event) {
    constexpr Qt::KeyboardModifiers CommandModifiers =
        Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    return (event.modifiers() & CommandModifiers) == 0 && !event.text().isEmpty() &&
           event.text().front().isPrint();
}

} // namespace

std::span<const TPaneKey> PaneKeys() {
    return Keys;
}

TPaneKeys::TPaneKeys(TBrowserPane& pane, TPaneHost& host)
    : QObject(&pane), Pane(pane), Host(host) {}

bool TPaneKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && KeyPressed(static_cast<const QKeyEvent&>(*event))) {
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// The list's own handling of the keys is not run: it would select as it
// moves in some selection modes and search the lines' texts, decoration and
// all, rather than their names.
bool TPaneKeys::KeyPressed(const QKeyEvent& event) {
    const QKeyCombination pressed = Pressed(event);
    const auto found = std::find_if(std::begin(Keys), std::end(Keys),
                                    [pressed](const TPaneKey& key) { return key.Key == pressed; });
    if (found != std::end(Keys)) {
        Act(*found);
        return true;
    }
    if (IsTyped(event)) {
        Search(event.text());
        return true;
    }
    return false;
}

void TPaneKeys::Act(const TPaneKey& key) {
    const int caret = Pane.FileList()->CaretIndex();
    switch (key.Action) {
    case A::Command:
        Host.Command(key.CommandId);
        break;
    case A::SwitchPane: {
        TBrowserPane* other = Host.ActivePane() == &Pane ? Host.OtherPane() : Host.ActivePane();
        // Focus given by Tab makes a pane active, as a click does.
        other->FileList()->setFocus(Qt::TabFocusReason);
        break;
    }
    case A::LineUp:
        MoveCaret(caret - 1);
        break;
    case A::LineDown:
        MoveCaret(caret + 1);
        break;
    case A::PageUp:
        MoveCaret(caret - PageRows());
        break;
    case A::PageDown:
        MoveCaret(caret + PageRows());
        break;
    case A::FirstLine:
        MoveCaret(0);
        break;
    case A::LastLine:
        MoveCaret(Pane.FileList()->Count() - 1);
        break;
    case A::Toggle:
        ToggleCaretLine();
        break;
    case A::ToggleAndDown:
        ToggleCaretLine();
        MoveCaret(caret + 1);
        break;
    case A::Open:
        Pane.OpenItem(Pane.FileList()->currentIndex());
        break;
    case A::Leave:
        LeaveFolder();
        break;
    }
}

// To row, kept within the list; the line comes into view.
void TPaneKeys::MoveCaret(int row) {
    TFileListBox& list = *Pane.FileList();
    if (list.Count() == 0) {
        return;
    }
    const QModelIndex index = list.model()->index(std::clamp(row, 0, list.Count() - 1), 0);
    list.selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    list.scrollTo(index);
}

// The lines that fill the list's height; every line is as high as the first.
int TPaneKeys::PageRows() const {
    const TFileListBox& list = *Pane.FileList();
    return std::max(1, list.viewport()->height() / std::max(1, list.sizeHintForRow(0)));
}

void TPaneKeys::ToggleCaretLine() {
    TFileListBox& list = *Pane.FileList();
    const QModelIndex caret = list.currentIndex();
    if (caret.isValid()) {
        list.selectionModel()->select(caret, QItemSelectionModel::Toggle);
    }
}

// The root has no parent line: there is nowhere to go.
void TPaneKeys::LeaveFolder() {
    const TFileListBox& list = *Pane.FileList();
    const TListLines& lines = list.Lines();
    for (int row = 0; row < lines.Count(); ++row) {
        if (lines.IsDirectory(row) && lines.Name(row) == ParentName) {
            Pane.OpenItem(list.model()->index(row, 0));
            return;
        }
    }
    Host.UserInterface().Beep();
}

// As the item views search: what is typed within the keyboard's input
// interval adds to the start looked for, a pause begins a new one. Names
// are compared without regard to case.
void TPaneKeys::Search(const QString& typed) {
    if (!SinceTyped.isValid() || SinceTyped.elapsed() > QApplication::keyboardInputInterval()) {
        Typed.clear();
    }
    Typed += typed;
    SinceTyped.start();
    const TListLines& lines = Pane.FileList()->Lines();
    for (int row = 0; row < lines.Count(); ++row) {
        const std::string_view name = lines.Name(row);
        if (QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))
                .startsWith(Typed, Qt::CaseInsensitive)) {
            MoveCaret(row);
            return;
        }
    }
}

} // namespace kestra
