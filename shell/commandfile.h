#pragma once

// The command file that the runner executes line by line, and the two
// include lists that name the files of an operation. All three live in the
// private folder, under fixed names: one operation at a time. An operation
// builds its script as a value (commandscript.h); only WriteCommandScript
// puts it here, just before the session starts.

#include "shell/commandscript.h"

#include <string>

namespace kestra {

std::string CommandFileName();
std::string IncludeListName(int number); // 1 or 2

struct TShellOptions {
    bool HideShell = false;
    bool PauseBetweenCommands = true;
};

// An empty script that starts with the directive when the pause is off or
// the shell is hidden (a hidden window cannot be answered).
TCommandScript StartCommandScript(const TShellOptions& options);

// Writes the command file (for its owner alone) and each include list of
// script, replacing what an earlier operation left; a symbolic link placed
// under one of the names is refused, never followed. Empty when all is
// written, else what the user reads about the first file that was not.
std::string WriteCommandScript(const TCommandScript& script);

// Deletes the command file and both include lists (a missing one is no
// error).
void DeleteShellFiles();

} // namespace kestra
