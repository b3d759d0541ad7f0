#include "shell/session.h"

#include "platform/commandfileformat.h"
#include "platform/execline.h"
#include "platform/files.h"
#include "platform/keyfile.h"
#include "shell/commandfile.h"
#include "shell/shellpaths.h"

#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <optional>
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

std::optional<std::string> FindTerminal(const std::string& configured) {
    for (const std::string& name :
         {configured, std::string("x-terminal-emulator"), std::string("xterm")}) {
        if (name.empty()) {
            continue;
        }
        if (auto found = FindProgram(name)) {
            return found;
        }
    }
    return std::nullopt;
}

QString ToQString(const std::string& text) {
    return QString::fromStdString(text);
}

// The program and its arguments: the runner in a terminal window, or the
// runner alone when no window can be had.
QStringList SessionCommand(const TSessionFile& session, const TSessionOptions& options) {
    const std::optional<std::string> terminal =
        HasDisplay() ? FindTerminal(options.ShellTerminal) : std::nullopt;
    if (!terminal) {
        return {ToQString(session.Runner)};
    }
    QStringList command{ToQString(*terminal), "-T", ToQString(session.Title)};
    if (options.HideShell) {
        command << "-iconic";
    }
    command << "-e" << ToQString(session.Runner);
    return command;
}

QString SearchPathWithTools(const QProcessEnvironment& environment,
                            const std::string& programDirectory) {
    QString path = environment.value("PATH");
    if (path.isEmpty()) {
        // An empty PATH element would mean the current folder.
        std::string standard(::confstr(_CS_PATH, nullptr, 0), '\0');
        ::confstr(_CS_PATH, standard.data(), standard.size());
        path = QString::fromLocal8Bit(standard.c_str());
    }
    return ToQString(JoinPath(programDirectory, "tools")) + ":" + path;
}

// The passwords travel only here, in the environment, never in argv or a file.
QProcessEnvironment SessionEnvironment(const std::string& programDirectory) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(CommandFileVariable, ToQString(CommandFileName()));
    environment.insert("PATH", SearchPathWithTools(environment, programDirectory));
    for (const auto& [name, value] : SessionPasswords()) {
        environment.insert(ToQString(name), ToQString(value));
    }
    return environment;
}

// Starts the process and runs a nested event loop until it has ended: Kestra's
// windows repaint and answer meanwhile, and the loop sleeps between events.
// False when the process could not be started.
bool WaitForShell(QProcess& process) {
    QEventLoop loop;
    bool started = true;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            started = false;
            loop.quit();
        }
    });
    process.start();
    // A start that fails at once reports before the loop could hear it.
    if (process.state() != QProcess::NotRunning) {
        loop.exec();
    }
    return started;
}

} // namespace

bool IsShellRunning() {
    return Running;
}

bool RunShell(const TSessionOptions& options) {
    if (Running) {
        return false;
    }
    Running = true;
    const TSessionFile session = ReadSessionFile(options.ProgramDirectory);
    const QStringList command = SessionCommand(session, options);

    QProcess process;
    process.setProgram(command.front());
    process.setArguments(command.mid(1));
    process.setProcessEnvironment(SessionEnvironment(options.ProgramDirectory));
    // Nobody reads the session's output from here: a pipe would fill up and
    // stop it. A windowless runner must not wait on Kestra's input either.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    if (!options.Folder.empty()) {
        process.setWorkingDirectory(ToQString(options.Folder));
    }
    const bool ran = WaitForShell(process);

    DeleteShellFiles();
    Running = false;
    return ran;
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
