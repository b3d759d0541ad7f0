#pragma once

// What every archiver front-end shares in talking to the user: one-line
// messages under the front-end's DOS name, and the exit statuses that are
// its own rather than its backend's.

#include <string>
#include <string_view>
#include <vector>

namespace kestra {

// Exit statuses a front-end chooses itself. Otherwise it ends with the
// status of the backend that did the work.
inline constexpr int ExitDone = 0;
inline constexpr int ExitNotDone = 1;      // the work, or part of it, was not done
inline constexpr int ExitBadLine = 2;      // the line could not be understood
inline constexpr int ExitNotStarted = 127; // the backend is missing

// The words of the command line after the program's name.
std::vector<std::string> ArgumentWords(int argc, char** argv);

class TTool {
public:
    explicit constexpr TTool(std::string_view name) : Name(name) {}

    // "name: text" on standard error, a line of its own.
    void Say(std::string_view text) const;
    void Say(const std::vector<std::string>& lines) const;

    // Says each problem; ExitNotDone when there was one, else ExitDone.
    int Finish(const std::vector<std::string>& problems) const;

    // Says why the work is not done; ExitNotDone.
    int Refuse(std::string_view text) const;

    std::string_view Name;
};

} // namespace kestra
