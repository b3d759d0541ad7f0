#pragma once

// Create Directory: a new folder in the source pane's folder.

#include "operations/operation.h"

namespace kestra {

// Asks for a name and makes that folder. A name that is taken, holds "/" or
// cannot be made is reported with the system's reason; the pane is read
// again whatever happened, as the folder may have changed meanwhile.
TOperationResult CreateDirectory(const TOperationContext& context);

} // namespace kestra
