#include "browser/commandstate.h"

#include "browser/panemenus.h"
#include "operations/commandids.h"

namespace kestra {

// The caret line's name decides, not the selected line's: the two differ
// when the caret was moved away from the one selected line.
TCommandState StateOf(const TPaneFacts& pane, bool sessionRunning, bool archiveLine) {
    TCommandState state{sessionRunning, pane.SelectedLines > 0, pane.ArchiveId != TArchiverId::None,
                        pane.SelectedLines == 1, archiveLine};
    if (state.InArchive || !state.OneLine) {
        return state;
    }
    const TArchiverKind* kind = pane.CaretName ? KindByName(*pane.CaretName) : nullptr;
    state.ArchiveLine = kind != nullptr;
    for (const TPaneMenuItem& item : FileTypeMenu(kind != nullptr ? kind->Id : TArchiverId::None)) {
        state.TypeCommands.push_back(item.CommandId);
    }
    return state;
}

int DropCommandFor(TArchiverId source, TArchiverId target) {
    return target != TArchiverId::None   ? CM_DROP_COMPRESS
           : source != TArchiverId::None ? CM_DROP_UNCOMPRESS
                                         : CM_COPY;
}

int RoutedCommand(int commandId, TArchiverId source, TArchiverId target) {
    if (commandId == CM_COPY && source != TArchiverId::None) {
        return DropCommandFor(source, target);
    }
    return commandId;
}

} // namespace kestra
