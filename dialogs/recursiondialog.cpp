/*
 * Offers two check boxes in one frame, for an option group of two flags. The boxes are created in
 * the group's order: recursion first, then stored paths.
 */
#include "dialogs/recursiondialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

namespace kestra {

TRecursionDialog::TRecursionDialog(QWidget* parent, TUserInterface& ui, TOptionGroup& group)
    : TOptionDialog(parent, ui, group, "Recurse Subdirectories", /*helpContext=*/1536) {
    QCheckBox* recurse = AddCheckBox({3091, "Recurse Subdirectories"});
    QCheckBox* storePaths = AddCheckBox({3092, "Store Path Names"});
    Layout->addWidget(NewFrame("Recursion Options", {recurse, storePaths}));
    AddButtons(Layout);
}

} // namespace kestra
