/*
 * Reuses the ordinary member extraction by making a scratch folder its target.
 */
#include "operations/dragout.h"

#include "operations/compress.h"

namespace kestra {

std::optional<TScratchFolder> ExtractForDrag(TOperationContext context) {
    std::optional<TScratchFolder> scratch = TScratchFolder::Make(context, "Drag", "kestradrag");
    if (!scratch) {
        return std::nullopt;
    }
    // Resets every target field, so nothing of the real target pane steers the extraction.
    context.Target = {};
    context.Target.Path = scratch->Path();
    if (ExtractMembers(context).Code != TOutcome::Done) {
        return std::nullopt;
    }
    return scratch;
}

} // namespace kestra
