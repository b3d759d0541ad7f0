// vantor: runs Kestra's command file in the session's terminal, one line at a
// time: shows the line, hands it to the shell, and (unless the file turned the
// pause off) waits for a key before clearing the screen for the next line.

#include "platform/commandfileformat.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/sessionchannel.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include <termios.h>
#include <unistd.h>

namespace kestra {
namespace {

constexpr const char* PausePrompt = "\nHit any key to continue...\n";
constexpr const char* ClearSequence = "\033[H\033[2J";
constexpr const char* DefaultShell = "/bin/sh";
constexpr int EndOfTextFile = 0x1A; // Ctrl-Z

// Read as a DOS text stream, so that a command file edited elsewhere still runs:
// CR LF counts as LF and a Ctrl-Z ends the file. Returns nothing at the end of
// the file; the characters after the last line feed are dropped unrun.
std::optional<std::string> ReadLine(std::FILE* file) {
    std::string line;
    for (;;) {
        const int c = std::getc(file);
        if (c == EOF || c == EndOfTextFile) {
            return std::nullopt;
        }
        if (c == '\n') {
            return line;
        }
        if (c == '\r') {
            const int next = std::getc(file);
            if (next == '\n') {
                return line;
            }
            std::ungetc(next, file);
        }
        line += static_cast<char>(c);
    }
}

const char* ShellProgram() {
    const char* comspec = std::getenv("COMSPEC");
    return comspec != nullptr && *comspec != '\0' ? comspec : DefaultShell;
}

// A Ctrl-C or Ctrl-\ typed while a command runs reaches the whole foreground
// group and is meant for the command: the runner lets the command alone have
// it. A shell that cannot be started runs nothing; the line stays shown.
void RunLine(const std::string& line) {
    RunAndWait({ShellProgram(), "-c", line}, {.LeaveInterruptsToProgram = true});
}

// The terminal settings from before the key wait, for the signal handler below.
termios SavedTerminal;
constexpr std::array TerminalSignals = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

void RestoreTerminalAndDie(int signal) {
    tcsetattr(STDIN_FILENO, TCSANOW, &SavedTerminal);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Reads one key in raw mode without echo. Without a terminal on standard input
// there is nobody to press a key, so it returns at once.
void WaitForKey() {
    if (tcgetattr(STDIN_FILENO, &SavedTerminal) != 0) {
        return;
    }
    struct sigaction restore {};
    restore.sa_handler = RestoreTerminalAndDie;
    sigemptyset(&restore.sa_mask);
    std::array<struct sigaction, TerminalSignals.size()> previous{};
    for (std::size_t i = 0; i < TerminalSignals.size(); ++i) {
        sigaction(TerminalSignals[i], &restore, &previous[i]);
    }

    termios raw = SavedTerminal;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0) {
        // A function key sends an escape sequence in one burst: one read takes it
        // whole, so its tail cannot answer the next pause.
        std::array<char, 32> key{};
        while (read(STDIN_FILENO, key.data(), key.size()) < 0 && errno == EINTR) {
        }
        tcsetattr(STDIN_FILENO, TCSANOW, &SavedTerminal);
    }

    for (std::size_t i = 0; i < TerminalSignals.size(); ++i) {
        sigaction(TerminalSignals[i], &previous[i], nullptr);
    }
}

void Pause() {
    std::fputs(PausePrompt, stdout);
    std::fflush(stdout);
    WaitForKey();
}

// Only a terminal understands the sequence; in a pipe or a file it would be
// noise between the lines.
void ClearScreen() {
    if (!isatty(STDOUT_FILENO)) {
        return;
    }
    std::fputs(ClearSequence, stdout);
    std::fputs(ClearSequence, stdout);
    std::fflush(stdout);
}

void RunCommandFile(std::FILE* file) {
    bool pauseAfterCommands = true;
    while (const std::optional<std::string> line = ReadLine(file)) {
        if (*line == NoPromptDirective) {
            pauseAfterCommands = false;
            continue;
        }
        // Lines carry file names that anyone may have chosen; shown raw, a
        // control character in one could drive the terminal or fake a line.
        // The shell still gets the line untouched.
        std::printf("%s\n", DisplayName(*line).c_str());
        std::fflush(stdout);
        // The shell takes the line as a C string: a NUL would cut it, and a
        // command other than the one shown would run.
        if (line->find('\0') == std::string::npos) {
            RunLine(*line);
        }
        if (pauseAfterCommands) {
            Pause();
        }
        ClearScreen();
    }
}

// Takes over what Kestra hands on over the channel: the folder and the
// environment of the commands. The connection stays open until the runner
// ends; its close tells Kestra the session is over.
bool JoinSession(const std::string& socketPath) {
    const std::optional<TRunnerChannel> channel = ConnectToKestra(socketPath);
    if (!channel) {
        std::fprintf(stderr, "vantor: Kestra does not answer at %s\n",
                     DisplayName(socketPath).c_str());
        return false;
    }
    if (!channel->HandOff.Folder.empty() && chdir(channel->HandOff.Folder.c_str()) != 0) {
        std::fprintf(stderr, "vantor: %s: %s\n", DisplayName(channel->HandOff.Folder).c_str(),
                     std::strerror(errno));
        return false;
    }
    for (const std::string& entry : channel->HandOff.Environment) {
        const std::size_t equals = entry.find('=');
        setenv(entry.substr(0, equals).c_str(), entry.c_str() + equals + 1, 1);
    }
    return true;
}

} // namespace
} // namespace kestra

// vantor [--session PATH]: with the option the runner joins Kestra's session
// at PATH and takes the command file's name from it; without it, from the
// environment.
int main(int argc, char** argv) {
    if (argc == 3 && argv[1] == kestra::SessionOption && !kestra::JoinSession(argv[2])) {
        return 1;
    }
    // Without a command file there is nothing to do; ending at once lets Kestra
    // go on, because it waits for this program to end.
    const char* name = std::getenv(kestra::CommandFileVariable);
    if (name == nullptr || *name == '\0') {
        return 0;
    }
    // "e": the commands must not inherit the open command file.
    std::FILE* file = std::fopen(name, "re");
    if (file == nullptr) {
        return 0;
    }
    kestra::RunCommandFile(file);
    std::fclose(file);
    return 0;
}
