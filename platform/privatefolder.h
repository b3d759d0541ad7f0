#pragma once

// The running Kestra's private folder for its command file and include
// lists: made once under $XDG_RUNTIME_DIR (else /tmp) with mode 0700 when
// first asked for, and removed with its files when the program ends.

#include <string>

namespace kestra {

// The folder's path; empty when it could not be made.
const std::string& PrivateFolder();

// Removes the folder and its files now (also done at exit).
void RemovePrivateFolder();

} // namespace kestra
