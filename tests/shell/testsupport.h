#pragma once

// Small helpers of the shell tests: real child processes with time limits,
// scoped changes of the environment and the current folder, and files.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace kestra::test {

using namespace std::chrono_literals;

struct TRunResult {
    int ExitCode = -1; // -1 when it did not end in time or could not start
    std::string Output;
};

// Runs argv (looked up on PATH) with standard output captured; the child is
// killed when it has not ended within timeout.
TRunResult RunProgram(const std::vector<std::string>& argv,
                      std::chrono::milliseconds timeout = 10s);

// Starts argv in the background with its output thrown away; -1 on failure.
pid_t StartProgram(const std::vector<std::string>& argv);

// Ends a child from StartProgram and reaps it.
void StopProgram(pid_t pid);

// Polls condition until it holds or timeout has passed.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

std::optional<std::string> ReadFile(const std::string& path);
bool WriteFile(const std::string& path, const std::string& content);
bool Exists(const std::string& path);
unsigned ModeOf(const std::string& path); // permission bits

// Sets (or, with no value, removes) an environment variable until the end
// of the scope.
class TScopedEnvironment {
public:
    TScopedEnvironment(std::string name, const std::optional<std::string>& value);
    ~TScopedEnvironment();
    TScopedEnvironment(const TScopedEnvironment&) = delete;
    TScopedEnvironment& operator=(const TScopedEnvironment&) = delete;

private:
    std::string Name;
    std::optional<std::string> Previous;
};

class TScopedCurrentDirectory {
public:
    explicit TScopedCurrentDirectory(const std::string& path);
    ~TScopedCurrentDirectory();
    TScopedCurrentDirectory(const TScopedCurrentDirectory&) = delete;
    TScopedCurrentDirectory& operator=(const TScopedCurrentDirectory&) = delete;

private:
    std::string Previous;
};

// A program folder as Kestra ships it: the built runner and the shipped
// session file, patched for this folder, plus a tools folder.
void MakeProgramFolder(const std::string& folder);

} // namespace kestra::test
