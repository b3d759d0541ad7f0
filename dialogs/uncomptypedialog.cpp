/*
 * Offers three extraction modes as one choice, handing the table to the base class.
 */
#include "dialogs/uncomptypedialog.h"

namespace kestra {

namespace {
// The ids jump from 3000 to 3003, so they give no position in the table.
constexpr TControlText Choices[] = {
    {3000, "Default"}, {3003, "Only Newer Files"}, {3004, "Only Newer And Existing Files"}};
} // namespace

TUncompTypeDialog::TUncompTypeDialog(QWidget* parent, TUserInterface& ui, TOptionGroup& group)
    : TChoiceDialog(parent, ui, group, "UnCompression Type", /*helpContext=*/2560,
                    "Uncompression Type", Choices) {}

} // namespace kestra
