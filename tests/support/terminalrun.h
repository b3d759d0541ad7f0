#pragma once

// Runs a program on a fresh pseudo-terminal, as the session's terminal window
// would: the program's output is collected from the terminal's master side and
// keys are typed into it. Every wait is bounded, so a program that hangs fails
// the test instead of hanging it.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>
#include <termios.h>

namespace kestra::test {

struct TTerminalRunSetup {
    std::string Program;
    std::vector<std::string> Environment; // the whole environment, "NAME=value"
    std::string Directory;                // the program's current directory
    bool StdinIsTerminal = true;          // otherwise /dev/null
    std::string StdoutFile;               // empty: the terminal
};

class TTerminalRun {
public:
    static constexpr std::chrono::seconds Timeout{10};

    explicit TTerminalRun(const TTerminalRunSetup& setup);
    ~TTerminalRun();
    TTerminalRun(const TTerminalRun&) = delete;
    TTerminalRun& operator=(const TTerminalRun&) = delete;

    bool Started() const { return Child > 0; }

    // Collects output until it holds `text` `count` times; false on timeout or
    // when the program closed the terminal first.
    bool WaitForText(std::string_view text, int count = 1);

    // True once the terminal is in non-canonical mode without echo: the
    // program sits in a raw key read.
    bool WaitForRawMode();

    void Type(std::string_view keys);
    void Signal(int signal);

    // The wait status once the program has ended; none when it did not end in
    // time (it is then killed).
    std::optional<int> WaitForExit();

    // The settings of the terminal (still readable after the program ended).
    termios Terminal() const;

    const std::string& Output() const { return Collected; }

private:
    using Clock = std::chrono::steady_clock;

    // Reads what is there, waiting at most until `deadline`; false once the
    // terminal has been closed by every process on it.
    bool Collect(Clock::time_point deadline);
    void Kill();

    int Master = -1;
    pid_t Child = -1;
    bool Closed = false;
    std::string Collected;
};

} // namespace kestra::test
