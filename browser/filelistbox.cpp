#include "browser/filelistbox.h"

#include <QFontDatabase>
#include <QItemSelection>

#include <algorithm>
#include <array>

namespace kestra {

namespace {

enum TRank : std::uint16_t { Backslash, Punctuation, Digit, Letter, NonAscii };

constexpr std::uint16_t Key(TRank rank, unsigned char value) {
    return static_cast<std::uint16_t>(rank << 8 | value);
}

constexpr std::array<std::uint16_t, 256> MakeOrderKeys() {
    std::array<std::uint16_t, 256> keys{};
    for (int c = 0; c < 256; ++c) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            keys[c] = Key(Backslash, byte);
        } else if (c >= '0' && c <= '9') {
            keys[c] = Key(Digit, byte);
        } else if (c >= 'a' && c <= 'z') {
            keys[c] = Key(Letter, byte);
        } else if (c >= 'A' && c <= 'Z') {
            keys[c] = Key(Letter, static_cast<unsigned char>(c - 'A' + 'a'));
        } else if (c < 0x80) {
            keys[c] = Key(Punctuation, byte);
        } else {
            keys[c] = Key(NonAscii, byte);
        }
    }
    return keys;
}

constexpr std::array<std::uint16_t, 256> OrderKeys = MakeOrderKeys();

} // namespace

bool ListsBefore(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto keyA = OrderKeys[static_cast<unsigned char>(a[i])];
        const auto keyB = OrderKeys[static_cast<unsigned char>(b[i])];
        if (keyA != keyB) {
            return keyA < keyB;
        }
    }
    if (a.size() != b.size()) {
        return a.size() < b.size();
    }
    return a < b;
}

int TFileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(Lines.size());
}

QVariant TFileListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    return QString::fromStdString(Line(index.row()).Text);
}

void TFileListModel::SetLines(std::vector<TListLine> lines) {
    std::sort(lines.begin(), lines.end(),
              [](const TListLine& a, const TListLine& b) { return ListsBefore(a.Text, b.Text); });
    beginResetModel();
    Lines = std::move(lines);
    endResetModel();
}

TFileListBox::TFileListBox(QWidget* parent) : QListView(parent), Model(this) {
    setObjectName(QStringLiteral("FileList"));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::MultiSelection);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setModel(&Model);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TFileListBox::NoteSelection);
}

void TFileListBox::SetLines(std::vector<TListLine> lines) {
    Selected.assign(lines.size(), false);
    Model.SetLines(std::move(lines));
}

int TFileListBox::Count() const {
    return Model.rowCount();
}

const TListLine& TFileListBox::Line(int index) const {
    return Model.Line(index);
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
            totals.Bytes += Line(row).Size;
            ++totals.Lines;
        }
    }
    return totals;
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
