#pragma once

// Members dragged out of an archive onto another application: they are
// extracted into a scratch folder of their own, which the receiver reads
// after the drop, so it stays until its owner lets it go.

#include "operations/scratchfolder.h"

#include <optional>

namespace kestra {

// The members that context's source selects, extracted into a new scratch
// folder; none when none could be made or the extraction did not end well
// (the user has been told why).
std::optional<TScratchFolder> ExtractForDrag(TOperationContext context);

} // namespace kestra
