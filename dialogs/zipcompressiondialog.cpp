/*
 * Offers three compression algorithms as one choice; the base class receives the table and builds
 * the dialog, so the constructor body is empty.
 */
#include "dialogs/zipcompressiondialog.h"

namespace kestra {

namespace {
constexpr TControlText Choices[] = {
    {3010, "Maximal"}, {3011, "Implode Only"}, {3012, "Shrink Only"}};
} // namespace

TZipCompressionDialog::TZipCompressionDialog(QWidget* parent, TUserInterface& ui,
                                             TOptionGroup& group)
    : TChoiceDialog(parent, ui, group, "Compression Algorithm", /*helpContext=*/3840,
                    "Compression Algorithm", Choices) {}

} // namespace kestra
