#pragma once

// The file list of a pane: its lines in list order, shown by a view with
// uniform item sizes so that a folder of 100,000 entries fills at once.

#include "browser/listlines.h"

#include <QAbstractListModel>
#include <QItemSelectionModel>
#include <QListView>

#include <cstdint>
#include <vector>

class QItemSelection;
class QMouseEvent;

namespace kestra {

class TFileListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Replaces every line in one reset; lines come in list order (Sort).
    void SetLines(TListLines lines);
    const TListLines& Lines() const { return Rows; }
    // The row of the line that leaves the list (TListLines::Leaves); -1 when
    // there is none.
    int LeavingRow() const { return Leaving; }

private:
    TListLines Rows;
    int Leaving = -1;
};

// The selection of a file list. Whatever selects, a click, a key, a range,
// Select All or code, the line that leaves the list is passed over: it can
// be the caret line, but never a selected one.
class TLineSelectionModel : public QItemSelectionModel {
    Q_OBJECT
public:
    TLineSelectionModel(TFileListModel& model, QObject* parent);

    using QItemSelectionModel::select;
    void select(const QItemSelection& selection, SelectionFlags command) override;

private:
    const TFileListModel& Lines;
};

struct TSelectionTotals {
    std::uint64_t Bytes = 0;
    int Lines = 0;
};

class TFileListBox : public QListView, public TSelectableList {
    Q_OBJECT
public:
    explicit TFileListBox(QWidget* parent);

    // Fills the list in one go with lines in list order; nothing is selected
    // afterwards, and the caret is where place puts it.
    void SetLines(TListLines lines, const TCaretPlace& place = {});
    // The lines, to be read without copying each.
    const TListLines& Lines() const { return Model.Lines(); }

    int Count() const override;
    TListLine Line(int index) const override;
    bool IsSelected(int index) const override;

    // The line last clicked or moved to with the keyboard; -1 when none.
    int CaretIndex() const;

    // Every selected line, however many: their sizes and their number.
    TSelectionTotals SelectedTotals() const;

signals:
    // A plain click on a line was followed by a move with the button down
    // far enough to be a drag of the selection.
    void DragStarted();

protected:
    // The list selects by the clicks of the mouse alone, as SelectByClick
    // says; the view's own selection by press, move and release never runs.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void NoteSelection(const QItemSelection& selected, const QItemSelection& deselected);
    // The line under point of the viewport; -1 below the last line.
    int LineAt(const QPoint& point) const;
    void SelectByClick(int row, Qt::KeyboardModifiers modifiers);
    void SetRange(int from, int to, bool selected);

    TFileListModel Model;
    // Kept beside the selection model so that asking line by line stays
    // linear however scattered the selection is.
    std::vector<bool> Selected;
    // The line last clicked without Shift: where Shift ranges start. It is
    // kept when the list is filled again.
    int AnchorIndex = -1;
    // Set by a plain click on a line until the button is released or the
    // drag starts; where it started.
    bool DragArmed = false;
    QPoint PressPoint;
};

} // namespace kestra
