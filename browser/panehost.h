#pragma once

// What a pane needs of the main window that holds it: which pane is active,
// the archiver table, the user interface, and the options that decide how
// programs and the shell session are started.

#include "drivers/archivertable.h"
#include "drivers/userinterface.h"
#include "shell/commandfile.h"
#include "shell/session.h"

#include <string>

namespace kestra {

class TBrowserPane;

class TPaneHost {
public:
    virtual ~TPaneHost() = default;

    virtual TBrowserPane* ActivePane() const = 0;
    virtual TBrowserPane* OtherPane() const = 0;
    virtual void SetActivePane(TBrowserPane* pane) = 0;

    virtual TArchiverTable& Archivers() = 0;
    virtual TUserInterface& UserInterface() = 0;

    virtual TShellOptions ShellOptions() const = 0;
    virtual TSessionOptions SessionOptions() const = 0;
    virtual std::string EditorName() const = 0;
};

} // namespace kestra
