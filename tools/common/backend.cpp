#include "tools/common/backend.h"

#include "platform/files.h"

namespace kestra {

namespace {

// The status a shell gives a program that it found but could not start.
constexpr int CannotExecute = 126;

// A signal counts as a shell counts it, so that the front-end's own exit
// status tells how its backend ended.
int StatusOf(const TRunOutcome& outcome) {
    return outcome.Signal != 0 ? 128 + outcome.Signal : outcome.ExitStatus;
}

} // namespace

std::optional<std::string> LocateBackend(const TTool& tool, const TBackend& backend) {
    std::optional<std::string> path = FindProgram(std::string(backend.Program));
    if (!path) {
        tool.Say(std::string(backend.Program) + " is not installed; install the Debian package \"" +
                 std::string(backend.Package) + "\".");
    }
    return path;
}

TRunResult RunBackend(const TTool& tool, const TBackend& backend,
                      const std::vector<std::string>& arguments, const TRunOptions& options) {
    TRunResult result;
    const std::optional<std::string> path = LocateBackend(tool, backend);
    if (!path) {
        return result;
    }
    std::vector<std::string> argv{std::string(backend.Program)};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    TRunOutcome outcome = RunAndWait(argv, options);
    if (!outcome.Started) {
        tool.Say("cannot start " + *path + ": " + outcome.ErrorText);
        result.Status = CannotExecute;
        return result;
    }
    return {true, StatusOf(outcome), std::move(outcome.Output), std::move(outcome.Errors)};
}

} // namespace kestra
