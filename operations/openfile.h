#pragma once

// Opens the file at the source pane's caret: the desktop's application for
// its type, else the file itself when it is a program, else the editor. The
// program starts in the pane's folder and is not waited for.

#include "operations/operation.h"

namespace kestra {

TOperationResult OpenFile(const TOperationContext& context);

} // namespace kestra
