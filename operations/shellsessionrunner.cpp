/*
 * Forwards both session calls unchanged to the shell functions and keeps no state.
 */
#include "operations/shellsessionrunner.h"

namespace kestra {

bool TShellSessionRunner::IsRunning() const {
    return IsShellRunning();
}

TSessionResult TShellSessionRunner::Run(const TSessionOptions& options) {
    return RunShell(options);
}

} // namespace kestra
