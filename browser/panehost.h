#pragma once

// What a pane needs of the main window that holds it: which pane is active,
// the archiver table, the user interface, the folder last used on each
// place, and the running of the operations that its double-clicks start and
// the commands of its menus.

#include "drivers/archivertable.h"
#include "drivers/userinterface.h"
#include "operations/operation.h"
#include "platform/places.h"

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
    // The drive list's places, shared by both panes.
    virtual TPlaceMemory& PlaceMemory() = 0;

    // Runs a menu command by its id, as the menu bar does; whether the menu
    // bar would offer it now.
    virtual void Command(int commandId) = 0;
    virtual bool IsCommandEnabled(int commandId) const = 0;

    // Runs operation with source as its source pane and the other pane as
    // its target.
    virtual TOperationResult RunPaneOperation(TOperation operation, const TBrowserPane& source) = 0;
};

} // namespace kestra
