#pragma once

// Running the Linux program that does a front-end's work: always with an
// argument vector, never through a shell, and with a truthful account of how
// it ended.

#include "platform/process.h"
#include "tools/common/tool.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestra {

// A Linux program and the Debian package that brings it.
struct TBackend {
    std::string_view Program;
    std::string_view Package;
};

inline constexpr TBackend Zip{"zip", "zip"};
inline constexpr TBackend ZipNote{"zipnote", "zip"};
inline constexpr TBackend Unzip{"unzip", "unzip"};
inline constexpr TBackend UnzipSfx{"unzipsfx", "unzip"};
inline constexpr TBackend Lpr{"lpr", "cups-bsd"};
inline constexpr TBackend ClamScan{"clamscan", "clamav"};
inline constexpr TBackend Jlha{"jlha", "jlha-utils"};
inline constexpr TBackend Lhasa{"lhasa", "lhasa"};
inline constexpr TBackend Unar{"unar", "unar"};
inline constexpr TBackend Lsar{"lsar", "unar"};
inline constexpr TBackend Arc{"arc", "arc"};

struct TRunResult {
    bool Started = false;
    // The exit status; 128 + the signal's number when a signal ended it;
    // ExitNotStarted when it could not be started.
    int Status = ExitNotStarted;
    std::string Output;
    std::string Errors;
};

// Runs backend with arguments (argv[0] is the backend's program, looked up
// on PATH). When the program is not installed, says so, naming the package
// that brings it.
TRunResult RunBackend(const TTool& tool, const TBackend& backend,
                      const std::vector<std::string>& arguments, const TRunOptions& options = {});

// The full path of backend's program, or none after saying that it is
// missing and which package brings it.
std::optional<std::string> LocateBackend(const TTool& tool, const TBackend& backend);

} // namespace kestra
