#pragma once

// What the single-item commands act on: the line at the caret of a pane
// that shows a folder, by its exact name, and the names the user types for
// it.

#include "operations/operation.h"

#include <cstddef>
#include <string>

namespace kestra {

// Typed names are kept to the width the input dialogs have always had.
inline constexpr std::size_t TypedNameLength = 127;

// The caret line of a folder pane; none, after a beep, when the pane shows
// an archive or has no caret line.
const TListLine* CaretItem(const TOperationContext& context);

// A typed name means a path in folder unless it is a full path itself.
std::string TypedPath(const std::string& folder, const std::string& typed);

} // namespace kestra
