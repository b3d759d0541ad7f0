#include "operations/commandtable.h"

#include "operations/archiveview.h"
#include "operations/commandids.h"
#include "operations/compress.h"
#include "operations/convert.h"
#include "operations/copymove.h"
#include "operations/delete.h"
#include "operations/duplicate.h"
#include "operations/rename.h"
#include "operations/scan.h"
#include "operations/special.h"

#include <algorithm>

namespace kestra {

namespace {

// An operation still to come is refused like one that runs a session; its
// rules are kept here so that building it only drops NotBuilt.
constexpr unsigned SelectionOperation = NoSession | NeedsSelection;
constexpr unsigned ArchiveOperation = NotBuilt | NoSession;

constexpr TCommandEntry Commands[] = {
    {1, nullptr, AlwaysEnabled}, // the archivers, in the Archiver menu
    {2, nullptr, AlwaysEnabled},
    {3, nullptr, AlwaysEnabled},
    {4, nullptr, AlwaysEnabled},
    {5, nullptr, AlwaysEnabled},
    {6, nullptr, AlwaysEnabled},
    {CM_DROP_DELETE, Delete, SelectionOperation},
    {CM_DROP_ARCHIVE_VIEW, ArchiveView, NoSession},
    {CM_DROP_SCAN, Scan, SelectionOperation},
    {CM_DROP_CONVERT, Convert, NoSession},
    {CM_DROP_COMPRESS, Compress, NoSession},
    {CM_DROP_UNCOMPRESS, Uncompress, NoSession},
    {CM_CREATE_DIRECTORY, nullptr, NotBuilt},
    {CM_SHELL_CONFIGURATION, nullptr, AlwaysEnabled},
    {CM_EXIT, nullptr, AlwaysEnabled},
    {CM_DELETE, Delete, SelectionOperation},
    {CM_COPY, CopySelection, SelectionOperation},
    {CM_DELETE_DIRECTORY, Delete, SelectionOperation},
    {CM_PATH_SETUP, nullptr, AlwaysEnabled},
    {CM_SAVE_OPTIONS, nullptr, AlwaysEnabled},
    {CM_COMPRESS, Compress, SelectionOperation},
    {CM_UNCOMPRESS, Uncompress, SelectionOperation},
    {CM_SCAN, Scan, SelectionOperation},
    {CM_CONVERT, Convert, NoSession},
    {CM_ARCHIVE_VIEW, ArchiveView, NoSession},
    {CM_REFRESH, nullptr, AlwaysEnabled},
    {CM_SELECT_ALL, nullptr, NotBuilt},
    {CM_SET_STARTUP_DIRECTORY, nullptr, NotBuilt},
    {CM_SELECT_WILDCARDS, nullptr, NotBuilt},
    {CM_HELP_INDEX, nullptr, AlwaysEnabled},
    {CM_HELP_USING, nullptr, AlwaysEnabled},
    {CM_ABOUT, nullptr, AlwaysEnabled},
    {CM_RENAME, Rename, SelectionOperation},
    {CM_UUENCODE, UuEncode, SelectionOperation},
    {CM_UUDECODE, UuDecode, SelectionOperation},
    {CM_MOVE, MoveSelection, SelectionOperation},
    {CM_SELF_EXTRACTING, SelfExtract, SelectionOperation},
    {CM_TEST, TestArchive, SelectionOperation},
    {CM_FIX, FixArchive, SelectionOperation},
    {CM_COMMENT, CommentArchive, SelectionOperation},
    {CM_DUPLICATE, Duplicate, SelectionOperation},
};

} // namespace

std::span<const TCommandEntry> CommandTable() {
    return Commands;
}

const TCommandEntry* FindCommand(int commandId) {
    const auto found =
        std::find_if(std::begin(Commands), std::end(Commands),
                     [commandId](const TCommandEntry& entry) { return entry.Id == commandId; });
    return found == std::end(Commands) ? nullptr : found;
}

bool IsEnabled(const TCommandEntry& entry, const TCommandState& state) {
    const auto has = [&entry](TEnableRule rule) { return (entry.Rules & rule) != 0; };
    return !has(NotBuilt) && !(has(NoSession) && state.SessionRunning) &&
           !(has(NeedsSelection) && !state.HasSelection);
}

} // namespace kestra
