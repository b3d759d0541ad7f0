/*
 * Lets the user set two listing flags and pick one of six sort keys.
 */
#include "dialogs/zipviewdialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

namespace kestra {

namespace {
constexpr TControlText SortKeys[] = {
    {4010, "Date"},           {4011, "Extension"},           {4012, "File Name"},
    {4013, "Original Order"}, {4014, "Percent Compression"}, {4015, "File Size"}};
} // namespace

// The group needs eight flags in the order of these calls: two for the check boxes, then six for
// the sort keys. Counting from 0, "File Name" is item 4.
TZipViewDialog::TZipViewDialog(QWidget* parent, TUserInterface& ui, TOptionGroup& group)
    : TOptionDialog(parent, ui, group, "PKZip View Options", /*helpContext=*/3328) {
    Layout->addWidget(AddCheckBox({4000, "DIsplay Comments"}));
    Layout->addWidget(AddCheckBox({4001, "View In Reverse Order"}));
    Layout->addWidget(AddRadioRun("Sort By", SortKeys));
    AddButtons(Layout);
}

} // namespace kestra
