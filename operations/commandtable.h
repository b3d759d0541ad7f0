#pragma once

// Every command of the menus and the drop icons: its operation, when it has
// one, and the rule that decides whether it can be chosen. The main window
// routes command ids through this table and grays its menu items by it.

#include "operations/operation.h"

#include <span>

namespace kestra {

enum TEnableRule : unsigned {
    AlwaysEnabled = 0,
    NoSession = 1u << 1,      // it would write the command file: never while a session runs
    NeedsSelection = 1u << 2, // it works on the selected lines of the active pane
    FolderOnly = 1u << 3,     // it works on a folder: never while the active pane shows an archive
    NeedsOneLine = 1u << 4,   // it works on exactly one selected line
};

struct TCommandEntry {
    int Id;
    TOperation Operation; // none for the commands of the window itself
    unsigned Rules;
};

// What the rules look at, as it stands when a command is chosen.
struct TCommandState {
    bool SessionRunning = false;
    bool HasSelection = false;
    bool InArchive = false; // the active pane shows an archive
    bool OneLine = false;   // exactly one line is selected
};

std::span<const TCommandEntry> CommandTable();

// The entry of commandId; none for an archiver's option, which goes to the
// current archiver.
const TCommandEntry* FindCommand(int commandId);

bool IsEnabled(const TCommandEntry& entry, const TCommandState& state);

} // namespace kestra
