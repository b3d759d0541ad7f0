// scan: the virus scanner Kestra runs over the files it extracted, done by
// ClamAV's clamscan. "*" is every file of the current folder, hidden ones
// included; the exit status is clamscan's: 0 clean, 1 found, 2 error. The
// last line says the verdict in words with that status, since clamscan's
// summary is easily scrolled away.
//
// clamscan reads the signatures installed by freshclam. The environment
// variable KESTRA_SCAN_DATABASE may name another database file or folder.

#include "platform/files.h"
#include "tools/common/backend.h"

#include <cstdlib>

namespace kestra {
namespace {

constexpr TTool Tool("scan");
constexpr const char* DatabaseVariable = "KESTRA_SCAN_DATABASE";
constexpr std::string_view NoDatabase = "No supported database files found";

std::vector<std::string> ClamScanArguments(const std::vector<std::string>& targets) {
    std::vector<std::string> arguments{"-r"};
    const char* database = std::getenv(DatabaseVariable);
    if (database != nullptr && *database != '\0') {
        arguments.insert(arguments.end(), {"-d", database});
    }
    arguments.push_back("--");
    arguments.insert(arguments.end(), targets.begin(), targets.end());
    return arguments;
}

std::string Verdict(int status) {
    const std::string exit = " (exit status " + std::to_string(status) + ").";
    switch (status) {
    case 0:
        return "clean: no virus found" + exit;
    case 1:
        return "FOUND: a virus was found" + exit;
    default:
        return "not scanned: the scan failed" + exit;
    }
}

} // namespace
} // namespace kestra

int main(int argc, char** argv) {
    using namespace kestra;
    std::vector<std::string> targets;
    for (const std::string& word : ArgumentWords(argc, argv)) {
        if (word.size() > 1 && word.front() == '-') {
            Tool.Say(DisplayName(word) + ": unknown switch.");
            return ExitBadLine;
        }
        targets.push_back(word == "*" ? "." : word);
    }
    if (targets.empty()) {
        Tool.Say("nothing named to scan.");
        return ExitBadLine;
    }
    TRunOptions options;
    options.KeepErrors = true;
    const TRunResult run = RunBackend(Tool, ClamScan, ClamScanArguments(targets), options);
    if (run.Errors.find(NoDatabase) != std::string::npos) {
        Tool.Say("ClamAV has no signature database, so nothing was scanned. Get the signatures "
                 "with freshclam (Debian package \"clamav-freshclam\"), or name a database file "
                 "or folder in the environment variable KESTRA_SCAN_DATABASE.");
    }
    Tool.Say(Verdict(run.Status));
    return run.Status;
}
