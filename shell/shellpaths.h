#pragma once

// Path helpers of the operations.

#include <string>
#include <vector>

namespace kestra {

// dir and name with a '/' between them, unless dir is the root.
std::string JoinPath(const std::string& dir, const std::string& name);

// The entries of a pane's drive list: one per place, showing its folder.
std::vector<std::string> FillDriveList();

} // namespace kestra
