#pragma once

// Putting the files a backend extracted into a scratch folder in their
// places, for front-ends whose backend cannot be trusted to pick exactly the
// members asked for, keep their names, or follow the line's rules for a
// file that is already there.

#include "tools/common/tool.h"

#include <string>
#include <vector>

namespace kestra {

// What happens when the place of an extracted file is taken.
struct TOverwriteRule {
    bool Never = false;     // the file on disk stays
    bool OnlyNewer = false; // replaced only when the member is newer
    bool Ask = false;       // the user is asked each time
};

// A file extracted into the scratch folder and where it is to go.
struct TPlacement {
    std::string Extracted;
    std::string Target; // relative to the current folder; may hold folders
    std::string Member; // the member's name, for messages
};

struct TPlacementResult {
    std::vector<std::string> Placed;   // the members put in place
    std::vector<std::string> Problems; // one line each for what could not be
};

// Moves each file to its target by the rule, making the target's folders as
// needed. A member skipped by the rule or by the user is not a problem; one
// the backend did not extract is.
TPlacementResult PlaceExtracted(const TTool& tool, const std::vector<TPlacement>& placements,
                                const TOverwriteRule& rule);

} // namespace kestra
