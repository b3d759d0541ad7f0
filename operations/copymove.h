#pragma once

// Copy and Move: the selected lines of the source pane copied or moved into
// the target pane's folder, by the copy routine and the tree routines,
// without a shell session. Each asks once for the whole selection, once per
// file it would overwrite, and ends at once when a file does not fit.

#include "operations/operation.h"

namespace kestra {

TOperationResult CopySelection(const TOperationContext& context);
TOperationResult MoveSelection(const TOperationContext& context);

} // namespace kestra
