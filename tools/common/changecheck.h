#pragma once

// Checking what a backend did to an archive before the change is kept, for
// backends whose exit status cannot be trusted to tell.

#include "tools/common/archivecopy.h"
#include "tools/common/sourcefiles.h"
#include "tools/common/tool.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kestra {

struct TMemberFacts {
    std::string Name;
    std::uint64_t Size = 0;
};

// What a backend was to do to an archive.
struct TExpectedChange {
    std::set<std::string> Deleted;
    std::vector<TSourceFile> Added;
};

// One line each for what is not as it should be: every added file a member
// of its stored name and size, no deleted member left, and every other
// member of before still there.
std::vector<std::string> CheckArchiveChange(std::string_view backend,
                                            const std::vector<TMemberFacts>& before,
                                            const std::vector<TMemberFacts>& after,
                                            const TExpectedChange& change);

// Puts the copy in the archive's place when after, the members the backend
// left in the copy (none when they cannot be read), shows the change done
// and nothing else touched; otherwise says what is wrong and leaves the
// archive as it was. ExitDone or ExitNotDone.
int CommitCheckedChange(const TTool& tool, std::string_view backend, const std::string& archive,
                        TArchiveCopy& copy, const std::vector<TMemberFacts>& before,
                        const std::optional<std::vector<TMemberFacts>>& after,
                        const TExpectedChange& change);

} // namespace kestra
