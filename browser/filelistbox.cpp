#include "browser/filelistbox.h"

#include <QApplication>
#include <QFontDatabase>
#include <QItemSelection>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

namespace kestra {

int TFileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Rows.Count();
}

// A line's QString is made only when the view asks for its row.
QVariant TFileListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const std::string_view text = Rows.Text(index.row());
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void TFileListModel::SetLines(TListLines lines) {
    beginResetModel();
    Rows = std::move(lines);
    Leaving = -1;
    for (int row = 0; row < Rows.Count(); ++row) {
        if (Rows.Leaves(row)) {
            Leaving = row;
            break;
        }
    }
    endResetModel();
}

TLineSelectionModel::TLineSelectionModel(TFileListModel& model, QObject* parent)
    : QItemSelectionModel(&model, parent), Lines(model) {}

// Only what selects or toggles needs the leaving line taken out: it is
// never selected, so a deselection of it changes nothing.
void TLineSelectionModel::select(const QItemSelection& selection, SelectionFlags command) {
    const int leaving = Lines.LeavingRow();
    if (leaving < 0 || !(command & (Select | Toggle))) {
        QItemSelectionModel::select(selection, command);
        return;
    }
    QItemSelection kept;
    for (const QItemSelectionRange& range : selection) {
        if (leaving < range.top() || leaving > range.bottom()) {
            kept.append(range);
            continue;
        }
        if (range.top() < leaving) {
            kept.select(Lines.index(range.top(), 0), Lines.index(leaving - 1, 0));
        }
        if (leaving < range.bottom()) {
            kept.select(Lines.index(leaving + 1, 0), Lines.index(range.bottom(), 0));
        }
    }
    QItemSelectionModel::select(kept, command);
}

TFileListBox::TFileListBox(QWidget* parent) : QListView(parent), Model(this) {
    setObjectName(QStringLiteral("FileList"));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::MultiSelection);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setModel(&Model);
    // The view made a selection model of its own, which it does not delete
    // when another takes its place.
    QItemSelectionModel* byView = selectionModel();
    setSelectionModel(new TLineSelectionModel(Model, this));
    delete byView;
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TFileListBox::NoteSelection);
}

void TFileListBox::SetLines(TListLines lines, const TCaretPlace& place) {
    const int caret = CaretRowAfter(Model.Lines(), CaretIndex(), lines, place);
    Selected.assign(static_cast<std::size_t>(lines.Count()), false);
    Model.SetLines(std::move(lines));
    if (caret >= 0) {
        const QModelIndex index = Model.index(caret, 0);
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        scrollTo(index);
    }
}

int TFileListBox::Count() const {
    return Model.rowCount();
}

TListLine TFileListBox::Line(int index) const {
    return Model.Lines().Line(index);
}

bool TFileListBox::IsSelected(int index) const {
    return Selected[static_cast<std::size_t>(index)];
}

int TFileListBox::CaretIndex() const {
    const QModelIndex caret = currentIndex();
    return caret.isValid() ? caret.row() : -1;
}

TSelectionTotals TFileListBox::SelectedTotals() const {
    TSelectionTotals totals;
    for (int row = 0; row < Count(); ++row) {
        if (Selected[static_cast<std::size_t>(row)]) {
            totals.Bytes += Model.Lines().Size(row);
            ++totals.Lines;
        }
    }
    return totals;
}

// Lines are told apart by height alone, so that a click right of a short
// name still takes its line.
int TFileListBox::LineAt(const QPoint& point) const {
    if (Count() == 0) {
        return -1;
    }
    const QRect first = visualRect(Model.index(0, 0));
    if (first.height() <= 0 || point.y() < first.top()) {
        return -1;
    }
    const int row = (point.y() - first.top()) / first.height();
    return row < Count() ? row : -1;
}

// A plain click on a line that is already selected keeps the whole
// selection, so that it can be dragged. A Ctrl-click toggles its line and
// makes it the anchor; a Shift-click gives the lines from the anchor to its
// line the anchor's state. A Shift-click with no anchor takes its own line
// for the anchor, and selects it. The caret goes to the line clicked, and
// the list does not scroll to show it whole.
void TFileListBox::SelectByClick(int row, Qt::KeyboardModifiers modifiers) {
    const int top = verticalScrollBar()->value();
    const QModelIndex index = Model.index(row, 0);
    if (modifiers & Qt::ControlModifier) {
        selectionModel()->select(index, QItemSelectionModel::Toggle);
        AnchorIndex = row;
    } else if (modifiers & Qt::ShiftModifier) {
        if (AnchorIndex < 0 || AnchorIndex >= Count()) {
            AnchorIndex = row;
            SetRange(row, row, true);
        } else {
            // The parent line takes no selection of its own: a range from it
            // selects, as a click on any other line would have selected it.
            SetRange(AnchorIndex, row,
                     IsSelected(AnchorIndex) || AnchorIndex == Model.LeavingRow());
        }
    } else {
        AnchorIndex = row;
        if (!IsSelected(row)) {
            selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
        }
    }
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    verticalScrollBar()->setValue(top);
}

void TFileListBox::SetRange(int from, int to, bool selected) {
    const QItemSelection range(Model.index(std::min(from, to), 0),
                               Model.index(std::max(from, to), 0));
    selectionModel()->select(range, selected ? QItemSelectionModel::Select
                                             : QItemSelectionModel::Deselect);
}

// The right button is the pane's: it opens the menus.
void TFileListBox::mousePressEvent(QMouseEvent* event) {
    DragArmed = false;
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const int row = LineAt(event->position().toPoint());
    if (row < 0) {
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    SelectByClick(row, modifiers);
    // A plain click on the line that leaves the list selects nothing: there
    // is nothing to drag then.
    if (!(modifiers & (Qt::ControlModifier | Qt::ShiftModifier)) && IsSelected(row)) {
        DragArmed = true;
        PressPoint = event->position().toPoint();
    }
}

void TFileListBox::mouseMoveEvent(QMouseEvent* event) {
    if (DragArmed && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - PressPoint).manhattanLength() >=
            QApplication::startDragDistance()) {
        DragArmed = false;
        emit DragStarted();
    }
}

void TFileListBox::mouseReleaseEvent(QMouseEvent*) {
    DragArmed = false;
}

// The first press of a double-click has already selected by its rules; the
// second only opens the line.
void TFileListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    const int row = LineAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && row >= 0) {
        emit doubleClicked(Model.index(row, 0));
    }
}

void TFileListBox::NoteSelection(const QItemSelection& selected, const QItemSelection& deselected) {
    // A reset may still report ranges of the lines it replaced.
    const int count = static_cast<int>(Selected.size());
    auto mark = [this, count](const QItemSelection& ranges, bool state) {
        for (const QItemSelectionRange& range : ranges) {
            for (int row = std::max(range.top(), 0); row <= std::min(range.bottom(), count - 1);
                 ++row) {
                Selected[static_cast<std::size_t>(row)] = state;
            }
        }
    };
    mark(deselected, false);
    mark(selected, true);
}

} // namespace kestra
