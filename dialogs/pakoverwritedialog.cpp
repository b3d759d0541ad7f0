/*
 * Supplies four overwrite rules to TChoiceDialog, which builds the dialog.
 */
#include "dialogs/pakoverwritedialog.h"

namespace kestra {

namespace {
// A button's position selects its flag: 320, the fourth, edits the group's fourth item, so
// reordering the lines changes what is stored.
constexpr TControlText Choices[] = {{317, "Write Over Always"},
                                    {318, "Write Over Older"},
                                    {319, "Prompt Write Over"},
                                    {320, "Never Write Over"}};
} // namespace

TPakOverwriteDialog::TPakOverwriteDialog(QWidget* parent, TUserInterface& ui, TOptionGroup& group)
    : TChoiceDialog(parent, ui, group, "Overwrite Options", /*helpContext=*/4352,
                    "Overwrite Options", Choices) {}

} // namespace kestra
