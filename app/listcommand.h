#pragma once

// kestra --list ARCHIVE: the members of an archive as a pane lists them, one
// per line as the name, a tab and the uncompressed size, without a window.

#include <string>

namespace kestra {

// Prints the listing to standard output and returns 0, or prints "Error in
// archive File" to standard error and returns 1.
int ListArchive(const std::string& archive);

} // namespace kestra
