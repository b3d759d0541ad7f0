#pragma once

// The file list of a pane: its lines in list order, shown by a view with
// uniform item sizes so that a folder of 100,000 entries fills at once.

#include "shell/selection.h"

#include <QAbstractListModel>
#include <QListView>

#include <cstdint>
#include <string_view>
#include <vector>

class QItemSelection;

namespace kestra {

// The order of a file list: without regard to case, the backslash of a
// directory line before everything, then blanks and other punctuation,
// digits, letters, and last the bytes of non-ASCII characters. Texts that
// differ only in case keep a fixed order between them.
bool ListsBefore(std::string_view a, std::string_view b);

class TFileListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Replaces every line in one reset; the lines are put in list order.
    void SetLines(std::vector<TListLine> lines);
    const TListLine& Line(int row) const { return Lines[static_cast<std::size_t>(row)]; }

private:
    std::vector<TListLine> Lines;
};

struct TSelectionTotals {
    std::uint64_t Bytes = 0;
    int Lines = 0;
};

class TFileListBox : public QListView, public TSelectableList {
    Q_OBJECT
public:
    explicit TFileListBox(QWidget* parent);

    // Fills the list in one go; nothing is selected afterwards.
    void SetLines(std::vector<TListLine> lines);

    int Count() const override;
    const TListLine& Line(int index) const override;
    bool IsSelected(int index) const override;

    // The line last clicked or moved to with the keyboard; -1 when none.
    int CaretIndex() const;

    // Every selected line, however many: their sizes and their number.
    TSelectionTotals SelectedTotals() const;

private:
    void NoteSelection(const QItemSelection& selected, const QItemSelection& deselected);

    TFileListModel Model;
    // Kept beside the selection model so that asking line by line stays
    // linear however scattered the selection is.
    std::vector<bool> Selected;
};

} // namespace kestra
