#pragma once

// The real session runner, counting the sessions it was asked for.

#include "operations/shellsessionrunner.h"

namespace kestra::test {

class TCountingRunner : public TShellSessionRunner {
public:
    TSessionResult Run(const TSessionOptions& options) override {
        ++Runs;
        return TShellSessionRunner::Run(options);
    }
    int Runs = 0;
};

} // namespace kestra::test
