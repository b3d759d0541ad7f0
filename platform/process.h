#pragma once

// Starting programs. Always an argument vector, never a shell line.

#include <string>
#include <vector>

namespace kestra {

// Starts argv[0] (looked up on PATH) detached from Kestra: Kestra neither
// waits for it nor gets its exit status. workFolder empty means Kestra's
// current directory. False when the program could not be started, with
// errorText saying why.
bool StartDetached(const std::vector<std::string>& argv, const std::string& workFolder = {},
                   std::string* errorText = nullptr);

} // namespace kestra
