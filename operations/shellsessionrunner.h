#pragma once

// The session runner of the program: vantor in a terminal window.

#include "operations/operation.h"

namespace kestra {

class TShellSessionRunner : public TSessionRunner {
public:
    bool IsRunning() const override;
    TSessionResult Run(const TSessionOptions& options) override;
};

} // namespace kestra
