/*
 * Builds a complete dialog in the constructor: one radio run from the given table, then the
 * buttons.
 */
#include "dialogs/choicedialog.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace kestra {

TChoiceDialog::TChoiceDialog(QWidget* parent, TUserInterface& ui, TOptionGroup& group,
                             const QString& caption, int helpContext, const QString& runTitle,
                             std::span<const TControlText> choices)
    : TOptionDialog(parent, ui, group, caption, helpContext) {
    // AddRadioRun copies the texts, so choices may be a temporary, as in TConvertDialog.
    Layout->addWidget(AddRadioRun(runTitle, choices));
    AddButtons(Layout);
}

} // namespace kestra
