#pragma once

// Writing a file a front-end makes itself.

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace kestra {

// Writes content to path whole or not at all (through a temporary file
// renamed over it) with mode (permission bits only) less the umask. A symbolic link at path is
// refused rather than followed: the name may come from the data. False, with
// errno set, on failure.
bool WriteOutputFile(const std::string& path, std::string_view content, mode_t mode);

// Gives path the modification time time (now when time is none), leaving
// its access time. False, errno set, on failure.
bool SetModificationTime(const std::string& path, std::optional<std::time_t> time);

} // namespace kestra
