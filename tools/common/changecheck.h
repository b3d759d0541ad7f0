#pragma once

// Checking what a backend did to an archive before the change is kept, for
// backends whose exit status cannot be trusted to tell.

#include "tools/common/sourcefiles.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kestra {

struct TMemberFacts {
    std::string Name;
    std::uint64_t Size = 0;
};

// One line each for what is not as it should be: every added file a member
// of its stored name and size, no deleted member left, and every other
// member of before still there.
std::vector<std::string> CheckArchiveChange(std::string_view backend,
                                            const std::vector<TMemberFacts>& before,
                                            const std::vector<TMemberFacts>& after,
                                            const std::set<std::string>& deleted,
                                            const std::vector<TSourceFile>& added);

} // namespace kestra
