#pragma once

// Convert: each selected archive of a folder pane repacked by the archiver
// of the kind the user chooses, as a new archive beside it under the same
// name with that kind's extension. The archives pass one after the other
// through a fresh scratch folder under the work folder.

#include "operations/operation.h"

#include <string>
#include <string_view>

namespace kestra {

TOperationResult Convert(const TOperationContext& context);

// path with the extension of its file name (what follows the last dot)
// replaced by extension, or extension appended when the name has no dot.
std::string WithExtension(const std::string& path, std::string_view extension);

} // namespace kestra
