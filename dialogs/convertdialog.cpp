#include "dialogs/convertdialog.h"

#include "drivers/archiverkinds.h"

#include <vector>

namespace kestra {

namespace {

constexpr int ConvertHelpContext = 256;
constexpr int FirstChoiceId = 101;

// One radio button for each kind Convert offers, in its order. The kinds'
// names are literals, so their text ends where a control's text must.
std::vector<TControlText> Choices() {
    std::vector<TControlText> choices;
    int id = FirstChoiceId;
    for (const TArchiverId kind : ConvertKinds()) {
        choices.push_back({id++, KindOf(kind).Name.data()});
    }
    return choices;
}

} // namespace

TConvertDialog::TConvertDialog(QWidget* parent, TUserInterface& ui, TOptionGroup& group)
    : TChoiceDialog(parent, ui, group, QStringLiteral("Convert Archive Files"), ConvertHelpContext,
                    QStringLiteral("Convert To"), Choices()) {}

} // namespace kestra
