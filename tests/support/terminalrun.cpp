/*
 * Forks a program onto a new pseudo-terminal and works it from the master side. The waiting
 * methods move output through Collect into one growing text, so the program does not stall on a
 * full terminal while they wait. Child is positive only while there is a process still to be
 * reaped, and Closed, once set, stays set. Each public wait has its own deadline, Timeout from its
 * start.
 */
#include "terminalrun.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kestra::test {
namespace {

// The pointers lead into texts, which must outlive the result and stay unchanged until execve.
std::vector<char*> NullTerminated(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// In the child between fork and exec: only async-signal-safe calls.
void Redirect(const char* path, int flags, int fd) {
    const int opened = open(path, flags, 0600);
    // The child cannot report to the test, so a failed setup shows as exit status 126, and a
    // failed execve as 127.
    if (opened < 0 || dup2(opened, fd) < 0) {
        _exit(126);
    }
    close(opened);
}

// Counts without overlap, as the search goes on behind each hit: "aa" is found twice in "aaaa",
// not three times.
int Occurrences(std::string_view text, std::string_view part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

} // namespace

TTerminalRun::TTerminalRun(const TTerminalRunSetup& setup) {
    // Both lists are built before the fork, since allocating memory in the child is not
    // async-signal-safe.
    std::vector<std::string> argumentTexts{setup.Program};
    std::vector<std::string> environmentTexts = setup.Environment;
    const std::vector<char*> argv = NullTerminated(argumentTexts);
    const std::vector<char*> envp = NullTerminated(environmentTexts);

    // In the child the new terminal becomes standard input, output and error as well as the
    // controlling terminal. When the fork fails Child is -1, which Started reports.
    Child = forkpty(&Master, nullptr, nullptr, nullptr);
    if (Child == 0) {
        // A terminal window starts its program with no signal ignored or
        // blocked, whatever the test runner was started with.
        for (int signal = 1; signal < NSIG; ++signal) {
            // Ignored signals and the signal mask both survive execve, so they have to be reset
            // here. SIGKILL and SIGSTOP refuse the call, which does no harm.
            std::signal(signal, SIG_DFL);
        }
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        if (chdir(setup.Directory.c_str()) != 0) {
            _exit(126);
        }
        if (!setup.StdinIsTerminal) {
            Redirect("/dev/null", O_RDONLY, STDIN_FILENO);
        }
        if (!setup.StdoutFile.empty()) {
            Redirect(setup.StdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO);
        }
        execve(setup.Program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
}

TTerminalRun::~TTerminalRun() {
    Kill();
    if (Master >= 0) {
        close(Master);
    }
}

// True means only that the terminal is still open: a wait that ran out without output also gives
// true, so callers check their own deadline.
bool TTerminalRun::Collect(Clock::time_point deadline) {
    if (Closed) {
        return false;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd watched{Master, POLLIN, 0};
    if (poll(&watched, 1, static_cast<int>(std::max<long long>(left.count(), 0))) <= 0) {
        return true;
    }
    char buffer[4096];
    const ssize_t got = read(Master, buffer, sizeof buffer);
    if (got > 0) {
        // One read takes at most 4096 bytes; longer output comes in over several calls.
        Collected.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
        // Linux answers EIO once the last process holding the terminal closed it.
        Closed = true;
    }
    return !Closed;
}

bool TTerminalRun::WaitForText(std::string_view text, int count) {
    const auto deadline = Clock::now() + Timeout;
    // The count covers everything since the program started, not since the last call: to wait for
    // a prompt's second showing, pass 2.
    while (Occurrences(Collected, text) < count) {
        if (Clock::now() >= deadline || !Collect(deadline)) {
            return Occurrences(Collected, text) >= count;
        }
    }
    return true;
}

bool TTerminalRun::WaitForRawMode() {
    const auto deadline = Clock::now() + Timeout;
    for (;;) {
        // The line settings belong to the terminal, so the master side sees what the program set
        // on its own side.
        const tcflag_t mode = Terminal().c_lflag;
        if ((mode & (ICANON | ECHO)) == 0) {
            return true;
        }
        if (Clock::now() >= deadline) {
            return false;
        }
        // Keep the output moving meanwhile, so that a full terminal buffer
        // cannot hold the program back.
        Collect(std::min(deadline, Clock::now() + std::chrono::milliseconds(10)));
    }
}

void TTerminalRun::Type(std::string_view keys) {
    const ssize_t written = write(Master, keys.data(), keys.size());
    static_cast<void>(written);
}

void TTerminalRun::Signal(int signal) {
    if (Child > 0) {
        kill(Child, signal);
    }
}

// Drains the output until the terminal closes, then polls for the exit, all under one deadline.
// The result is the raw wait status: an exit with 3 has to be read with WIFEXITED and WEXITSTATUS.
std::optional<int> TTerminalRun::WaitForExit() {
    const auto deadline = Clock::now() + Timeout;
    while (Clock::now() < deadline && Collect(deadline)) {
    }
    while (Child > 0 && Clock::now() < deadline) {
        int status = 0;
        if (waitpid(Child, &status, WNOHANG) == Child) {
            // The pid is free for reuse once reaped; forgetting it keeps Signal and Kill from
            // reaching a stranger.
            Child = -1;
            return status;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Kill();
    return std::nullopt;
}

termios TTerminalRun::Terminal() const {
    termios settings{};
    tcgetattr(Master, &settings);
    return settings;
}

void TTerminalRun::Kill() {
    if (Child > 0) {
        kill(Child, SIGKILL);
        // Reaped at once so that no zombie is left; SIGKILL cannot be caught, so the wait needs no
        // limit of its own.
        waitpid(Child, nullptr, 0);
        Child = -1;
    }
}

} // namespace kestra::test
