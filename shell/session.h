#pragma once

// The shell session: a terminal window titled "Kestra Shell" that runs the
// command runner over the command file, while Kestra waits with its windows
// live.

#include "shell/commandscript.h"

#include <string>

namespace kestra {

struct TSessionOptions {
    std::string ProgramDirectory; // holds vantor.desktop and the tools folder
    bool HideShell = false;       // start the terminal minimised, where it can
    // The terminal as a command line, split as a desktop entry's Exec value,
    // with %t for the title and %c for the runner's command; without them
    // the terminal's own form follows. Empty: the system's default terminal.
    std::string ShellTerminal;
    std::string Folder = {}; // where the commands run; a session without one fails
    // The variables the script's lines refer to, handed to the runner alone.
    TSessionVariables Passwords = {};
};

// The session file beside the programs; it names the runner and the title.
inline constexpr const char* SessionFileName = "vantor.desktop";

struct TSessionResult {
    enum class TCode { Ran, Busy, Failed };
    TCode Code = TCode::Ran;
    std::string Message; // for the user, when the session did not run

    bool Ran() const { return Code == TCode::Ran; }
};

// Starts the session in options.Folder, waits until its runner has ended and
// then deletes the command file and both include lists. Busy at once, doing
// nothing, while another session runs; Failed, with the files deleted, when
// the terminal or the runner could not be started or the runner never
// joined the session.
TSessionResult RunShell(const TSessionOptions& options);

// True from the start of a session until its files are deleted.
bool IsShellRunning();

// Rewrites the Exec= line of the session file in programDirectory so that it
// names the runner there; every other line is kept byte for byte. A missing
// or unwritable file, or one that names that runner already, is left as it is.
void PatchSessionFile(const std::string& programDirectory);

} // namespace kestra
