/*
 * Supplies the texts and control ids of five radio buttons to TChoiceDialog, which builds the
 * dialog from them.
 */
#include "dialogs/arjcompressiondialog.h"

namespace kestra {

namespace {
// The order pairs buttons with the group's flags: 3012, third here, edits the third item.
constexpr TControlText Choices[] = {{3010, "Store Only"},
                                    {3011, "Best Compression"},
                                    {3012, "Less Compression, Faster"},
                                    {3013, "Less Compression, Less Memory, Faster"},
                                    {3014, "Fastest Compression"}};
} // namespace

TArjCompressionDialog::TArjCompressionDialog(QWidget* parent, TUserInterface& ui,
                                             TOptionGroup& group)
    : TChoiceDialog(parent, ui, group, "Compression Algorithm", /*helpContext=*/768,
                    "Compression Algorithm", Choices) {}

} // namespace kestra
