#pragma once

// Rename: the caret line's file or folder takes the name the user types,
// in its own folder or, given a path, in another folder of the same file
// system. A rename never replaces what already has the typed name. A
// refusal tells the system's reason on the line after "Rename Error"; the
// pane's caret goes to the item under its new name when it stays in its
// folder.

#include "operations/operation.h"

namespace kestra {

TOperationResult Rename(const TOperationContext& context);

} // namespace kestra
