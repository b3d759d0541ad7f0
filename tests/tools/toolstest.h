#pragma once

// What the front-end tests share: files made in a fresh folder, and running
// a real program to look at what the front-ends made.

#include "drivers/scripteduser.h"

#include <string>
#include <vector>

namespace kestra::test {

// Writes content to path, creating it; sets its modification time when
// modified is not 0.
void WriteTestFile(const std::string& path, const std::string& content, std::time_t modified = 0);

// The whole file, or "" when it cannot be read.
std::string ReadTestFile(const std::string& path);

struct TProgramRun {
    int Status = -1;
    std::string Output; // standard output and standard error together
};

// Runs argv (argv[0] looked up on PATH) in folder with no input and no
// terminal, and waits for it; one that runs for half a minute is killed.
TProgramRun RunProgram(const std::vector<std::string>& argv, const std::string& folder);

} // namespace kestra::test
