#pragma once

// Path helpers of the operations.

#include "platform/files.h"

#include <string>
#include <vector>

namespace kestra {

// The entries of a pane's drive list: one per place, showing its folder.
std::vector<std::string> FillDriveList();

} // namespace kestra
