/*
 * Shows two check boxes for the shell flags, and wraps the dialog in a function that works
 * directly on the caller's two variables.
 */
#include "dialogs/shellconfigdialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

namespace kestra {

namespace {
constexpr int ShellConfigHelpContext = 4096;
} // namespace

TShellConfigDialog::TShellConfigDialog(QWidget* parent, TUserInterface& ui, TOptionGroup& group)
    : TOptionDialog(parent, ui, group, QStringLiteral("Shell Configuration"),
                    ShellConfigHelpContext) {
    // A braced list is evaluated from left to right, so the Hide Shell box is created first, as
    // the group's order requires.
    Layout->addWidget(NewFrame(
        QStringLiteral("Shell Options"),
        {AddCheckBox({101, "Hide Shell"}), AddCheckBox({102, "Pause Between Shell Commands"})}));
    AddButtons(Layout);
}

bool RunShellConfigDialog(QWidget* parent, TUserInterface& ui, bool& hideShell,
                          bool& pauseBetweenCommands) {
    // The group holds pointers to the caller's flags, so OK writes straight into them and Cancel
    // leaves them as they were.
    TOptionGroup group{TDialogId::ShellConfig, {&hideShell, &pauseBetweenCommands}};
    return TShellConfigDialog(parent, ui, group).Execute();
}

} // namespace kestra
