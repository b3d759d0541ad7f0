#pragma once

// The terminal window of a session: the arguments that give each terminal
// the session's title, the runner and, where it can, a minimised start.
// Terminals differ: most refuse the flags of the others, and several hand
// their window to an instance already running unless told not to.

#include <string>
#include <vector>

namespace kestra {

struct TTerminalRequest {
    // The terminal, found and resolved, then any arguments of the user's.
    // Among them "%t" stands for the title and "%c" for the runner's
    // command; without either the terminal's own form is appended.
    std::vector<std::string> Words;
    std::string Title;
    std::vector<std::string> Runner; // the runner's argument vector
    bool Minimised = false;          // heeded only where the terminal can
};

// The terminal and the user's arguments for it, from the ShellTerminal
// setting split as a desktop entry's Exec value; when that is empty, the
// system's default terminal (x-terminal-emulator, else xterm). No words and
// no fault when there is no terminal and the runner runs alone. A terminal
// the user chose is never replaced by another: it is found or reported.
struct TTerminalChoice {
    std::vector<std::string> Words;
    std::string Fault; // for the user, saying how to choose another
};
TTerminalChoice ChooseTerminal(const std::string& configured);

// How the user chooses another terminal, to end a message about this one.
std::string ChooseAnother();

// The terminal's argument vector for the request. A terminal Kestra does not
// know gets the xterm form without any minimise flag.
std::vector<std::string> TerminalCommand(const TTerminalRequest& request);

// The program a terminal's path comes down to: the end of its chain of
// links, and for one of Debian's "*.wrapper" scripts (which pass on only
// some arguments) the terminal it wraps.
std::string ResolveTerminal(const std::string& path);

} // namespace kestra
