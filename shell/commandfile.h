#pragma once

// The command file that the runner executes line by line, and the two
// include lists that name the files of an operation. All three live in the
// private folder, under fixed names: one operation at a time.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestra {

std::string CommandFileName();
std::string IncludeListName(int number); // 1 or 2

struct TShellOptions {
    bool HideShell = false;
    bool PauseBetweenCommands = true;
};

// Creates the command file empty, or truncates it. False when it cannot be
// written. Also forgets the passwords of an earlier operation.
bool CreateCommandFile();

// The number of command files created so far: what a driver remembers of
// the command file being written holds for this number only, since an
// operation may be abandoned before its session runs.
unsigned CommandFileNumber();

// Appends text as it stands (the caller supplies the line feeds). Does not
// create the file: false when it is missing or cannot be written, with errno
// telling why.
bool AppendCommand(std::string_view text);

// CreateCommandFile, then the directive when the pause is off or the shell is
// hidden (a hidden window cannot be answered).
bool StartCommandFile(const TShellOptions& options);

// Keeps a typed password for the coming session and returns the shell text
// that stands for it in a command line: a reference to a variable of the
// session's environment, so that the password is never written to the
// command file nor shown by the runner. The reference is safe to append to a
// switch such as -s.
std::string PasswordReference(std::string password);

// The variables (name, value) that the coming session must have.
const std::vector<std::pair<std::string, std::string>>& SessionPasswords();

// Deletes the command file and both include lists (a missing one is no
// error) and forgets the passwords.
void DeleteShellFiles();

} // namespace kestra
