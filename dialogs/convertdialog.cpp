#include "dialogs/convertdialog.h"

namespace kestra {

namespace {

constexpr int ConvertHelpContext = 256;

constexpr TControlText Choices[] = {
    {101, "ARJ"}, {102, "LZH"}, {103, "PAK"}, {104, "ZIP"}, {105, "ZOO"}};

} // namespace

TConvertDialog::TConvertDialog(QWidget* parent, TUserInterface& ui, TOptionGroup& group)
    : TChoiceDialog(parent, ui, group, QStringLiteral("Convert Archive Files"), ConvertHelpContext,
                    QStringLiteral("Convert To"), Choices) {}

} // namespace kestra
