#include "dialogs/arjdatedialog.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace kestra {

namespace {
// The help page on date filters, which PKZIP's date dialog opens too.
constexpr int DateFilterHelp = 3072;
} // namespace

TArjDateDialog::TArjDateDialog(QWidget* parent, TUserInterface& ui, TOptionGroup& group)
    : TDateFilterDialog(parent, ui, group, DateFilterHelp, TDateOrder::YearMonthDay) {
    Layout->addWidget(AddCheckBox({3032, "Date Of Latest File"}));
    AddFilter("Compress Files On Or After <yymmdd>:");
}

} // namespace kestra
