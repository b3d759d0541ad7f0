#pragma once

// Real folders with real files for the Path Setup checks.

#include <string>

namespace kestra::test {

// A small shell script at path, its folders made as needed.
void MakeFile(const std::string& path, bool executable);

// A program folder as Path Setup accepts it with the settings' defaults: the
// kestra program, and a program of every default name in its tools folder.
void MakeProgramFolder(const std::string& folder);

} // namespace kestra::test
