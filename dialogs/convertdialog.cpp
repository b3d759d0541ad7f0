#include "dialogs/convertdialog.h"

namespace kestra {

namespace {

constexpr int ConvertHelpContext = 256;

constexpr TControlText Choices[] = {
    {101, "ARJ"}, {102, "LZH"}, {103, "PAK"}, {104, "ZIP"}, {105, "ZOO"}};

// The archiver ids of the kinds, in the order of the flags.
constexpr std::array<int, 5> ArchiverIds = {5, 2, 4, 1, 3};

} // namespace

TConvertDialog::TConvertDialog(QWidget* parent, TUserInterface& ui, TOptionGroup& group)
    : TChoiceDialog(parent, ui, group, QStringLiteral("Convert Archive Files"), ConvertHelpContext,
                    QStringLiteral("Convert To"), Choices) {}

bool RunConvertDialog(QWidget* parent, TUserInterface& ui, TConvertFlags& convertTo) {
    TOptionGroup group{TDialogId::Convert, {}};
    for (bool& flag : convertTo) {
        group.Items.emplace_back(&flag);
    }
    return TConvertDialog(parent, ui, group).Execute();
}

int ConvertTarget(const TConvertFlags& convertTo) {
    for (std::size_t i = 0; i < convertTo.size(); ++i) {
        if (convertTo[i]) {
            return ArchiverIds[i];
        }
    }
    return 0;
}

} // namespace kestra
