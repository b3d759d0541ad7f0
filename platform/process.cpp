#include "platform/process.h"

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
#include <thread>
#include <unistd.h>

namespace kestra {

namespace {

// What a child sends back through the report pipe when the program could
// not be started. Nothing arrives when exec succeeded: the pipe is
// close-on-exec, so a successful exec just closes it.
enum class TStep : int { Fork, Redirect, ChangeFolder, Exec };

struct TStartFailure {
    TStep Step;
    int Error;
};

struct TPipe {
    int Read = -1;
    int Write = -1;
};

void Close(int& fd) {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

bool OpenPipe(TPipe& pipe) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return false;
    }
    pipe = {ends[0], ends[1]};
    return true;
}

void ClosePipe(TPipe& pipe) {
    Close(pipe.Read);
    Close(pipe.Write);
}

// Ignores SIGPIPE, and SIGINT and SIGQUIT when asked, while it lives. A
// program that stops reading its input early then makes a write fail with
// EPIPE instead of killing the caller.
class TSignalsIgnored {
public:
    explicit TSignalsIgnored(bool withInterrupts) : Count(withInterrupts ? Signals.size() : 1) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        for (std::size_t i = 0; i < Count; ++i) {
            sigaction(Signals[i], &ignore, &Previous[i]);
        }
    }
    ~TSignalsIgnored() { GiveBack(); }
    TSignalsIgnored(const TSignalsIgnored&) = delete;
    TSignalsIgnored& operator=(const TSignalsIgnored&) = delete;

    // Async-signal-safe, for the child as well.
    void GiveBack() const {
        for (std::size_t i = 0; i < Count; ++i) {
            sigaction(Signals[i], &Previous[i], nullptr);
        }
    }

private:
    static constexpr std::array Signals{SIGPIPE, SIGINT, SIGQUIT};
    std::size_t Count;
    std::array<struct sigaction, Signals.size()> Previous{};
};

// The caller's environment with the entries of overrides put in place of
// those of the same names.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& overrides) {
    const auto overridden = [&overrides](std::string_view entry) {
        const std::string_view name = entry.substr(0, entry.find('='));
        return std::any_of(overrides.begin(), overrides.end(), [name](const std::string& o) {
            return o.size() > name.size() && o.starts_with(name) && o[name.size()] == '=';
        });
    };
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!overridden(*entry)) {
            entries.emplace_back(*entry);
        }
    }
    entries.insert(entries.end(), overrides.begin(), overrides.end());
    return entries;
}

std::vector<char*> Pointers(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& word : words) {
        pointers.push_back(word.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// What the child is started with, all made before the fork: Kestra has
// threads of its toolkit, and another thread may have held a lock at the
// fork, so between fork and exec only async-signal-safe calls are made.
class TLaunch {
public:
    TLaunch(const std::vector<std::string>& argv, const TRunOptions& options)
        : Words(argv), Environment(EnvironmentWith(options.Environment)), Folder(options.Folder),
          NewSession(options.NewSession), Argv(Pointers(Words)), Envp(Pointers(Environment)) {
        // Looking PATH up is no business of the child. A path is left for
        // exec to judge, so that its reason (such as no right to run it) is
        // the one told.
        if (!argv.empty()) {
            Path = argv[0].find('/') != std::string::npos ? std::optional(argv[0])
                                                          : FindProgram(argv[0]);
        }
    }
    TLaunch(const TLaunch&) = delete;
    TLaunch& operator=(const TLaunch&) = delete;

    bool Found() const { return Path.has_value(); }

    // The child's ends of the pipes for standard input, output and error;
    // -1 keeps the caller's stream.
    std::array<int, 3> Streams{-1, -1, -1};
    const TSignalsIgnored* Ignored = nullptr;

    [[noreturn]] void Exec(int reportFd) const {
        // The program starts with no blocked signals, SIGPIPE at its default
        // and the other signals as the caller had them before it ignored them.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        if (Ignored != nullptr) {
            Ignored->GiveBack();
        }
        signal(SIGPIPE, SIG_DFL);
        if (NewSession) {
            setsid();
        }
        for (int stream = 0; stream < static_cast<int>(Streams.size()); ++stream) {
            if (Streams[stream] >= 0 && dup2(Streams[stream], stream) < 0) {
                Report(reportFd, TStep::Redirect);
            }
        }
        if (!Folder.empty() && chdir(Folder.c_str()) != 0) {
            Report(reportFd, TStep::ChangeFolder);
        }
        execve(Path->c_str(), Argv.data(), Envp.data());
        Report(reportFd, TStep::Exec);
    }

    [[noreturn]] static void Report(int reportFd, TStep step) {
        const TStartFailure failure{step, errno};
        static_cast<void>(
            WriteAll(reportFd, {reinterpret_cast<const char*>(&failure), sizeof failure}));
        _exit(127);
    }

private:
    std::optional<std::string> Path;
    std::vector<std::string> Words;
    std::vector<std::string> Environment;
    std::string Folder;
    bool NewSession;
    std::vector<char*> Argv;
    std::vector<char*> Envp;
};

// The failure a child reported, or none once a successful exec closed the
// pipe. Closes the read end.
std::optional<TStartFailure> ReadStartFailure(int& reportFd) {
    TStartFailure failure{};
    ssize_t got = 0;
    do {
        got = read(reportFd, &failure, sizeof failure);
    } while (got < 0 && errno == EINTR);
    Close(reportFd);
    return got == static_cast<ssize_t>(sizeof failure) ? std::optional(failure) : std::nullopt;
}

std::string FailureText(const TStartFailure& failure, const std::string& folder) {
    const std::string reason = std::strerror(failure.Error);
    return failure.Step == TStep::ChangeFolder ? DisplayName(folder) + ": " + reason : reason;
}

int WaitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// --- Starting detached ---------------------------------------------------

// The first child leaves Kestra's session and forks the program, then
// exits at once: the program is adopted by init and never becomes
// Kestra's zombie, and closing Kestra's terminal does not hang it up.
[[noreturn]] void RunFirstChild(const TLaunch& launch, int reportFd) {
    setsid();
    const pid_t program = fork();
    if (program == 0) {
        launch.Exec(reportFd);
    }
    if (program < 0) {
        TLaunch::Report(reportFd, TStep::Fork);
    }
    _exit(0);
}

bool Fail(std::string* errorText, std::string text) {
    if (errorText != nullptr) {
        *errorText = std::move(text);
    }
    return false;
}

// --- Running and waiting -------------------------------------------------

// The pipes between the caller and its program; a pipe that is not wanted
// stays closed and the program keeps the caller's own stream.
struct TChannels {
    TPipe Input;
    TPipe Output;
    TPipe Errors;
    TPipe Report;

    bool Open(const TRunOptions& options) {
        return (!options.Input || OpenPipe(Input)) &&
               (!options.CaptureOutput || OpenPipe(Output)) &&
               (!options.KeepErrors || OpenPipe(Errors)) && OpenPipe(Report);
    }
    // Standard error joins standard output by being given its pipe, or the
    // child's own standard output once that is in place.
    std::array<int, 3> ChildStreams(bool errorsToOutput) const {
        const int output = Output.Write >= 0 ? Output.Write : STDOUT_FILENO;
        return {Input.Read, Output.Write, errorsToOutput ? output : Errors.Write};
    }
    void CloseChildEnds() {
        for (int* fd : {&Input.Read, &Output.Write, &Errors.Write, &Report.Write}) {
            Close(*fd);
        }
    }
    void CloseAll() {
        for (TPipe* pipe : {&Input, &Output, &Errors, &Report}) {
            ClosePipe(*pipe);
        }
    }
};

// Writes as much of the rest of input as the pipe takes now; closes the pipe
// once all is in, or when the program stopped reading (EPIPE).
void Feed(int& fd, std::string_view input, std::size_t& fed) {
    const ssize_t written = write(fd, input.data() + fed, input.size() - fed);
    if (written > 0) {
        fed += static_cast<std::size_t>(written);
    }
    if ((written < 0 && errno != EINTR && errno != EAGAIN) || fed == input.size()) {
        Close(fd);
    }
}

// Reads what the pipe holds into kept, shown on the caller's standard error
// as well when show is set; closes the pipe at its end.
void Drain(int& fd, std::string& kept, bool show) {
    char buffer[65536];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) {
        return;
    }
    if (got <= 0) {
        Close(fd);
        return;
    }
    const std::string_view bytes(buffer, static_cast<std::size_t>(got));
    if (show) {
        static_cast<void>(WriteAll(STDERR_FILENO, bytes));
    }
    kept += bytes;
}

using TClock = std::chrono::steady_clock;
using TDeadline = std::optional<TClock::time_point>;

// Milliseconds to the deadline for poll; -1 waits without one.
int PollTimeout(const TDeadline& deadline) {
    if (!deadline) {
        return -1;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - TClock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

// Feeds the input and drains the output until every pipe is closed; false
// when the deadline came first.
bool Pump(TChannels& channels, std::string_view input, const TDeadline& deadline,
          TRunOutcome& outcome) {
    std::size_t fed = 0;
    if (channels.Input.Write >= 0 && input.empty()) {
        Close(channels.Input.Write);
    }
    for (;;) {
        std::array<pollfd, 3> watched{{{channels.Input.Write, POLLOUT, 0},
                                       {channels.Output.Read, POLLIN, 0},
                                       {channels.Errors.Read, POLLIN, 0}}};
        if (watched[0].fd < 0 && watched[1].fd < 0 && watched[2].fd < 0) {
            return true;
        }
        const int ready = poll(watched.data(), watched.size(), PollTimeout(deadline));
        if (ready == 0) {
            return false;
        }
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            return true;
        }
        if (watched[0].revents != 0) {
            Feed(channels.Input.Write, input, fed);
        }
        if (watched[1].revents != 0) {
            Drain(channels.Output.Read, outcome.Output, false);
        }
        if (watched[2].revents != 0) {
            Drain(channels.Errors.Read, outcome.Errors, true);
        }
    }
}

// The program's status once it has ended. Past the deadline it is killed
// first, with its group when it leads one (its pid is the group's id then).
int WaitUntilEnded(pid_t child, const TDeadline& deadline, bool group, TRunOutcome& outcome) {
    int status = 0;
    if (deadline) {
        // Polled: a program that closed its output early may run on, and
        // only a bounded wait keeps the time limit.
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (TClock::now() >= *deadline) {
                outcome.TimedOut = true;
                kill(group ? -child : child, SIGKILL);
                return WaitFor(child);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return status;
    }
    return WaitFor(child);
}

void NoteEnding(int status, TRunOutcome& outcome) {
    if (WIFSIGNALED(status)) {
        outcome.Signal = WTERMSIG(status);
    } else {
        outcome.ExitStatus = WEXITSTATUS(status);
    }
}

} // namespace

bool StartDetached(const std::vector<std::string>& argv, const std::string& workFolder,
                   std::string* errorText) {
    const TLaunch launch(argv, {.Folder = workFolder});
    if (!launch.Found()) {
        return Fail(errorText, std::strerror(ENOENT));
    }
    TPipe report;
    if (!OpenPipe(report)) {
        return Fail(errorText, std::strerror(errno));
    }
    const pid_t child = fork();
    if (child == 0) {
        RunFirstChild(launch, report.Write);
    }
    const int forkError = errno;
    Close(report.Write);
    if (child < 0) {
        Close(report.Read);
        return Fail(errorText, std::strerror(forkError));
    }
    WaitFor(child);
    const std::optional<TStartFailure> failure = ReadStartFailure(report.Read);
    return !failure || Fail(errorText, FailureText(*failure, workFolder));
}

TRunOutcome RunAndWait(const std::vector<std::string>& argv, const TRunOptions& options) {
    TRunOutcome outcome;
    TLaunch launch(argv, options);
    TChannels channels;
    if (!launch.Found()) {
        outcome.ErrorText = std::strerror(ENOENT);
        return outcome;
    }
    if (!channels.Open(options)) {
        outcome.ErrorText = std::strerror(errno);
        channels.CloseAll();
        return outcome;
    }
    const TSignalsIgnored ignored(options.LeaveInterruptsToProgram);
    TDeadline deadline;
    if (options.TimeLimit) {
        deadline = TClock::now() + *options.TimeLimit;
    }
    launch.Streams = channels.ChildStreams(options.ErrorsToOutput);
    launch.Ignored = &ignored;
    // What the caller has written so far comes before the program's words.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        launch.Exec(channels.Report.Write);
    }
    const int forkError = errno;
    channels.CloseChildEnds();
    if (child < 0) {
        outcome.ErrorText = std::strerror(forkError);
    } else if (const auto failure = ReadStartFailure(channels.Report.Read)) {
        outcome.ErrorText = FailureText(*failure, options.Folder);
    } else {
        outcome.Started = true;
        // A blocking write of more than the pipe holds would wait for the
        // program while the program waits for its output to be read.
        if (channels.Input.Write >= 0) {
            fcntl(channels.Input.Write, F_SETFL, O_NONBLOCK);
        }
        if (!Pump(channels, options.Input.value_or(std::string()), deadline, outcome)) {
            deadline = TClock::now(); // the wait below kills it at once
        }
    }
    channels.CloseAll();
    if (child > 0) {
        const int status = WaitUntilEnded(child, deadline, options.NewSession, outcome);
        if (outcome.Started) {
            NoteEnding(status, outcome);
        }
    }
    return outcome;
}

} // namespace kestra
