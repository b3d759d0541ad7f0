/*
 * Gives single-item commands a pointer into the source pane's own caret line, good only while that
 * line stays in place, and turns typed names into paths.
 */
#include "operations/caretitem.h"

#include "shell/shellpaths.h"

namespace kestra {

const TListLine* CaretItemOrBeep(const TOperationContext& context) {
    const TPaneState& pane = context.Source;
    if (pane.ArchiveId != TArchiverId::None || !pane.Caret) {
        context.Ui.Beep();
        return nullptr;
    }
    return &*pane.Caret;
}

std::string TypedPath(const std::string& folder, const std::string& typed) {
    return typed.starts_with('/') ? typed : JoinPath(folder, typed);
}

} // namespace kestra
