#pragma once

// The desktop's file associations, found as xdg-open finds them: the default
// application of a file's MIME type in the mimeapps.list files of the XDG
// configuration and data folders, else an application that declares the
// type, skipping the removed associations.

#include <optional>
#include <string>
#include <vector>

namespace kestra {

// The argument vector that opens path with the application associated with
// its MIME type (or with a type it derives from); none when the desktop
// names no application that can be started for it. Applications that need a
// terminal are not taken: Kestra starts programs without one.
std::optional<std::vector<std::string>> AssociatedCommand(const std::string& path);

// The words of a desktop entry's Exec value (its string escapes already
// undone), with the field codes filled for one local file. The file comes
// last when the value has no code for it; none when the value is empty or
// its quoting is broken.
std::optional<std::vector<std::string>> ExecArguments(const std::string& exec,
                                                      const std::string& file,
                                                      const std::string& entryName,
                                                      const std::string& entryPath);

} // namespace kestra
