#pragma once

// kestra's command line: paths, the first two opened one per pane, or one
// of the options that run without a window.

#include <string>
#include <vector>

namespace kestra {

enum class TCommandAction { Open, List, Help, Version, Error };

struct TCommandLine {
    TCommandAction Action = TCommandAction::Open;
    std::vector<std::string> Paths; // Open: the left pane's, then the right's; List: the archive
    std::string Error;              // Error: what is wrong, for the usage message
    // Error among the paths: the words may be Qt's own options (-platform
    // NAME, -style NAME), which only the application takes out of argv.
    bool QtMayTake = false;
};

// arguments leaves out the program's own name. A "--" ends the options, so
// that a path may start with '-'.
TCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The message naming the paths beyond one per pane, which are not opened (a
// file manager may hand over any number); empty when there are none.
std::string UnopenedPathsProblem(const std::vector<std::string>& paths);

// What --help prints.
std::string UsageText();

// Where a pane opens for a path of the command line: a folder, or an archive
// opened in its folder as a double click on it opens it, or the folder of any
// other file. Problem says why the path cannot be opened; the pane then opens
// where it would without it.
struct TStartPath {
    std::string Folder;
    std::string Archive;
    std::string Problem;
};

// A relative path is taken from startFolder.
TStartPath ResolveStartPath(const std::string& path, const std::string& startFolder);

} // namespace kestra
