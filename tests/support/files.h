#pragma once

// Files as the tests make and read them back.

#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace kestra::test {

// The whole file; none when it cannot be read.
std::optional<std::string> ReadFile(const std::string& path);

// Writes content to path, replacing it, and sets its modification time when
// modified is not 0; false when it could not be written.
bool WriteFile(const std::string& path, const std::string& content, std::time_t modified = 0);

// Whether anything, even a dangling link, is at path.
bool Exists(const std::string& path);

// The permission bits of path itself (not of a link's target); 0 when it
// is not there.
unsigned ModeOf(const std::string& path);

// The names in folder, hidden ones included, sorted; none when it cannot be
// read.
std::vector<std::string> Names(const std::string& folder);

} // namespace kestra::test
