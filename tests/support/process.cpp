/*
 * Runs child programs in two ways. RunProgram hands argv to RunAndWait and folds the outcome into
 * one status, while StartProgram leaves a program running until StopProgram ends it. A pid from
 * StartProgram has to go back to StopProgram, or the child is not reaped here. WaitUntil is the
 * polling loop under the reaping and serves tests directly too.
 */
#include "process.h"

#include "platform/process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace kestra::test {

namespace {

using TClock = std::chrono::steady_clock;

// The pointers borrow from argv, so the result is good only while argv lives unchanged. The
// closing null marks the end of the list for the spawn call.
std::vector<char*> ArgumentVector(const std::vector<std::string>& argv) {
    std::vector<char*> result;
    for (const std::string& word : argv) {
        result.push_back(const_cast<char*>(word.c_str()));
    }
    result.push_back(nullptr);
    return result;
}

// A program left running in the background, its output thrown away. It
// stays in the test's session: openbox started in a session of its own was
// seen never to take up its display while other tests started theirs.
pid_t Spawn(const std::vector<std::string>& argv) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const std::vector<char*> words = ArgumentVector(argv);
    // posix_spawnp returns the error number itself, so anything but 0 is a failure.
    if (posix_spawnp(&pid, words[0], &actions, nullptr, words.data(), environ) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

std::chrono::milliseconds Left(TClock::time_point deadline) {
    // A deadline already past gives 0, not a negative wait.
    return std::max(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()),
                    0ms);
}

// The exit status once pid has ended by the deadline; otherwise it is
// killed and -1 returned.
int Reap(pid_t pid, TClock::time_point deadline) {
    int status = 0;
    const bool ended =
        WaitUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, Left(deadline));
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TProgramRun RunProgram(const std::vector<std::string>& argv, const std::string& folder,
                       std::chrono::milliseconds timeout) {
    const TRunOutcome run = RunAndWait(argv, {.Input = "",
                                              .CaptureOutput = true,
                                              .Folder = folder,
                                              .NewSession = true,
                                              .ErrorsToOutput = true,
                                              .TimeLimit = timeout});
    // A program ended by a signal or by the time limit has no exit status to give, so it becomes
    // -1; the output collected until then is still returned.
    const bool exited = run.Started && !run.TimedOut && run.Signal == 0;
    return {exited ? run.ExitStatus : -1, run.Output};
}

pid_t StartProgram(const std::vector<std::string>& argv) {
    return Spawn(argv);
}

void StopProgram(pid_t pid) {
    // StartProgram gives -1 on failure, and kill would take -1 as every process it may signal and
    // 0 as its own process group.
    if (pid <= 0) {
        return;
    }
    ::kill(pid, SIGTERM);
    Reap(pid, TClock::now() + 3s);
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = TClock::now() + timeout;
    while (!condition()) {
        // Checked after the condition, which is therefore tried at least once even with a zero
        // timeout. With 120 ms the tries fall at about 0, 50, 100 and 150 ms, so false can come
        // one sleep late.
        if (TClock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

} // namespace kestra::test
