#include "tools/common/backend.h"

#include "platform/files.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kestra {

namespace {

// The status a shell gives a program that it found but could not start.
constexpr int CannotExecute = 126;

struct TPipe {
    int Read = -1;
    int Write = -1;
};

void Close(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

bool OpenPipe(TPipe& pipe) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return false;
    }
    pipe = {ends[0], ends[1]};
    return true;
}

void ClosePipe(TPipe& pipe) {
    Close(pipe.Read);
    Close(pipe.Write);
}

// The pipes between the front-end and its backend; a pipe that is not
// wanted stays closed and the backend keeps the front-end's own stream.
struct TChannels {
    TPipe Input;
    TPipe Output;
    TPipe Errors;
    TPipe ExecReport; // carries errno when exec fails; closed by a successful exec

    bool Open(const TRunOptions& options) {
        return (!options.Input || OpenPipe(Input)) &&
               (!options.CaptureOutput || OpenPipe(Output)) &&
               (!options.KeepErrors || OpenPipe(Errors)) && OpenPipe(ExecReport);
    }
    void CloseAll() {
        for (TPipe* pipe : {&Input, &Output, &Errors, &ExecReport}) {
            ClosePipe(*pipe);
        }
    }
};

// What the child is started with, all made before the fork.
struct TLaunch {
    std::string Path;
    std::vector<char*> Argv;
    std::vector<std::string> Environment;
    std::vector<char*> Envp;
    std::string Folder;
};

// The front-end's environment with the entries of overrides put in place of
// those of the same names.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& overrides) {
    std::vector<std::string> entries;
    const auto overridden = [&overrides](std::string_view entry) {
        const std::string_view name = entry.substr(0, entry.find('='));
        return std::any_of(overrides.begin(), overrides.end(), [name](const std::string& o) {
            return o.size() > name.size() && o.compare(0, name.size(), name) == 0 &&
                   o[name.size()] == '=';
        });
    };
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!overridden(*entry)) {
            entries.emplace_back(*entry);
        }
    }
    entries.insert(entries.end(), overrides.begin(), overrides.end());
    return entries;
}

// Between fork and exec: only async-signal-safe calls.
[[noreturn]] void ExecBackend(const TLaunch& launch, const TChannels& channels) {
    // An ignored SIGPIPE would be inherited across exec.
    ::signal(SIGPIPE, SIG_DFL);
    const bool redirected =
        (channels.Input.Read < 0 || ::dup2(channels.Input.Read, STDIN_FILENO) >= 0) &&
        (channels.Output.Write < 0 || ::dup2(channels.Output.Write, STDOUT_FILENO) >= 0) &&
        (channels.Errors.Write < 0 || ::dup2(channels.Errors.Write, STDERR_FILENO) >= 0) &&
        (launch.Folder.empty() || ::chdir(launch.Folder.c_str()) == 0);
    if (redirected) {
        ::execve(launch.Path.c_str(), launch.Argv.data(), launch.Envp.data());
    }
    const int error = errno;
    const ssize_t ignored = ::write(channels.ExecReport.Write, &error, sizeof error);
    static_cast<void>(ignored);
    ::_exit(CannotExecute);
}

// errno of a failed exec, or 0 once the exec has closed the report pipe.
int ReadExecReport(TPipe& report) {
    Close(report.Write);
    int error = 0;
    ssize_t got;
    while ((got = ::read(report.Read, &error, sizeof error)) < 0 && errno == EINTR) {
    }
    Close(report.Read);
    return got == static_cast<ssize_t>(sizeof error) ? error : 0;
}

void WriteToTerminalErrors(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(STDERR_FILENO, data, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

// Writes as much of the rest of input as the pipe takes now; closes the pipe
// once all is in, or when the backend stopped reading (EPIPE).
void Feed(int& fd, std::string_view input, std::size_t& fed) {
    const ssize_t written = ::write(fd, input.data() + fed, input.size() - fed);
    if (written > 0) {
        fed += static_cast<std::size_t>(written);
    }
    if ((written < 0 && errno != EINTR && errno != EAGAIN) || fed == input.size()) {
        Close(fd);
    }
}

// Reads what the pipe holds into kept, shown on the front-end's standard
// error as well when show is set; closes the pipe at its end.
void Drain(int& fd, std::string& kept, bool show) {
    char buffer[65536];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) {
        return;
    }
    if (got <= 0) {
        Close(fd);
        return;
    }
    const std::size_t size = static_cast<std::size_t>(got);
    if (show) {
        WriteToTerminalErrors(buffer, size);
    }
    kept.append(buffer, size);
}

// Feeds the input and drains the output and errors at the same time, so that
// a backend blocked on one full pipe can never hold up the other.
void Pump(TChannels& channels, std::string_view input, TRunResult& result) {
    std::size_t fed = 0;
    if (channels.Input.Write >= 0 && input.empty()) {
        Close(channels.Input.Write);
    }
    for (;;) {
        std::array<pollfd, 3> watched{{{channels.Input.Write, POLLOUT, 0},
                                       {channels.Output.Read, POLLIN, 0},
                                       {channels.Errors.Read, POLLIN, 0}}};
        if (watched[0].fd < 0 && watched[1].fd < 0 && watched[2].fd < 0) {
            return;
        }
        if (::poll(watched.data(), watched.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if (watched[0].revents != 0) {
            Feed(channels.Input.Write, input, fed);
        }
        if (watched[1].revents != 0) {
            Drain(channels.Output.Read, result.Output, false);
        }
        if (watched[2].revents != 0) {
            Drain(channels.Errors.Read, result.Errors, true);
        }
    }
}

int StatusOf(int waitStatus) {
    if (WIFSIGNALED(waitStatus)) {
        return 128 + WTERMSIG(waitStatus);
    }
    return WEXITSTATUS(waitStatus);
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

namespace {

// A backend that closes its input early must not kill the front-end: while
// one runs, SIGPIPE is ignored (and a write fails with EPIPE instead).
class TSigPipeIgnored {
public:
    TSigPipeIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGPIPE, &ignore, &Previous);
    }
    ~TSigPipeIgnored() { ::sigaction(SIGPIPE, &Previous, nullptr); }
    TSigPipeIgnored(const TSigPipeIgnored&) = delete;
    TSigPipeIgnored& operator=(const TSigPipeIgnored&) = delete;

private:
    struct sigaction Previous {};
};

struct TChild {
    pid_t Pid = -1;
    int Error = 0; // errno of a failed fork or exec
};

std::vector<char*> Pointers(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& word : words) {
        pointers.push_back(word.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Starts the backend on its ends of the channels and keeps the front-end's.
TChild Start(const std::string& path, std::vector<std::string>& words, const TRunOptions& options,
             TChannels& channels) {
    TLaunch launch{path, Pointers(words), EnvironmentWith(options.Environment), {}, options.Folder};
    launch.Envp = Pointers(launch.Environment);
    // What the front-end has written so far comes before the backend's words.
    std::fflush(nullptr);
    TChild child{::fork(), errno};
    if (child.Pid == 0) {
        ExecBackend(launch, channels);
    }
    Close(channels.Input.Read);
    Close(channels.Output.Write);
    Close(channels.Errors.Write);
    // A blocking write of more than the pipe holds would wait for the backend
    // while the backend waits for its output to be read.
    if (channels.Input.Write >= 0) {
        ::fcntl(channels.Input.Write, F_SETFL, O_NONBLOCK);
    }
    if (child.Pid > 0) {
        child.Error = ReadExecReport(channels.ExecReport);
    }
    return child;
}

int WaitFor(pid_t pid) {
    int waitStatus = 0;
    while (::waitpid(pid, &waitStatus, 0) < 0 && errno == EINTR) {
    }
    return StatusOf(waitStatus);
}

} // namespace

TRunResult RunBackend(const TTool& tool, const TBackend& backend,
                      const std::vector<std::string>& arguments, const TRunOptions& options) {
    TRunResult result;
    const std::optional<std::string> path = LocateBackend(tool, backend);
    if (!path) {
        return result;
    }
    std::vector<std::string> words{std::string(backend.Program)};
    words.insert(words.end(), arguments.begin(), arguments.end());

    TChannels channels;
    const TSigPipeIgnored sigPipeIgnored;
    const TChild child =
        channels.Open(options) ? Start(*path, words, options, channels) : TChild{-1, errno};
    if (child.Error == 0) {
        result.Started = true;
        Pump(channels, options.Input.value_or(std::string()), result);
    }
    channels.CloseAll();
    if (child.Pid > 0) {
        result.Status = WaitFor(child.Pid);
    }
    if (!result.Started) {
        tool.Say("cannot start " + *path + ": " + std::strerror(child.Error));
        result.Status = CannotExecute;
    }
    return result;
}

} // namespace kestra
