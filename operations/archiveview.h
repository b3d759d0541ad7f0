#pragma once

// Archive View: the listing of each selected archive of a folder, or the
// selected members of an open archive shown on the screen, in one session
// that runs in the source pane's folder.

#include "operations/operation.h"

namespace kestra {

TOperationResult ArchiveView(const TOperationContext& context);

} // namespace kestra
