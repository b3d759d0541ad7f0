#include "shell/session.h"

#include "platform/commandfileformat.h"
#include "platform/execline.h"
#include "platform/files.h"
#include "platform/keyfile.h"
#include "platform/privatefolder.h"
#include "platform/sessionchannel.h"
#include "shell/commandfile.h"
#include "shell/shellpaths.h"
#include "shell/terminal.h"

#include <QEventLoop>
#include <QProcess>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <unistd.h>

namespace kestra {

namespace {

bool Running = false;

constexpr std::string_view DefaultTitle = "Kestra Shell";
constexpr std::string_view RunnerName = "vantor";
constexpr std::string_view EntryGroup = "Desktop Entry";

// --- The session file: a freedesktop desktop entry ----------------------

// The runner the Exec value names: its first word.
std::optional<std::string> ExecProgram(const std::string& exec) {
    const auto command = ExecCommand(exec, {});
    return command ? std::optional(command->Argv.front()) : std::nullopt;
}

struct TSessionFile {
    std::string Runner;
    std::string Title;
};

std::string RunnerIn(const std::string& programDirectory) {
    return JoinPath(programDirectory, std::string(RunnerName));
}

TSessionFile ParseSessionFile(const std::string& programDirectory, const std::string& content) {
    TSessionFile session{RunnerIn(programDirectory), std::string(DefaultTitle)};
    const TKeyFile file(content);
    const std::optional<std::string> program =
        ExecProgram(file.Value(EntryGroup, "Exec").value_or(""));
    if (program && !program->empty()) {
        // A relative runner lives beside the session file, never in the
        // folder that happens to be current.
        session.Runner = program->front() == '/' ? *program : JoinPath(programDirectory, *program);
    }
    if (auto name = file.Value(EntryGroup, "Name"); name && !name->empty()) {
        session.Title = std::move(*name);
    }
    return session;
}

TSessionFile ReadSessionFile(const std::string& programDirectory) {
    const std::optional<std::string> content =
        ReadWholeFile(JoinPath(programDirectory, SessionFileName));
    return ParseSessionFile(programDirectory, content.value_or(""));
}

// --- Starting and awaiting the session ----------------------------------

bool HasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

QString ToQString(const std::string& text) {
    return QString::fromStdString(text);
}

QStringList ToQStringList(const std::vector<std::string>& words) {
    QStringList list;
    for (const std::string& word : words) {
        list << ToQString(word);
    }
    return list;
}

// --- What the runner is handed ----------------------------------------------

std::string SearchPathWithTools(const std::string& programDirectory) {
    const char* inherited = std::getenv("PATH");
    std::string path = inherited != nullptr ? inherited : "";
    if (path.empty()) {
        // An empty PATH element would mean the current folder.
        std::string standard(::confstr(_CS_PATH, nullptr, 0), '\0');
        ::confstr(_CS_PATH, standard.data(), standard.size());
        path = standard.c_str();
    }
    return JoinPath(programDirectory, "tools") + ":" + path;
}

// The passwords travel only here, over the private channel, never in an
// argument vector, a file or the terminal's environment.
THandOff SessionHandOff(const TSessionOptions& options) {
    THandOff handOff{std::filesystem::absolute(options.Folder).string(),
                     {std::string(CommandFileVariable) + "=" + CommandFileName(),
                      "PATH=" + SearchPathWithTools(options.ProgramDirectory)}};
    for (const auto& [name, value] : options.Passwords) {
        handOff.Environment.push_back(name + "=" + value);
    }
    return handOff;
}

// --- Awaiting the runner ----------------------------------------------------

// Long enough for a terminal started cold on a busy machine, through D-Bus
// activation of its server, to show its window and start the runner; short
// enough that a terminal that dropped the runner is reported while the user
// still waits for it.
constexpr std::chrono::seconds RunnerStartLimit{15};

// The socket the runner joins at, removed with the session.
class TSessionSocket {
public:
    explicit TSessionSocket(std::string path) : Path(std::move(path)) {
        unlink(Path.c_str()); // left by a session that was killed
        Fd = ListenForRunner(Path);
        Error = errno;
    }
    ~TSessionSocket() {
        if (Fd >= 0) {
            close(Fd);
            unlink(Path.c_str());
        }
    }
    TSessionSocket(const TSessionSocket&) = delete;
    TSessionSocket& operator=(const TSessionSocket&) = delete;

    const std::string Path;
    int Fd = -1;
    int Error = 0;
};

// One connection to the session's socket; it becomes the runner's once it
// has greeted.
struct TPeer {
    explicit TPeer(int fd) : Fd(fd), Notifier(fd, QSocketNotifier::Read) {}
    ~TPeer() { Drop(); }
    TPeer(const TPeer&) = delete;
    TPeer& operator=(const TPeer&) = delete;

    // Closes the connection but keeps the notifier, which may be the one
    // whose signal is being handled, until the wait is over.
    void Drop() {
        if (Fd >= 0) {
            Notifier.setEnabled(false);
            close(Fd);
            Fd = -1;
        }
    }

    int Fd;
    std::string Greeting;
    QSocketNotifier Notifier;
};

enum class TWaitEnd { Ran, NotStarted, EndedEarly, NoRunner };

// The programs started for sessions, each until its object is deleted after
// the program has ended. A terminal may outlive Kestra, and deleting the
// object of a program still running would kill it: what is still listed
// when Kestra ends is left as it is, so the list itself is never destroyed.
std::set<const QProcess*>& StartedPrograms() {
    static auto* const programs = new std::set<const QProcess*>;
    return *programs;
}

// Starts the program that runs the runner (a terminal, or the runner
// itself) and waits in a nested event loop, which sleeps between events,
// until the runner has joined, taken its hand-off and ended, or until it is
// clear that it never will. Kestra's windows repaint and answer meanwhile.
class TRunnerWait {
public:
    TRunnerWait(const TSessionSocket& socket, THandOff handOff, bool runnerAlone)
        : Socket(socket), HandOff(std::move(handOff)), RunnerAlone(runnerAlone),
          Accepting(socket.Fd, QSocketNotifier::Read) {
        QObject::connect(&Accepting, &QSocketNotifier::activated, &Loop, [this] { Accept(); });
    }

    TWaitEnd Run(const std::vector<std::string>& command) {
        QTimer::singleShot(RunnerStartLimit, &Loop,
                           [this] { EndUnlessJoined(TWaitEnd::NoRunner); });
        Start(command);
        if (!Ended) {
            Loop.exec();
        }
        return *Ended;
    }

    std::string StartError; // why the program could not be started
    int ExitCode = 0;       // of a program that ended early; -1: killed

private:
    // The program is left to end in its own time: a terminal may outlive
    // the runner for a moment, or for good when it holds its window open.
    void Start(const std::vector<std::string>& command) {
        auto* process = new QProcess;
        StartedPrograms().insert(process);
        QObject::connect(process, &QObject::destroyed,
                         [process] { StartedPrograms().erase(process); });
        process->setProgram(ToQString(command.front()));
        process->setArguments(ToQStringList({command.begin() + 1, command.end()}));
        // Nobody reads the session's output from here: a pipe would fill up
        // and stop it. A windowless runner must not wait on Kestra's input.
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        process->setStandardInputFile(QProcess::nullDevice());
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        QObject::connect(process, &QProcess::finished, &Loop,
                         [this](int code, QProcess::ExitStatus status) {
                             ProgramEnded(status == QProcess::NormalExit ? code : -1);
                         });
        QObject::connect(process, &QProcess::errorOccurred, &Loop,
                         [this, process](QProcess::ProcessError error) {
                             if (error == QProcess::FailedToStart) {
                                 StartError = process->errorString().toStdString();
                                 process->deleteLater();
                                 EndUnlessJoined(TWaitEnd::NotStarted);
                             }
                         });
        process->start();
    }

    // Many terminals hand the window to an instance already running and
    // end at once, successfully: only a failure ends the wait, or the end
    // of a runner that runs alone.
    void ProgramEnded(int exitCode) {
        if (RunnerAlone || exitCode != 0) {
            ExitCode = exitCode;
            EndUnlessJoined(TWaitEnd::EndedEarly);
        }
    }

    void Accept() {
        for (int fd; (fd = AcceptRunner(Socket.Fd)) >= 0;) {
            auto& peer = Peers.emplace_back(std::make_unique<TPeer>(fd));
            QObject::connect(&peer->Notifier, &QSocketNotifier::activated, &Loop,
                             [this, heard = peer.get()] { Hear(*heard); });
        }
    }

    // A peer that sends anything but the greeting, or closes before it is
    // done, is dropped unheard; the runner's close ends the session.
    void Hear(TPeer& peer) {
        char buffer[256];
        ssize_t got;
        while ((got = read(peer.Fd, buffer, sizeof buffer)) < 0 && errno == EINTR) {
        }
        if (Joined) {
            if (got <= 0) {
                End(TWaitEnd::Ran);
            }
            return;
        }
        if (got > 0) {
            peer.Greeting.append(buffer, static_cast<std::size_t>(got));
        }
        if (got <= 0 || !RunnerGreeting.starts_with(peer.Greeting)) {
            peer.Drop();
        } else if (peer.Greeting == RunnerGreeting) {
            Join(peer);
        }
    }

    void Join(TPeer& peer) {
        if (!SendHandOff(peer.Fd, HandOff)) {
            peer.Drop();
            return;
        }
        Joined = true;
        Accepting.setEnabled(false);
        for (const auto& other : Peers) {
            if (other.get() != &peer) {
                other->Drop();
            }
        }
    }

    void EndUnlessJoined(TWaitEnd end) {
        if (!Joined) {
            End(end);
        }
    }

    void End(TWaitEnd end) {
        if (!Ended) {
            Ended = end;
            Loop.quit();
        }
    }

    const TSessionSocket& Socket;
    THandOff HandOff;
    bool RunnerAlone;
    QEventLoop Loop;
    QSocketNotifier Accepting;
    std::vector<std::unique_ptr<TPeer>> Peers;
    bool Joined = false;
    std::optional<TWaitEnd> Ended;
};

// What the user is told when the runner never ran: which program failed,
// and for a terminal how to choose another.
std::string NotRunMessage(const TRunnerWait& wait, TWaitEnd end, const std::string& program,
                          bool inTerminal) {
    const std::string what = (inTerminal ? "The terminal " : "The runner ") + DisplayName(program);
    std::string message;
    switch (end) {
    case TWaitEnd::NotStarted:
        message = what + " cannot be started: " + wait.StartError + ".";
        break;
    case TWaitEnd::EndedEarly:
        message =
            what +
            (wait.ExitCode < 0 ? " was killed"
                               : " failed (exit status " + std::to_string(wait.ExitCode) + ")") +
            " before the Kestra Shell started.";
        break;
    default:
        message = what + " did not start the Kestra Shell within " +
                  std::to_string(RunnerStartLimit.count()) + " seconds.";
        break;
    }
    return inTerminal ? message + ChooseAnother() : message;
}

TSessionResult Failed(std::string message) {
    return {TSessionResult::TCode::Failed, std::move(message)};
}

TSessionResult RunSession(const TSessionOptions& options) {
    // Kestra's own folder is no folder of the user's: a session that names
    // none would run its commands wherever Kestra was started.
    if (options.Folder.empty()) {
        return Failed("The Kestra Shell was given no folder to run its commands in.");
    }
    const TTerminalChoice terminal =
        HasDisplay() ? ChooseTerminal(options.ShellTerminal) : TTerminalChoice{};
    if (!terminal.Fault.empty()) {
        return Failed(terminal.Fault);
    }
    if (PrivateFolder().empty()) {
        return Failed("Kestra's private folder cannot be made.");
    }
    const TSessionSocket socket(JoinPath(PrivateFolder(), "session"));
    if (socket.Fd < 0) {
        return Failed("The session's socket " + DisplayName(socket.Path) +
                      " cannot be made: " + std::strerror(socket.Error) + ".");
    }
    const TSessionFile session = ReadSessionFile(options.ProgramDirectory);
    const std::vector<std::string> runner{session.Runner, std::string(SessionOption), socket.Path};
    const bool inTerminal = !terminal.Words.empty();
    const std::vector<std::string> command =
        inTerminal ? TerminalCommand({terminal.Words, session.Title, runner, options.HideShell})
                   : runner;
    TRunnerWait wait(socket, SessionHandOff(options), !inTerminal);
    const TWaitEnd end = wait.Run(command);
    if (end == TWaitEnd::Ran) {
        return {};
    }
    return Failed(NotRunMessage(wait, end, command.front(), inTerminal));
}

} // namespace

bool IsShellRunning() {
    return Running;
}

TSessionResult RunShell(const TSessionOptions& options) {
    if (Running) {
        return {TSessionResult::TCode::Busy, "The Kestra Shell is still running."};
    }
    Running = true;
    TSessionResult result = RunSession(options);
    // Only now that the runner has ended or can no longer join: a terminal
    // that handed its window on may start the runner late.
    DeleteShellFiles();
    Running = false;
    return result;
}

void PatchSessionFile(const std::string& programDirectory) {
    const std::string fileName = JoinPath(programDirectory, SessionFileName);
    const std::optional<std::string> content = ReadWholeFile(fileName);
    // A file that already names the runner beside it, as the shipped
    // "Exec=vantor" does, is left alone: an installed program folder is the
    // package's, read-only to the user, and never written.
    if (!content ||
        ParseSessionFile(programDirectory, *content).Runner == RunnerIn(programDirectory)) {
        return;
    }
    const std::optional<std::string> patched =
        TKeyFile(*content).WithValue(EntryGroup, "Exec", QuoteExecWord(RunnerIn(programDirectory)));
    if (patched && patched != content) {
        WriteFileAtomically(fileName, *patched);
    }
}

} // namespace kestra
