#include "platform/process.h"

#include "platform/files.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kestra {

namespace {

// What a child sends back through the report pipe when the program could
// not be started. Nothing arrives when exec succeeded: the pipe is
// close-on-exec, so a successful exec just closes it.
enum class TStep : int { Fork, ChangeFolder, Exec };

struct TStartFailure {
    TStep Step;
    int Error;
};

// Between fork and exec only async-signal-safe calls: Kestra has threads
// of its toolkit, and another thread may have held a lock at the fork.
void Report(int reportFd, TStep step) {
    const TStartFailure failure{step, errno};
    [[maybe_unused]] const ssize_t written = write(reportFd, &failure, sizeof failure);
}

[[noreturn]] void RunProgram(char* const argv[], const char* workFolder, int reportFd) {
    // The program starts with no blocked signals and SIGPIPE at its default,
    // whatever Kestra chose for itself.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGPIPE, SIG_DFL);
    if (workFolder != nullptr && chdir(workFolder) != 0) {
        Report(reportFd, TStep::ChangeFolder);
        _exit(127);
    }
    execvp(argv[0], argv);
    Report(reportFd, TStep::Exec);
    _exit(127);
}

// The first child leaves Kestra's session and forks the program, then
// exits at once: the program is adopted by init and never becomes
// Kestra's zombie, and closing Kestra's terminal does not hang it up.
[[noreturn]] void RunFirstChild(char* const argv[], const char* workFolder, int reportFd) {
    setsid();
    const pid_t program = fork();
    if (program == 0) {
        RunProgram(argv, workFolder, reportFd);
    }
    if (program < 0) {
        Report(reportFd, TStep::Fork);
    }
    _exit(0);
}

bool Fail(std::string* errorText, std::string text) {
    if (errorText != nullptr) {
        *errorText = std::move(text);
    }
    return false;
}

std::string FailureText(const TStartFailure& failure, const std::string& workFolder) {
    const std::string reason = std::strerror(failure.Error);
    return failure.Step == TStep::ChangeFolder ? DisplayName(workFolder) + ": " + reason : reason;
}

} // namespace

bool StartDetached(const std::vector<std::string>& argv, const std::string& workFolder,
                   std::string* errorText) {
    if (argv.empty() || argv[0].empty()) {
        return Fail(errorText, std::strerror(ENOENT));
    }
    std::vector<char*> arguments;
    for (const std::string& argument : argv) {
        arguments.push_back(const_cast<char*>(argument.c_str()));
    }
    arguments.push_back(nullptr);
    const char* folder = workFolder.empty() ? nullptr : workFolder.c_str();

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        return Fail(errorText, std::strerror(errno));
    }
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        RunFirstChild(arguments.data(), folder, report[1]);
    }
    const int forkError = errno;
    close(report[1]);
    if (child < 0) {
        close(report[0]);
        return Fail(errorText, std::strerror(forkError));
    }
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    TStartFailure failure{};
    ssize_t got = 0;
    do {
        got = read(report[0], &failure, sizeof failure);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    if (got != static_cast<ssize_t>(sizeof failure)) {
        return true;
    }
    return Fail(errorText, FailureText(failure, workFolder));
}

} // namespace kestra
