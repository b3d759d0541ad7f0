#pragma once

// The lines Kestra writes for PKUNZIP, read as PKUNZIP read them, and the
// argument vector that makes Info-ZIP's unzip do the same work.

#include "tools/common/listfile.h"

#include <optional>
#include <string>
#include <vector>

namespace kestra {

enum class TPkUnzipDestination { Files, Screen, Printer };
enum class TPkUnzipSelection { All, Newer, NewerExisting };

struct TPkUnzipLine {
    std::string Archive;
    std::vector<std::string> ListFiles;
    std::vector<std::string> Names;

    bool Test = false;
    TPkUnzipDestination Destination = TPkUnzipDestination::Files;
    bool Paged = false; // -cm: the screen view stops after every screen
    TPkUnzipSelection Selection = TPkUnzipSelection::All;
    bool KeepPaths = false;
    bool Overwrite = false;
    std::optional<std::string> Password; // an empty one: unzip asks when it needs one

    // One line each for the switches that are passed over or done otherwise.
    std::vector<std::string> Notices;
};

// The line's words after the program name; none, with error set, when a
// word cannot be understood.
std::optional<TPkUnzipLine> ParsePkUnzipLine(const std::vector<std::string>& words,
                                             std::string& error);

// unzip's arguments: the members are passed as patterns that match exactly
// the listed names. To the printer unzip writes to standard output (-p),
// which the caller hands to the print spooler.
std::vector<std::string> UnzipArguments(const TPkUnzipLine& line,
                                        const std::vector<TListEntry>& entries);

} // namespace kestra
