#pragma once

// Scan: the selected archives of a folder pane extracted into a fresh
// scratch folder under the work folder, and the virus scanner run over
// everything that came out, in one session.

#include "operations/operation.h"

namespace kestra {

TOperationResult Scan(const TOperationContext& context);

} // namespace kestra
