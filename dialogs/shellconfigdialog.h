#pragma once

// Shell Configuration: whether the terminal of an operation starts
// minimised, and whether the runner pauses after each command. The flags
// take effect with the next operation; "&Save Options" stores them.

#include "dialogs/optiondialog.h"

namespace kestra {

class TShellConfigDialog : public TOptionDialog {
    Q_OBJECT
public:
    // group: HideShell, then PauseBetweenCommands.
    TShellConfigDialog(QWidget* parent, TUserInterface& ui, TOptionGroup& group);
};

// Runs the dialog over parent on the two flags; true when it ended with OK.
bool RunShellConfigDialog(QWidget* parent, TUserInterface& ui, bool& hideShell,
                          bool& pauseBetweenCommands);

} // namespace kestra
