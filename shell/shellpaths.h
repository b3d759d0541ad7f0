#pragma once

// Path helpers of the operations.

#include "platform/files.h"

#include <string>
#include <vector>

namespace kestra {

// Makes path the current directory and notes it as the folder last used on
// its place. A path that does not exist leaves the current directory as it
// was; false then.
bool ChangeDriveAndDir(const std::string& path);

// The entries of a pane's drive list: one per place, showing its folder.
std::vector<std::string> FillDriveList();

} // namespace kestra
