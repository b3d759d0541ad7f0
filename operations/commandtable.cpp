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

constexpr TCommandEntry OperationCommands[] = {
    {CM_DROP_DELETE, Delete, SelectionOperation},
    {CM_DROP_ARCHIVE_VIEW, ArchiveView, NoSession},
    {CM_DROP_SCAN, Scan, SelectionOperation},
    {CM_DROP_CONVERT, Convert, NoSession},
    {CM_DROP_COMPRESS, Compress, NoSession},
    {CM_DROP_UNCOMPRESS, Uncompress, NoSession},
    {CM_CREATE_DIRECTORY, CreateDirectory, FolderOnly},
    {CM_SHELL_CONFIGURATION, nullptr, AlwaysEnabled},
    {CM_EXIT, nullptr, AlwaysEnabled},
    {CM_DELETE, Delete, SelectionOperation},
    {CM_COPY, CopySelection, SelectionOperation},
    {CM_DELETE_DIRECTORY, Delete, SelectionOperation | FolderOnly},
    {CM_PATH_SETUP, nullptr, AlwaysEnabled},
    {CM_SAVE_OPTIONS, nullptr, AlwaysEnabled},
    {CM_COMPRESS, Compress, SelectionOperation},
    {CM_UNCOMPRESS, Uncompress, SelectionOperation},
    {CM_SCAN, Scan, SelectionOperation | FolderOnly},
    {CM_CONVERT, Convert, NoSession | FollowsArchiveLine},
    {CM_ARCHIVE_VIEW, ArchiveView, NoSession | FollowsArchiveLine},
    {CM_REFRESH, nullptr, AlwaysEnabled},
    {CM_SELECT_ALL, nullptr, AlwaysEnabled},
    {CM_SET_STARTUP_DIRECTORY, nullptr, FolderOnly},
    {CM_SELECT_WILDCARDS, nullptr, AlwaysEnabled},
    {CM_HELP_INDEX, nullptr, AlwaysEnabled},
    {CM_HELP_USING, nullptr, AlwaysEnabled},
    {CM_ABOUT, nullptr, AlwaysEnabled},
    {CM_RENAME, Rename, FileOperation},
    {CM_UUENCODE, UuEncode, FileOperation},
    {CM_UUDECODE, UuDecode, FileOperation},
    {CM_MOVE, MoveSelection, SelectionOperation | FolderOnly},
    {CM_SELF_EXTRACTING, SelfExtract, SpecialOperation},
    {CM_TEST, TestArchive, SpecialOperation},
    {CM_FIX, FixArchive, SpecialOperation},
    {CM_COMMENT, CommentArchive, SpecialOperation},
    {CM_DUPLICATE, Duplicate, FileOperation},
};

// The Archiver menu's items, one for each kind, then every other command.
std::vector<TCommandEntry> AllCommands() {
    std::vector<TCommandEntry> commands;
    for (const TArchiverKind& kind : ArchiverKinds()) {
        commands.push_back({ArchiverCommandId(kind.Id), nullptr, AlwaysEnabled});
    }
    commands.insert(commands.end(), std::begin(OperationCommands), std::end(OperationCommands));
    return commands;
}

} // namespace

std::span<const TCommandEntry> CommandTable() {
    static const std::vector<TCommandEntry> commands = AllCommands();
    return commands;
}

const TCommandEntry* FindCommand(int commandId) {
    const std::span<const TCommandEntry> commands = CommandTable();
    const auto found = std::ranges::find(commands, commandId, &TCommandEntry::Id);
    return found == commands.end() ? nullptr : &*found;
}

bool IsEnabled(const TCommandEntry& entry, const TCommandState& state) {
    const auto has = [&entry](TEnableRule rule) { return (entry.Rules & rule) != 0; };
    const auto offeredByType = [&] {
        return std::find(state.TypeCommands.begin(), state.TypeCommands.end(), entry.Id) !=
               state.TypeCommands.end();
    };
    return !(has(NoSession) && state.SessionRunning) &&
           !(has(NeedsSelection) && !state.HasSelection) && !(has(FolderOnly) && state.InArchive) &&
           !(has(NeedsOneLine) && !state.OneLine) && !(has(OfferedByType) && !offeredByType()) &&
           !(has(FollowsArchiveLine) && !state.ArchiveLine);
}

} // namespace kestra
