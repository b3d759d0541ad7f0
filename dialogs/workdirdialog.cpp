#include "dialogs/workdirdialog.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kestra {

namespace {
// The width the settings file keeps for it.
constexpr int DirectoryLength = 80;
} // namespace

TWorkDirDialog::TWorkDirDialog(QWidget* parent, TUserInterface& ui, TOptionGroup& group)
    : TOptionDialog(parent, ui, group, "Working Directory", /*helpContext=*/2048) {
    Layout->addWidget(NewFrame("Specify Working Directory", {AddEdit(1004, DirectoryLength)}));
    AddButtons(Layout);
}

} // namespace kestra
