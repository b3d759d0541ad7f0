/*
 * Shows a single short field for the drive, on a row of its own above the buttons.
 */
#include "dialogs/volumedialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kestra {

namespace {
// Room for the drive letter alone, so "A" fits but "A:" does not.
constexpr int DriveLength = 1;
} // namespace

TVolumeDialog::TVolumeDialog(QWidget* parent, TUserInterface& ui, TOptionGroup& group)
    : TOptionDialog(parent, ui, group, "Save Volume Label", /*helpContext=*/1792) {
    auto* row = new QHBoxLayout;
    QLabel* label = NewLabel("Drive:");
    QLineEdit* drive = AddEdit(3096, DriveLength);
    label->setBuddy(drive);
    row->addWidget(label);
    row->addWidget(drive);
    row->addStretch();
    Layout->addLayout(row);
    AddButtons(Layout);
}

} // namespace kestra
