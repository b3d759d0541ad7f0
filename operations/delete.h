#pragma once

// Delete: the selected files and folders of a folder pane, after the user
// has agreed, to the desktop's trash or for good; or the selected members
// of an open archive, by the archiver, without a question.

#include "operations/operation.h"

namespace kestra {

TOperationResult Delete(const TOperationContext& context);

} // namespace kestra
