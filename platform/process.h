#pragma once

// Starting programs. Always an argument vector, never a shell line.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace kestra {

// Starts argv[0] (looked up on PATH) detached from Kestra: Kestra neither
// waits for it nor gets its exit status. workFolder empty means Kestra's
// current directory. False when the program could not be started, with
// errorText saying why.
bool StartDetached(const std::vector<std::string>& argv, const std::string& workFolder = {},
                   std::string* errorText = nullptr);

struct TRunOptions {
    // Fed to the program's standard input through a pipe, which is then
    // closed. None: the program reads the caller's own input (the terminal,
    // where the user answers its questions).
    std::optional<std::string> Input{};
    // Standard output is collected in TRunOutcome::Output instead of shown.
    bool CaptureOutput = false;
    // Standard error is shown as it comes and also kept in TRunOutcome::Errors.
    bool KeepErrors = false;
    // The folder the program runs in; empty: the caller's own.
    std::string Folder{};
    // "NAME=value" entries set in the program's environment on top of the
    // caller's own.
    std::vector<std::string> Environment{};
    // As system() does: while the program runs the caller ignores SIGINT and
    // SIGQUIT, so that a Ctrl-C or Ctrl-\ typed on the terminal, which reaches
    // the whole foreground group, ends the program and not the caller. The
    // program gets the caller's own handling of them.
    bool LeaveInterruptsToProgram = false;
    // The program leads a session of its own, with no controlling terminal:
    // a program that would ask on the terminal (unzip for a password) gives
    // up instead of waiting for an answer nobody types.
    bool NewSession = false;
    // Standard error goes where standard output goes (into Output when it
    // is captured), in the order the program wrote them.
    bool ErrorsToOutput = false;
    // A program still running after this long is killed, with everything it
    // started when it leads a session of its own. None: no limit.
    std::optional<std::chrono::milliseconds> TimeLimit{};
};

struct TRunOutcome {
    bool Started = false;
    int ExitStatus = 0; // when it exited
    int Signal = 0;     // the signal that ended it; 0 when it exited
    std::string Output;
    std::string Errors;
    std::string ErrorText; // why it could not be started
    bool TimedOut = false; // killed at the time limit
};

// Runs argv[0] (a bare name is looked up on PATH) and waits for it to end.
// Its input is fed and its output and errors drained at the same time, so a
// program blocked on one full pipe never holds up the others.
TRunOutcome RunAndWait(const std::vector<std::string>& argv, const TRunOptions& options = {});

} // namespace kestra
