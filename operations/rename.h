#pragma once

// Rename: the caret line's file or folder takes the name the user types,
// in its own folder or, given a path, in another folder of the same file
// system. A rename never replaces what already has the typed name.

#include "operations/operation.h"

namespace kestra {

TOperationResult Rename(const TOperationContext& context);

} // namespace kestra
