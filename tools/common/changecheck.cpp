#include "tools/common/changecheck.h"

#include "platform/files.h"

#include <algorithm>

namespace kestra {

std::vector<std::string> CheckArchiveChange(std::string_view backend,
                                            const std::vector<TMemberFacts>& before,
                                            const std::vector<TMemberFacts>& after,
                                            const std::set<std::string>& deleted,
                                            const std::vector<TSourceFile>& added) {
    const std::string by(backend);
    std::vector<std::string> problems;
    std::set<std::string> replaced;
    for (const TSourceFile& file : added) {
        const bool there = std::any_of(after.begin(), after.end(), [&file](const auto& member) {
            return member.Name == file.StoredName && member.Size == file.Size;
        });
        if (!there) {
            problems.push_back(DisplayName(file.Path) + ": " + by +
                               " did not put it into the archive.");
        }
        replaced.insert(file.StoredName);
    }
    std::multiset<std::string> left;
    for (const TMemberFacts& member : after) {
        left.insert(member.Name);
    }
    for (const TMemberFacts& member : before) {
        const auto kept = left.find(member.Name);
        if (replaced.contains(member.Name)) {
            continue;
        }
        if (deleted.contains(member.Name)) {
            if (kept != left.end()) {
                problems.push_back(DisplayName(member.Name) + ": " + by + " did not delete it.");
            }
        } else if (kept != left.end()) {
            left.erase(kept);
        } else {
            problems.push_back(DisplayName(member.Name) + ": " + by + " lost this member.");
        }
    }
    return problems;
}

} // namespace kestra
