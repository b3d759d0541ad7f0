#include "dialogs/wildcarddialog.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kestra {

namespace {
// The fields take what the patterns hold; a long pattern scrolls in a field
// as wide as a usual one.
constexpr int FieldLimit = 32767;
constexpr int VisibleCharacters = 16;
} // namespace

TWildCardDialog::TWildCardDialog(QWidget* parent, TUserInterface& ui, TOptionGroup& group)
    : TOptionDialog(parent, ui, group, "Select Wild Cards", /*helpContext=*/0) {
    auto* frame = new QGroupBox("Wild Cards");
    auto* fields = new QVBoxLayout(frame);
    for (int id = 101; id <= 105; ++id) {
        QLineEdit* field = AddEdit(id, FieldLimit);
        field->setMinimumWidth(field->fontMetrics().averageCharWidth() * VisibleCharacters);
        fields->addWidget(field);
    }
    Layout->addWidget(frame);
    AddButtons(Layout);
}

} // namespace kestra
