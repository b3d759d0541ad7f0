/*
 * Joins one entry for each archiver kind, made at run time, to a fixed table of the other
 * commands. FindCommand goes from an id to its entry, and IsEnabled tests that entry's rule bits
 * against the state of the panes. PanesToRead goes the other way, from the operation that ran to
 * the panes it may have changed, and searches the fixed table alone.
 */
#include "operations/commandtable.h"

#include "operations/archiveview.h"
#include "operations/commandids.h"
#include "operations/compress.h"
#include "operations/convert.h"
#include "operations/copymove.h"
#include "operations/createdirectory.h"
#include "operations/delete.h"
#include "operations/duplicate.h"
#include "operations/rename.h"
#include "operations/scan.h"
#include "operations/special.h"

#include <algorithm>

namespace kestra {

namespace {

// The single-item commands work on one line of a folder, an archive's own
// commands only on the archives that have them; the others on the whole
// selection.
constexpr unsigned FileOperation = NoSession | NeedsSelection | FolderOnly | NeedsOneLine;
constexpr unsigned SelectionOperation = NoSession | NeedsSelection;
constexpr unsigned SpecialOperation = FileOperation | OfferedByType;
constexpr unsigned Both = RefreshSource | RefreshTarget;

// Both searches stop at the first match, so an id may stand here once, and rows that share an
// operation must agree on their panes: the three Delete rows all say RefreshSource. A row without
// a fourth value gets RefreshNone. The drop rows for Compress and Uncompress leave out
// NeedsSelection; the operations themselves beep on an empty selection.
constexpr TCommandEntry OperationCommands[] = {
    {CM_DROP_DELETE, Delete, SelectionOperation, RefreshSource},
    {CM_DROP_ARCHIVE_VIEW, ArchiveView, NoSession},
    {CM_DROP_SCAN, Scan, SelectionOperation},
    {CM_DROP_CONVERT, Convert, NoSession, RefreshSource},
    {CM_DROP_COMPRESS, Compress, NoSession, Both},
    {CM_DROP_UNCOMPRESS, Uncompress, NoSession, Both},
    {CM_CREATE_DIRECTORY, CreateDirectory, FolderOnly, RefreshSource},
    {CM_SHELL_CONFIGURATION, nullptr, AlwaysEnabled},
    {CM_EXIT, nullptr, AlwaysEnabled},
    {CM_DELETE, Delete, SelectionOperation, RefreshSource},
    {CM_COPY, CopySelection, SelectionOperation, RefreshTarget},
    {CM_DELETE_DIRECTORY, Delete, SelectionOperation | FolderOnly, RefreshSource},
    {CM_PATH_SETUP, nullptr, AlwaysEnabled},
    {CM_SAVE_OPTIONS, nullptr, AlwaysEnabled},
    {CM_COMPRESS, Compress, SelectionOperation, Both},
    {CM_UNCOMPRESS, Uncompress, SelectionOperation, Both},
    {CM_SCAN, Scan, SelectionOperation | FolderOnly},
    {CM_CONVERT, Convert, NoSession | FollowsArchiveLine, RefreshSource},
    {CM_ARCHIVE_VIEW, ArchiveView, NoSession | FollowsArchiveLine},
    {CM_REFRESH, nullptr, AlwaysEnabled},
    {CM_SELECT_ALL, nullptr, AlwaysEnabled},
    {CM_SET_STARTUP_DIRECTORY, nullptr, FolderOnly},
    {CM_SELECT_WILDCARDS, nullptr, AlwaysEnabled},
    {CM_HELP_INDEX, nullptr, AlwaysEnabled},
    {CM_HELP_USING, nullptr, AlwaysEnabled},
    {CM_ABOUT, nullptr, AlwaysEnabled},
    {CM_RENAME, Rename, FileOperation, RefreshSource},
    {CM_UUENCODE, UuEncode, FileOperation, RefreshSource},
    {CM_UUDECODE, UuDecode, FileOperation, RefreshSource},
    {CM_MOVE, MoveSelection, SelectionOperation | FolderOnly, Both},
    {CM_SELF_EXTRACTING, SelfExtract, SpecialOperation, RefreshSource},
    {CM_TEST, TestArchive, SpecialOperation},
    {CM_FIX, FixArchive, SpecialOperation, RefreshSource},
    {CM_COMMENT, CommentArchive, SpecialOperation, RefreshSource},
    {CM_DUPLICATE, Duplicate, FileOperation, RefreshSource},
};

// The Archiver menu's items, one for each kind, then every other command.
std::vector<TCommandEntry> AllCommands() {
    std::vector<TCommandEntry> commands;
    for (const TArchiverKind& kind : ArchiverKinds()) {
        // No operation is set, so a caller must check for null before it calls one.
        commands.push_back({ArchiverCommandId(kind.Id), nullptr, AlwaysEnabled});
    }
    commands.insert(commands.end(), std::begin(OperationCommands), std::end(OperationCommands));
    return commands;
}

} // namespace

std::span<const TCommandEntry> CommandTable() {
    // Built on the first call and never changed afterwards, so spans and the pointers from
    // FindCommand stay valid until the program ends.
    static const std::vector<TCommandEntry> commands = AllCommands();
    return commands;
}

const TCommandEntry* FindCommand(int commandId) {
    const std::span<const TCommandEntry> commands = CommandTable();
    const auto found = std::ranges::find(commands, commandId, &TCommandEntry::Id);
    return found == commands.end() ? nullptr : &*found;
}

unsigned PanesToRead(TOperation operation, const TOperationResult& result) {
    // A null operation matches the first row without one, CM_SHELL_CONFIGURATION, and so yields
    // RefreshNone.
    const auto found = std::ranges::find(OperationCommands, operation, &TCommandEntry::Operation);
    if (found == std::end(OperationCommands) || result.Code == TOutcome::Cancelled) {
        return RefreshNone;
    }
    return found->Refreshes;
}

bool IsEnabled(const TCommandEntry& entry, const TCommandState& state) {
    const auto has = [&entry](TEnableRule rule) { return (entry.Rules & rule) != 0; };
    const auto offeredByType = [&] {
        return std::find(state.TypeCommands.begin(), state.TypeCommands.end(), entry.Id) !=
               state.TypeCommands.end();
    };
    // Each clause can only veto, and only when the entry has that rule, so AlwaysEnabled (0)
    // passes them all. CM_COPY has NoSession and NeedsSelection (2 | 4 = 6): with lines selected
    // and no session running it is enabled even inside an archive, while CM_MOVE, which adds
    // FolderOnly (6 | 8 = 14), is not. The type's command list is searched only for entries with
    // OfferedByType.
    return !(has(NoSession) && state.SessionRunning) &&
           !(has(NeedsSelection) && !state.HasSelection) && !(has(FolderOnly) && state.InArchive) &&
           !(has(NeedsOneLine) && !state.OneLine) && !(has(OfferedByType) && !offeredByType()) &&
           !(has(FollowsArchiveLine) && !state.ArchiveLine);
}

} // namespace kestra
