/*
 * Turns the terminal setting into the argument vector that opens the session's window.
 * ChooseTerminal splits the setting, finds the program and resolves its links; TerminalCommand
 * then looks that program up by base name and fills the title and the runner's words into the
 * user's arguments or, when those hold neither code, into the terminal's own form. Resolving has
 * to come before the lookup, because a link such as x-terminal-emulator matches no entry of the
 * table.
 */
#include "shell/terminal.h"

#include "platform/execline.h"
#include "platform/files.h"
#include "platform/profile.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>

namespace kestra {

namespace {

// How a terminal is called: Arguments as an Exec value with %t for the
// title and %c for the runner's command; Minimise empty where it cannot
// start minimised. The flags that keep a terminal from handing the window
// to an instance already running come first.
struct TTerminalForm {
    // Compared whole with the base name, so it holds no folder.
    std::string_view Program;
    std::string_view Arguments;
    // Inserted as a single argument, so a flag that takes its value as a separate word would not
    // fit here.
    std::string_view Minimise;
};

constexpr std::string_view XtermArguments = "-T %t -e %c";
constexpr TTerminalForm UnknownTerminal{"", XtermArguments, ""};

constexpr std::array KnownTerminals{
    TTerminalForm{"xterm", XtermArguments, "-iconic"},
    TTerminalForm{"uxterm", XtermArguments, "-iconic"},
    TTerminalForm{"lxterm", XtermArguments, "-iconic"},
    TTerminalForm{"koi8rxterm", XtermArguments, "-iconic"},
    TTerminalForm{"rxvt", XtermArguments, "-iconic"},
    TTerminalForm{"urxvt", XtermArguments, "-iconic"},
    TTerminalForm{"rxvt-unicode", XtermArguments, "-iconic"},
    TTerminalForm{"gnome-terminal", "--wait --title %t -- %c", ""},
    TTerminalForm{"xfce4-terminal", "--disable-server --title %t -x %c", "--minimize"},
    TTerminalForm{"konsole", "--nofork -p tabtitle=%t -e %c", ""},
    TTerminalForm{"mate-terminal", "--disable-factory --title %t -x %c", ""},
    TTerminalForm{"lxterminal", "--no-remote --title=%t -e %c", ""},
    TTerminalForm{"terminator", "-u -T %t -x %c", ""},
    TTerminalForm{"kitty", "-T %t %c", "--start-as=minimized"},
    TTerminalForm{"alacritty", "-T %t -e %c", ""},
    TTerminalForm{"kgx", "--title=%t -- %c", ""},
};

// The reference is to a constant that lives as long as the program, either a table entry or the
// fallback for a name the table lacks.
const TTerminalForm& FormOf(const std::string& program) {
    const std::string name = BaseNameOf(program);
    const auto form = std::find_if(KnownTerminals.begin(), KnownTerminals.end(),
                                   [&name](const TTerminalForm& f) { return f.Program == name; });
    return form == KnownTerminals.end() ? UnknownTerminal : *form;
}

std::vector<std::string> FormWords(std::string_view form) {
    return ExecWords(form).value_or(std::vector<std::string>{});
}

// The command as one string for a shell, for a terminal that takes it so.
std::string ShellCommand(const std::vector<std::string>& argv) {
    // Each word is put in single quotes, so spaces and dollar signs reach the program untouched. A
    // quote inside a word closes the string, adds an escaped quote and opens it again: it's
    // becomes 'it'\''s'. An empty word still yields a pair of quotes and is not lost.
    std::string command;
    for (const std::string& word : argv) {
        command += command.empty() ? "'" : " '";
        for (const char c : word) {
            command += c == '\'' ? std::string("'\\''") : std::string(1, c);
        }
        command += '\'';
    }
    return command;
}

// Adds word to command with its codes filled: "%c" alone stands for the
// runner's words, inside a longer word for the command as one shell string.
// placed notes that the word held %t or %c.
void AddExpanded(const std::string& word, const TTerminalRequest& request,
                 std::vector<std::string>& command, bool& placed) {
    // The runner's words stay separate arguments here, so they need no quoting.
    if (word == "%c") {
        command.insert(command.end(), request.Runner.begin(), request.Runner.end());
        placed = true;
        return;
    }
    std::string expanded;
    for (std::size_t i = 0; i < word.size(); ++i) {
        // Zero for a percent sign that ends the word; it then falls to the default case and is
        // copied as it is.
        const char code = word[i] == '%' && i + 1 < word.size() ? word[i + 1] : '\0';
        switch (code) {
        case 't':
            expanded += request.Title;
            break;
        case 'c':
            expanded += ShellCommand(request.Runner);
            break;
        case '%':
            expanded += '%';
            break;
        default:
            expanded += word[i];
            // Continues the loop over the characters, skipping the step over a code letter below.
            // An unknown code such as %x is thus kept in full, one character at a time.
            continue;
        }
        // A doubled percent sign is only an escape, so arguments holding nothing else still get
        // the terminal's own form.
        placed = placed || code != '%';
        ++i;
    }
    command.push_back(std::move(expanded));
}

} // namespace

std::string ChooseAnother() {
    return " Choose another terminal with ShellTerminal= in the [Kestra] section of " +
           DisplayName(DefaultSettingsFile()) + ".";
}

std::vector<std::string> TerminalCommand(const TTerminalRequest& request) {
    // Words must not be empty: a choice without a terminal has to be dealt with before this call.
    const TTerminalForm& form = FormOf(request.Words.front());
    std::vector<std::string> command{request.Words.front()};
    bool placed = false;
    for (std::size_t i = 1; i < request.Words.size(); ++i) {
        AddExpanded(request.Words[i], request, command, placed);
    }
    // With the words xterm -fs 12, neither code is found, and the result is xterm -fs 12 -T, the
    // title, -e and the runner's words.
    if (!placed) {
        for (const std::string& word : FormWords(form.Arguments)) {
            AddExpanded(word, request, command, placed);
        }
    }
    // Goes directly after the program, because xterm and its relatives take whatever follows -e as
    // the command to run.
    if (request.Minimised && !form.Minimise.empty()) {
        command.insert(command.begin() + 1, std::string(form.Minimise));
    }
    return command;
}

// Three outcomes: words alone, a fault alone, or neither when nothing is configured and no default
// is found.
TTerminalChoice ChooseTerminal(const std::string& configured) {
    if (configured.empty()) {
        for (const char* name : {"x-terminal-emulator", "xterm"}) {
            if (const auto found = FindProgram(name)) {
                return {{ResolveTerminal(*found)}, {}};
            }
        }
        return {};
    }
    std::optional<std::vector<std::string>> words = ExecWords(configured);
    if (!words || words->empty()) {
        return {{},
                "The terminal " + DisplayName(configured) + " cannot be read." + ChooseAnother()};
    }
    const std::optional<std::string> found = FindProgram(words->front());
    if (!found) {
        return {{},
                "The terminal " + DisplayName(words->front()) + " cannot be found." +
                    ChooseAnother()};
    }
    words->front() = ResolveTerminal(*found);
    return {std::move(*words), {}};
}

std::string ResolveTerminal(const std::string& path) {
    // With an error code canonical does not throw; a path it cannot resolve is returned as given.
    std::error_code error;
    std::filesystem::path real = std::filesystem::canonical(path, error);
    if (error) {
        return path;
    }
    // For example gnome-terminal.wrapper becomes gnome-terminal, which the table knows. If that
    // program is not found, the wrapper itself is returned and, being unknown by name, gets the
    // xterm form.
    if (real.extension() == ".wrapper") {
        std::filesystem::path wrapped = real;
        wrapped.replace_extension();
        if (FindProgram(wrapped.string())) {
            return wrapped.string();
        }
    }
    return real.string();
}

} // namespace kestra
