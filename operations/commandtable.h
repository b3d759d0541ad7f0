#pragma once

// Every command of the menus and the drop icons: its operation, when it has
// one, and the rule that decides whether it can be chosen. The main window
// routes command ids through this table and grays its menu items by it.

#include "operations/operation.h"

#include <span>
#include <vector>

namespace kestra {

enum TEnableRule : unsigned {
    AlwaysEnabled = 0,
    NoSession = 1u << 1,      // it would write the command file: never while a session runs
    NeedsSelection = 1u << 2, // it works on the selected lines of the active pane
    FolderOnly = 1u << 3,     // it works on a folder: never while the active pane shows an archive
    NeedsOneLine = 1u << 4,   // it works on exactly one selected line
    // One archiver's own command: offered only when the selected line's file
    // type has it in its menu.
    OfferedByType = 1u << 5,
    // It works on archives: offered while the last single line selected in a
    // folder named one.
    FollowsArchiveLine = 1u << 6,
};

struct TCommandEntry {
    int Id;
    TOperation Operation; // none for the commands of the window itself
    unsigned Rules;
    // The panes (TRefresh) whose listings the operation may change; the same
    // for every command of one operation.
    unsigned Refreshes = RefreshNone;
};

// What the rules look at, as it stands when a command is chosen.
struct TCommandState {
    bool SessionRunning = false;
    bool HasSelection = false;
    bool InArchive = false; // the active pane shows an archive
    bool OneLine = false;   // exactly one line is selected
    // Whether the caret line named an archive the last time exactly one line
    // of a folder was selected; true until then. The commands that follow it
    // keep their state while any other selection stands.
    bool ArchiveLine = true;
    // The commands of the menu of the caret line's file type, while exactly
    // one line of a folder is selected; else none.
    std::vector<int> TypeCommands = {};
};

std::span<const TCommandEntry> CommandTable();

// The entry of commandId; none for an archiver's option, which goes to the
// current archiver.
const TCommandEntry* FindCommand(int commandId);

bool IsEnabled(const TCommandEntry& entry, const TCommandState& state);

// The panes to read again once operation has ended with result: those its
// commands declare, whatever the outcome, unless it was cancelled before it
// changed anything. A failure may still have changed files (a copy stopped
// by a full disk, an archiver that failed half way), and a cancel part way
// through a run ends as done.
unsigned PanesToRead(TOperation operation, const TOperationResult& result);

} // namespace kestra
