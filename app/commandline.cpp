/*
 * Turns the program's arguments into an action with its paths, and later turns one such path into
 * the folder and archive a pane opens. Nothing here prints or exits: problems go back to the
 * caller as text. Parsing doesn't look at the disk, so a path that does not exist is noticed only
 * when it is resolved.
 */
#include "app/commandline.h"

#include "drivers/archiverkinds.h"
#include "platform/files.h"

#include <filesystem>
#include <unistd.h>

namespace kestra {

namespace {

constexpr std::size_t PaneCount = 2;

// Only an unknown option among the paths sets qtMayTake; main then builds the application and
// parses what is left of argv. Misuse of --list leaves it false, so it is reported without a
// display.
TCommandLine Failure(std::string error, bool qtMayTake = false) {
    return {TCommandAction::Error, {}, std::move(error), qtMayTake};
}

TCommandLine ParsePaths(const std::vector<std::string>& arguments) {
    TCommandLine line;
    bool options = true;
    for (const std::string& argument : arguments) {
        // Only the first "--" is dropped; a later one is a path. A lone "-" is a path too, because
        // of the size test below.
        if (options && argument == "--") {
            options = false;
        } else if (options && argument.size() > 1 && argument.front() == '-') {
            return Failure("unknown option " + argument, true);
        } else {
            line.Paths.push_back(argument);
        }
    }
    return line;
}

// The path must not be empty, as front() is read; ResolveStartPath checks that first. ".." is
// resolved by text alone, without following links: "../b/" from "/home/a" becomes "/home/b/", then
// "/home/b". The root "/" keeps its slash.
std::string Absolute(const std::string& path, const std::string& startFolder) {
    std::filesystem::path absolute = path.front() == '/' ? path : startFolder + "/" + path;
    std::string normal = absolute.lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/') {
        normal.pop_back();
    }
    return normal;
}

} // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    // These options count only as the first argument: "docs --help" reaches ParsePaths and fails
    // as an unknown option.
    const std::string first = arguments.empty() ? std::string() : arguments.front();
    if (first == "--help" || first == "-h") {
        return {TCommandAction::Help, {}, {}};
    }
    if (first == "--version") {
        return {TCommandAction::Version, {}, {}};
    }
    if (first == "--list") {
        if (arguments.size() != 2) {
            return Failure("--list takes one archive");
        }
        return {TCommandAction::List, {arguments[1]}, {}};
    }
    return ParsePaths(arguments);
}

std::string UsageText() {
    return "Usage: kestra [PATH [PATH]]\n"
           "       kestra --list ARCHIVE\n"
           "\n"
           "A two-pane browser of folders and archives (ZIP, ARJ, LZH, ZOO, PAK).\n"
           "The first PATH opens in the left pane, the second in the right one. An\n"
           "archive opens in its folder as a double click on it opens it; any other\n"
           "file opens its folder. Further paths are not opened, and a message\n"
           "names them.\n"
           "\n"
           "  --list ARCHIVE  print the members of ARCHIVE, one per line: name, tab, size\n"
           "  --help          print this help\n"
           "  --version       print the version\n";
}

TStartPath ResolveStartPath(const std::string& path, const std::string& startFolder) {
    if (path.empty()) {
        return {{}, {}, "An empty path names nothing."};
    }
    const std::string absolute = Absolute(path, startFolder);
    const std::string shown = DisplayName(absolute);
    if (!FileExists(absolute)) {
        return {{}, {}, shown + " does not exist."};
    }
    if (IsDirectory(absolute)) {
        // Listing a folder needs read permission and reaching its entries needs search permission,
        // so both are required.
        if (::access(absolute.c_str(), R_OK | X_OK) != 0) {
            return {{}, {}, "The folder " + shown + " cannot be read."};
        }
        return {absolute, {}, {}};
    }
    if (::access(absolute.c_str(), R_OK) != 0) {
        return {{}, {}, "The file " + shown + " cannot be read."};
    }
    // Another file (a UUE file, an ARC archive) opens its folder, where the
    // menu's commands take it.
    const bool isArchive = KindByName(absolute) != nullptr;
    return {ParentOf(absolute), isArchive ? absolute : std::string(), {}};
}

std::string UnopenedPathsProblem(const std::vector<std::string>& paths) {
    if (paths.size() <= PaneCount) {
        return {};
    }
    std::string names;
    // The size check above keeps this start within the vector.
    for (auto path = paths.begin() + PaneCount; path != paths.end(); ++path) {
        names += "\n" + *path;
    }
    return "Kestra has two panes: only the first two paths are opened. Not opened:" + names;
}

} // namespace kestra
