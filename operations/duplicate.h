#pragma once

// Duplicate: a copy of the caret line's file or folder under the name the
// user types, by the copy routine or the tree copy, without a shell
// session. A duplicate is never made onto its own source or inside the
// folder it copies: the user is told instead.

#include "operations/operation.h"

namespace kestra {

TOperationResult Duplicate(const TOperationContext& context);

} // namespace kestra
