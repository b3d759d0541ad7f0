#pragma once

// The real session runner, counting the sessions it was asked for and
// noting the folder each was to run in.

#include "operations/shellsessionrunner.h"

#include <string>
#include <vector>

namespace kestra::test {

class TCountingRunner : public TShellSessionRunner {
public:
    TSessionResult Run(const TSessionOptions& options) override {
        ++Runs;
        Folders.push_back(options.Folder);
        return TShellSessionRunner::Run(options);
    }
    int Runs = 0;
    std::vector<std::string> Folders;
};

} // namespace kestra::test
