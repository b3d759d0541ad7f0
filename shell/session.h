#pragma once

// The shell session: a terminal window titled "Kestra Shell" that runs the
// command runner over the command file, while Kestra waits with its windows
// live.

#include <string>

namespace kestra {

struct TSessionOptions {
    std::string ProgramDirectory; // holds vantor.desktop and the tools folder
    bool HideShell = false;       // start the terminal minimised
    std::string ShellTerminal;    // a terminal taking -T title -e program; empty: the default
    std::string Folder;           // where the commands run; empty: Kestra's current directory
};

// The session file beside the programs; it names the runner and the title.
inline constexpr const char* SessionFileName = "vantor.desktop";

// Starts the session in options.Folder, waits for it to end and then
// deletes the command file and both include lists. Returns false at once,
// doing nothing, while another session runs.
bool RunShell(const TSessionOptions& options);

// True from the start of a session until its files are deleted.
bool IsShellRunning();

// Rewrites the Exec= line of the session file in programDirectory so that it
// names the runner there; every other line is kept byte for byte. A missing
// or unwritable file, or one that names that runner already, is left as it is.
void PatchSessionFile(const std::string& programDirectory);

} // namespace kestra
