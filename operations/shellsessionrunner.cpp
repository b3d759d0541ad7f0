#include "operations/shellsessionrunner.h"

namespace kestra {

bool TShellSessionRunner::IsRunning() const {
    return IsShellRunning();
}

bool TShellSessionRunner::Run(const TSessionOptions& options) {
    return RunShell(options);
}

} // namespace kestra
