#include "process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace kestra::test {

namespace {

using TClock = std::chrono::steady_clock;

std::vector<char*> ArgumentVector(const std::vector<std::string>& argv) {
    std::vector<char*> result;
    for (const std::string& word : argv) {
        result.push_back(const_cast<char*>(word.c_str()));
    }
    result.push_back(nullptr);
    return result;
}

// outputFd < 0 throws the output away. The child leads a session of its
// own: it has no controlling terminal, and a timeout kills its whole group.
pid_t Spawn(const std::vector<std::string>& argv, const std::string& folder, int outputFd) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (outputFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, outputFd, STDERR_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    if (!folder.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = -1;
    const std::vector<char*> words = ArgumentVector(argv);
    if (posix_spawnp(&pid, words[0], &actions, &attributes, words.data(), environ) != 0) {
        pid = -1;
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

std::chrono::milliseconds Left(TClock::time_point deadline) {
    return std::max(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()),
                    0ms);
}

// Appends what fd gives until it is closed; false when the deadline came
// first.
bool Collect(int fd, std::string& output, TClock::time_point deadline) {
    for (;;) {
        pollfd readable{fd, POLLIN, 0};
        const int ready = ::poll(&readable, 1, static_cast<int>(Left(deadline).count()));
        if (ready == 0) {
            return false;
        }
        char buffer[4096];
        const ssize_t got = ready < 0 ? -1 : ::read(fd, buffer, sizeof buffer);
        if (got == 0 || (got < 0 && errno != EINTR)) {
            return true;
        }
        if (got > 0) {
            output.append(buffer, static_cast<std::size_t>(got));
        }
    }
}

// The exit status once pid has ended by the deadline; otherwise it and its
// group, when it leads one, are killed and -1 returned.
int Reap(pid_t pid, TClock::time_point deadline) {
    int status = 0;
    const bool ended =
        WaitUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, Left(deadline));
    if (!ended) {
        ::kill(-pid, SIGKILL);
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TProgramRun RunProgram(const std::vector<std::string>& argv, const std::string& folder,
                       std::chrono::milliseconds timeout) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        return {};
    }
    const pid_t pid = Spawn(argv, folder, pipeFds[1]);
    ::close(pipeFds[1]);
    TProgramRun run;
    if (pid > 0) {
        const auto deadline = TClock::now() + timeout;
        Collect(pipeFds[0], run.Output, deadline);
        run.Status = Reap(pid, deadline);
    }
    ::close(pipeFds[0]);
    return run;
}

pid_t StartProgram(const std::vector<std::string>& argv) {
    return Spawn(argv, {}, -1);
}

void StopProgram(pid_t pid) {
    if (pid <= 0) {
        return;
    }
    ::kill(pid, SIGTERM);
    Reap(pid, TClock::now() + 3s);
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = TClock::now() + timeout;
    while (!condition()) {
        if (TClock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

} // namespace kestra::test
