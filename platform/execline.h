#pragma once

// The Exec value of a desktop entry, on top of its string escapes: blanks
// separate the words; a word holding a reserved character stands in double
// quotes, inside which '"', '`', '$' and '\' are escaped with a backslash;
// field codes such as %f stand for what the entry is started with, and
// "%%" for a literal '%'.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestra {

// What the field codes stand for.
struct TExecFields {
    std::string File;      // %f %F %u %U: one local file
    std::string Name;      // %c: the entry's name
    std::string EntryPath; // %k: the entry's own file
};

struct TExecCommand {
    std::vector<std::string> Argv;
    bool NamesFile = false; // the value had a code for the file
};

// The words of an Exec value with their quoting undone and the field codes
// left in, for a caller whose codes mean something of its own. None when a
// quote is left open.
std::optional<std::vector<std::string>> ExecWords(std::string_view exec);

// The argument vector of an Exec value whose string escapes are undone. A
// word of nothing but codes that stand for nothing (%i and the deprecated
// ones) is left out. None when a quote is left open or no word is left.
std::optional<TExecCommand> ExecCommand(std::string_view exec, const TExecFields& fields);

// One word as an Exec value writes it, so that ExecCommand reads it back.
std::string QuoteExecWord(std::string_view word);

} // namespace kestra
