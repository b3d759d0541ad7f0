#pragma once

// Create Directory: a new folder in the source pane's folder.

#include "operations/operation.h"

namespace kestra {

// Asks for a name and makes that folder, where the pane's caret then goes.
// No name is taken as Cancel. A name that is taken, holds "/" or cannot be
// made is reported with the system's reason; the pane is read again
// whatever happened, as the folder may have changed meanwhile.
TOperationResult CreateDirectory(const TOperationContext& context);

} // namespace kestra
