#pragma once

// What the command rules look at, worked out from what a pane shows; and
// where the lines of a pane go when they are dropped or copied. Pure
// functions, so that the routing of the window can be tested without one.

#include "drivers/archiverkinds.h"
#include "operations/commandtable.h"

#include <optional>
#include <string>

namespace kestra {

// What the rules need of the active pane.
struct TPaneFacts {
    int SelectedLines = 0;
    TArchiverId ArchiveId = TArchiverId::None;
    // The name of the line at the caret; none when there is no caret.
    std::optional<std::string> CaretName = {};
};

// The state of the rules for pane. archiveLine is what the commands that
// follow the archive line held until now: they change only while exactly
// one line of a folder is selected.
TCommandState StateOf(const TPaneFacts& pane, bool sessionRunning, bool archiveLine);

// The command that lines dropped from a pane showing source run on a pane
// showing target: packed into target's archive, else extracted out of
// source's archive, else copied.
int DropCommandFor(TArchiverId source, TArchiverId target);

// The command that commandId runs as when chosen in a pane showing source,
// the other pane showing target: Copy out of an archive extracts, or packs
// into the other pane's archive, as a drop on the other pane does.
int RoutedCommand(int commandId, TArchiverId source, TArchiverId target);

} // namespace kestra
