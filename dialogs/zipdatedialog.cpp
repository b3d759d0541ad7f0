/*
 * Puts the choice of the archive file's own date above the date filter inherited from the base
 * class.
 */
#include "dialogs/zipdatedialog.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace kestra {

namespace {
constexpr TControlText ArchiveDates[] = {
    {3030, "Same Date"}, {3031, "Current Date"}, {3032, "Date Of Latest File"}};
} // namespace

// MonthDayYear must agree with the prompt below: 5 June 1992 is typed 060592.
TZipDateDialog::TZipDateDialog(QWidget* parent, TUserInterface& ui, TOptionGroup& group)
    : TDateFilterDialog(parent, ui, group, /*helpContext=*/3072, TDateOrder::MonthDayYear) {
    Layout->addWidget(AddRadioRun("Archive File Date", ArchiveDates));
    AddFilter("Compress Files On Or After <mmddyy>");
}

} // namespace kestra
