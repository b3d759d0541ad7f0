#pragma once

// Paths as the front-ends hand them on.

#include <string>

namespace kestra {

// A path as an argument word: one that begins with '-' gets "./" before it,
// so that no program reads it as a switch.
std::string PathArgument(const std::string& path);

// The path of name in the folder that holds path.
std::string BesideFile(const std::string& path, const std::string& name);

} // namespace kestra
