#pragma once

// An operation's command script as a value: the lines the runner is to run,
// the include lists they read and the passwords the session must carry. The
// drivers contribute parts, the operation assembles them in order, and only
// then is the whole written to disk (commandfile.h) for one session. Two
// scripts compare equal when they would run the same.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kestra {

// A session variable (name, value): a password as typed, which the lines
// name only by reference.
using TSessionVariables = std::vector<std::pair<std::string, std::string>>;

// An include list: the file an archiver reads it from, and its whole text.
struct TListFile {
    std::string Name;
    std::string Text;

    bool operator==(const TListFile&) const = default;
};

// What one driver call contributes: its line (none when the archiver has
// no such operation), the include list that line reads, and the passwords
// the line refers to; or why the line cannot be had.
struct TCommandPart {
    std::vector<std::string> Lines; // whole lines, each with its line end
    std::optional<TListFile> List;
    TSessionVariables Passwords; // in the order of their references
    std::string Reason;          // for the user; empty unless the part failed

    bool Failed() const { return !Reason.empty(); }
    bool operator==(const TCommandPart&) const = default;
};

struct TCommandScript {
    // The first line is the directive that turns the runner's pause off.
    bool NoPrompt = false;
    std::vector<std::string> Lines;
    // Each list once: a later part's list of the same name takes the place
    // of the earlier one, as the archivers would read only the last.
    std::vector<TListFile> Lists;
    TSessionVariables Passwords;

    // The command file's text: the directive when asked, then the lines.
    std::string Text() const;

    // The list of that name, or none.
    const TListFile* List(const std::string& name) const;

    // The shell text that refers to the next password a part of this
    // script takes, after earlier ones of the same part: a variable of the
    // session's environment in double quotes, which the shell expands to
    // exactly one word whatever the password holds.
    std::string PasswordReference(const TCommandPart& part) const;
    // The name of that variable.
    std::string PasswordVariable(const TCommandPart& part) const;

    // Appends part's lines, list and passwords. part must not have failed.
    void Add(TCommandPart part);

    bool operator==(const TCommandScript&) const = default;
};

} // namespace kestra
