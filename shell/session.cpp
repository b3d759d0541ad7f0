#include "shell/session.h"

#include "platform/commandfileformat.h"
#include "platform/files.h"
#include "shell/commandfile.h"
#include "shell/shellpaths.h"

#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <optional>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace kestra {

namespace {

bool Running = false;

constexpr std::string_view DefaultTitle = "Kestra Shell";
constexpr std::string_view RunnerName = "vantor";
constexpr std::string_view EntryGroup = "[Desktop Entry]";

// --- The session file: a freedesktop desktop entry ----------------------

struct TEntryLine {
    std::string_view Text;   // without its line end
    std::string_view Ending; // "\n", "\r\n" or nothing (last line)
};

std::vector<TEntryLine> SplitLines(std::string_view content) {
    std::vector<TEntryLine> lines;
    while (!content.empty()) {
        const std::size_t feed = content.find('\n');
        std::size_t textLength = (feed == std::string_view::npos) ? content.size() : feed;
        const std::size_t lineLength = (feed == std::string_view::npos) ? content.size() : feed + 1;
        if (textLength > 0 && content[textLength - 1] == '\r' && feed != std::string_view::npos) {
            --textLength;
        }
        lines.push_back(
            {content.substr(0, textLength), content.substr(textLength, lineLength - textLength)});
        content.remove_prefix(lineLength);
    }
    return lines;
}

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The line of key in the [Desktop Entry] group and its raw value. Blanks
// around '=' do not count, and localised keys (Name[de]) are other keys.
struct TEntryKey {
    std::size_t LineIndex = 0;
    std::string_view Value;
};

std::optional<TEntryKey> FindKey(const std::vector<TEntryLine>& lines, std::string_view key) {
    bool inGroup = false;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::string_view text = lines[index].Text;
        if (text.starts_with('[')) {
            inGroup = Trimmed(text) == EntryGroup;
            continue;
        }
        const std::size_t equals = text.find('=');
        if (inGroup && !text.starts_with('#') && equals != std::string_view::npos &&
            Trimmed(text.substr(0, equals)) == key) {
            return TEntryKey{index, Trimmed(text.substr(equals + 1))};
        }
    }
    return std::nullopt;
}

// The escapes of every string value (\s \n \t \r \\), undone and done.
std::string UnescapeString(std::string_view value) {
    std::string result;
    for (std::size_t index = 0; index < value.size(); ++index) {
        if (value[index] != '\\' || index + 1 == value.size()) {
            result += value[index];
            continue;
        }
        switch (const char next = value[++index]) {
        case 's':
            result += ' ';
            break;
        case 'n':
            result += '\n';
            break;
        case 't':
            result += '\t';
            break;
        case 'r':
            result += '\r';
            break;
        case '\\':
            result += '\\';
            break;
        default:
            result += '\\';
            result += next;
        }
    }
    return result;
}

std::string EscapeString(std::string_view value) {
    std::string result;
    for (const char c : value) {
        switch (c) {
        case '\\':
            result += "\\\\";
            break;
        case '\n':
            result += "\\n";
            break;
        case '\t':
            result += "\\t";
            break;
        case '\r':
            result += "\\r";
            break;
        default:
            result += c;
        }
    }
    return result;
}

// Exec's own layer on top of the string escapes: "%%" is a literal '%', and
// an argument holding a reserved character stands in double quotes, inside
// which '"', '`', '$' and '\' are escaped with a backslash.
constexpr std::string_view ExecReserved = " \t\n\"'\\><~|&;$*?#()`";
constexpr std::string_view ExecQuotedEscapes = "\"`$\\";

std::string QuoteExecArgument(std::string_view argument) {
    std::string text;
    for (const char c : argument) {
        text += c;
        if (c == '%') {
            text += '%';
        }
    }
    if (text.find_first_of(ExecReserved) == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        if (ExecQuotedEscapes.find(c) != std::string_view::npos) {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\"";
}

// The program named by an Exec value, taken as one path; none when a quote
// is left open.
std::optional<std::string> UnquoteExecProgram(std::string_view value) {
    std::string program;
    if (value.starts_with('"')) {
        std::size_t index = 1;
        for (; index < value.size() && value[index] != '"'; ++index) {
            if (value[index] == '\\' && index + 1 < value.size() &&
                ExecQuotedEscapes.find(value[index + 1]) != std::string_view::npos) {
                ++index;
            }
            program += value[index];
        }
        if (index == value.size()) {
            return std::nullopt;
        }
    } else {
        program = value;
    }
    std::string unpercented;
    for (std::size_t index = 0; index < program.size(); ++index) {
        unpercented += program[index];
        if (program[index] == '%' && index + 1 < program.size() && program[index + 1] == '%') {
            ++index;
        }
    }
    return unpercented;
}

struct TSessionFile {
    std::string Runner;
    std::string Title;
};

TSessionFile ReadSessionFile(const std::string& programDirectory) {
    TSessionFile session{JoinPath(programDirectory, std::string(RunnerName)),
                         std::string(DefaultTitle)};
    const std::optional<std::string> content =
        ReadWholeFile(JoinPath(programDirectory, SessionFileName));
    if (!content) {
        return session;
    }
    const std::vector<TEntryLine> lines = SplitLines(*content);
    if (const auto exec = FindKey(lines, "Exec")) {
        const auto program = UnquoteExecProgram(UnescapeString(exec->Value));
        if (program && !program->empty()) {
            // A relative runner lives beside the session file, never in the
            // folder that happens to be current.
            session.Runner =
                program->front() == '/' ? *program : JoinPath(programDirectory, *program);
        }
    }
    if (const auto name = FindKey(lines, "Name"); name && !name->Value.empty()) {
        session.Title = UnescapeString(name->Value);
    }
    return session;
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
    if (!content) {
        return;
    }
    const std::vector<TEntryLine> lines = SplitLines(*content);
    const std::optional<TEntryKey> exec = FindKey(lines, "Exec");
    if (!exec) {
        return;
    }
    std::string patched;
    patched.reserve(content->size() + programDirectory.size());
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (index == exec->LineIndex) {
            patched += "Exec=";
            patched += EscapeString(
                QuoteExecArgument(JoinPath(programDirectory, std::string(RunnerName))));
        } else {
            patched += lines[index].Text;
        }
        patched += lines[index].Ending;
    }
    if (patched != *content) {
        WriteFileAtomically(fileName, patched);
    }
}

} // namespace kestra
