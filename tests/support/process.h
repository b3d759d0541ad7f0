#pragma once

// Real programs run by the tests: to look at what Kestra made (zipinfo,
// unzip), to drive an X server (xdotool, xprop), or as servers in the
// background. Every wait is bounded, so a program that hangs fails the test
// instead of hanging it.

#include <chrono>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace kestra::test {

using namespace std::chrono_literals;

struct TProgramRun {
    // The exit status; -1 when the program could not start, was killed or
    // did not end in time.
    int Status = -1;
    std::string Output; // standard output and standard error together
};

// Runs argv (argv[0] looked up on PATH) in folder (empty: this process's
// current folder) with no input and no controlling terminal, so that a
// program that wants to ask (unzip for a password) gives up instead of
// waiting. One that has not ended within timeout is killed with everything
// it started.
TProgramRun RunProgram(const std::vector<std::string>& argv, const std::string& folder = {},
                       std::chrono::milliseconds timeout = 30s);

// Starts argv in the background with no input and its output thrown away;
// -1 on failure.
pid_t StartProgram(const std::vector<std::string>& argv);

// Ends a child from StartProgram and reaps it.
void StopProgram(pid_t pid);

// Polls condition until it holds or timeout has passed.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

} // namespace kestra::test
