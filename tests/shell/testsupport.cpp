/*
 * Runs real child processes for the shell tests and gives them scoped surroundings and files to
 * work on. RunProgram and StartProgram both go through Spawn, which ties standard input and
 * standard error to /dev/null; they differ in where standard output goes. RunProgram reaps its own
 * child, whereas a pid from StartProgram stays with the caller until StopProgram ends and reaps
 * it. The scoped classes change state of the whole process, so nested ones must end in reverse
 * order to restore it.
 */
#include "testsupport.h"

#include "shell/session.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace kestra::test {

namespace {

// The pointers borrow from argv, which must outlive the result unchanged. The closing null is how
// the spawn call finds the end of the list.
std::vector<char*> ArgumentVector(const std::vector<std::string>& argv) {
    std::vector<char*> result;
    for (const std::string& word : argv) {
        result.push_back(const_cast<char*>(word.c_str()));
    }
    result.push_back(nullptr);
    return result;
}

pid_t Spawn(const std::vector<std::string>& argv, int outputFd) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (outputFd >= 0) {
        // The copy made by dup2 does not carry the close-on-exec flag, so the child keeps its
        // standard output while both original pipe ends close when the program starts.
        posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    std::vector<char*> words = ArgumentVector(argv);
    // The posix_spawn functions return an error number, not -1, so any result but 0 is a failure.
    if (posix_spawnp(&pid, words[0], &actions, nullptr, words.data(), environ) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits without a limit. A child ended by a signal has no exit code and gives -1.
int Reap(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TRunResult RunProgram(const std::vector<std::string>& argv, std::chrono::milliseconds timeout) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        return {};
    }
    const pid_t pid = Spawn(argv, pipeFds[1]);
    // This process must give up its own write end, or the read below would never see the end of
    // the output.
    close(pipeFds[1]);
    TRunResult result;
    if (pid < 0) {
        close(pipeFds[0]);
        return result;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool timedOut = false;
    for (;;) {
        // Worked out anew on each turn, so a child that keeps writing cannot stretch the limit.
        // The cast cuts off fractions: 0.4 ms left counts as 0 and ends the wait.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd readable{pipeFds[0], POLLIN, 0};
        const int ready = poll(&readable, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            timedOut = ready == 0;
            break;
        }
        char buffer[4096];
        const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        result.Output.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeFds[0]);
    // The kill has to come before Reap, which would otherwise wait for as long as the child runs.
    // Output read up to then is kept.
    if (timedOut) {
        kill(pid, SIGKILL);
    }
    const int exitCode = Reap(pid);
    result.ExitCode = timedOut ? -1 : exitCode;
    return result;
}

pid_t StartProgram(const std::vector<std::string>& argv) {
    return Spawn(argv, -1);
}

void StopProgram(pid_t pid) {
    // A failed StartProgram gives -1, and kill would take 0 or -1 as a whole group of processes
    // instead of one child.
    if (pid <= 0) {
        return;
    }
    kill(pid, SIGTERM);
    // The waitpid that sees the end also reaps the child, so Reap is left for the case where
    // SIGTERM did not help within 3 seconds.
    const bool ended = WaitUntil([pid] { return waitpid(pid, nullptr, WNOHANG) == pid; }, 3s);
    if (!ended) {
        kill(pid, SIGKILL);
        Reap(pid);
    }
}

// The condition is tested before the clock, so it runs at least once even with a timeout of 0, and
// once more after the last sleep.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

bool WriteFile(const std::string& path, const std::string& content) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << content;
    return static_cast<bool>(file.flush());
}

bool Exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

unsigned ModeOf(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) {
        return 0;
    }
    // The mask drops the file type and keeps the set-id and sticky bits: 0100644 becomes 0644.
    return info.st_mode & 07777;
}

TScopedEnvironment::TScopedEnvironment(std::string name, const std::optional<std::string>& value)
    : Name(std::move(name)) {
    // Copied at once, as the setenv below may invalidate the pointer from getenv. An unset
    // variable leaves Previous empty, which is not the same as one set to "".
    if (const char* previous = std::getenv(Name.c_str())) {
        Previous = previous;
    }
    if (value) {
        setenv(Name.c_str(), value->c_str(), 1);
    } else {
        unsetenv(Name.c_str());
    }
}

TScopedEnvironment::~TScopedEnvironment() {
    if (Previous) {
        setenv(Name.c_str(), Previous->c_str(), 1);
    } else {
        unsetenv(Name.c_str());
    }
}

TScopedCurrentDirectory::TScopedCurrentDirectory(const std::string& path)
    : Previous(std::filesystem::current_path().string()) {
    std::filesystem::current_path(path);
}

TScopedCurrentDirectory::~TScopedCurrentDirectory() {
    std::filesystem::current_path(Previous);
}

// The folder must not hold these two names yet, since create_symlink and copy_file throw on an
// existing one. The session file is copied, not linked, and has to be in place before it is
// patched.
void MakeProgramFolder(const std::string& folder) {
    std::filesystem::create_directories(folder + "/tools");
    std::filesystem::create_symlink(KESTRA_TEST_VANTOR, folder + "/vantor");
    std::filesystem::copy_file(KESTRA_TEST_SESSION_FILE, folder + "/" + SessionFileName);
    PatchSessionFile(folder);
}

} // namespace kestra::test
