/*
 * Runs a command script through vantor on a pseudo-terminal and gathers what it showed. The
 * session writes a small wrapper shell when it is made; a test then calls StartScript, Add for its
 * parts, and Run. Run writes the script to the command file, points the runner at it through the
 * environment, types the answers, and reads the exit statuses back from the marks the wrapper
 * printed. The helpers below build selections and list archives and folders, sorted so that tests
 * can compare them.
 */
#include "toolsession.h"

#include "drivers/archiverkinds.h"
#include "shell/commandfile.h"
#include "support/terminalrun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <sys/stat.h>

namespace kestra::test {

namespace {

// vantor runs "$COMSPEC -c line"; this one says how the line ended.
constexpr const char* StatusShellText = "#!/bin/sh\n"
                                        "/bin/sh -c \"$2\"\n"
                                        "status=$?\n"
                                        "printf '[exit %d]\\n' \"$status\"\n"
                                        "exit \"$status\"\n";

// Finds the marks StatusShellText prints, in the order of the lines: "[exit 0]" and later "[exit
// 2]" give {0, 2}. A line that never ended leaves no mark, so the result may be shorter than the
// script.
std::vector<int> StatusesIn(const std::string& output) {
    static const std::regex status(R"(\[exit (\d+)\])");
    std::vector<int> statuses;
    for (auto match = std::sregex_iterator(output.begin(), output.end(), status);
         match != std::sregex_iterator(); ++match) {
        statuses.push_back(std::stoi((*match)[1].str()));
    }
    return statuses;
}

// Sorting makes the result independent of the order in an archive. A last line without a line feed
// still counts, and empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

} // namespace

// Folder is declared before StatusShell in the class, so it is ready when the path is made from
// it. The file needs its execute permission because it is run as a program.
TToolSession::TToolSession() : StatusShell(Folder.File("status-shell")) {
    WriteFile(StatusShell, StatusShellText);
    ::chmod(StatusShell.c_str(), 0755);
}

void TToolSession::StartScript() {
    Script = StartCommandScript({.PauseBetweenCommands = false});
}

// A part that failed is reported with its reason and left out; the test goes on with the parts
// that are good.
void TToolSession::Add(TCommandPart part) {
    EXPECT_FALSE(part.Failed()) << part.Reason;
    if (!part.Failed()) {
        Script.Add(std::move(part));
    }
}

TSessionRun TToolSession::Run(const std::string& folder, const std::vector<TAnswer>& answers,
                              const std::vector<std::string>& environment) {
    TSessionRun result;
    // The runner finds its work only through this file, so it has to be written before the run
    // starts. An empty result means it was written.
    EXPECT_EQ(WriteCommandScript(Script), "");
    // Read back before the runner starts, so that the result shows the file as written, whatever
    // happens to it later.
    result.CommandFile = ReadFile(CommandFileName()).value_or("");

    TTerminalRunSetup setup;
    setup.Program = VANTOR_PATH;
    setup.Directory = folder;
    // The front-ends come first on PATH, ahead of installed programs of the same names, with the
    // usual folders after them for the backends. HOME is the session's folder, which keeps a
    // user's own settings out of the run.
    setup.Environment = {"KESTRA_COMMAND_FILE=" + CommandFileName(),
                         "PATH=" + std::string(KESTRA_TOOLS_DIR) + ":" + std::getenv("PATH"),
                         "HOME=" + Folder.Path,
                         "LANG=C.UTF-8",
                         "TERM=xterm",
                         "COMSPEC=" + StatusShell};
    for (const auto& [name, value] : Script.Passwords) {
        setup.Environment.push_back(name + "=" + value);
    }
    // Entries have the form NAME=value. The name is compared with its "=", so "LINES=1000"
    // replaces a given LINES but not a variable whose name merely begins that way.
    for (const std::string& entry : environment) {
        // An entry of the test's own takes the place of the default one.
        const std::string name = entry.substr(0, entry.find('=') + 1);
        std::erase_if(setup.Environment,
                      [&name](const std::string& given) { return given.starts_with(name); });
        setup.Environment.push_back(entry);
    }

    TTerminalRun run(setup);
    for (const TAnswer& answer : answers) {
        // Keys are typed only once their prompt shows; if it does not, they are skipped and the
        // next prompt is awaited.
        if (run.WaitForText(answer.Prompt)) {
            run.Type(answer.Keys);
        }
    }
    // Waiting comes before the output is taken, so that it holds what the last lines showed. No
    // value means the runner did not end in time.
    result.Ended = run.WaitForExit().has_value();
    result.Output = run.Output();
    result.Statuses = StatusesIn(result.Output);
    return result;
}

std::optional<TListRequest> ListedMembers(const std::string& list, const TSelection* selection) {
    return selection != nullptr ? std::optional(TListRequest{list, selection}) : std::nullopt;
}

TSelection SelectionOf(const std::vector<std::string>& names) {
    TSelection selection;
    for (const std::string& name : names) {
        const bool directory = name.ends_with('/');
        const std::string bare = directory ? name.substr(0, name.size() - 1) : name;
        // The displayed name of a directory begins with a backslash while its bare name has no
        // slash at all: "docs/" gives "\docs" and "docs", and "a.txt" gives "a.txt" twice.
        selection.push_back({directory ? "\\" + bare : bare, bare, 0, directory});
    }
    return selection;
}

std::vector<std::string> UnzipMembers(const std::string& archive) {
    // zipinfo runs in "/", so archive has to be an absolute path. With -1 it prints names only,
    // one a line. On failure a single text is returned that matches no real list.
    const TProgramRun run = RunProgram({"zipinfo", "-1", archive}, "/");
    return run.Status == 0 ? Lines(run.Output) : std::vector<std::string>{"zipinfo failed"};
}

std::vector<std::string> ReaderMembers(const std::string& archive) {
    TArchiveDirectory directory;
    if (ReadArchive(KindOf(TArchiverId::Zip), archive, directory) != 0) {
        return {"the reader failed"};
    }
    std::vector<std::string> names;
    for (const TArchiveMember& member : directory.Members) {
        names.emplace_back(member.Name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> FilesUnder(const std::string& folder) {
    std::vector<std::string> files;
    // Folders are walked but not listed, so an empty one leaves no trace in the result.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files.push_back(std::filesystem::relative(entry.path(), folder).string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace kestra::test
