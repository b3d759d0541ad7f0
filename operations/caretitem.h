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

// The caret line of the source pane when it shows a folder; else a beep,
// and none.
const TListLine* CaretItemOrBeep(const TOperationContext& context);

// A typed name means a path in folder unless it is a full path itself.
std::string TypedPath(const std::string& folder, const std::string& typed);

} // namespace kestra
