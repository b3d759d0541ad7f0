/*
 * Compares an archive's members before and after a backend's run with the change that was asked
 * for, and lets the changed copy replace the archive only when the comparison finds no problem.
 * The backend has already worked on the copy by then, so a refusal needs no undoing: the archive
 * is not touched before Commit().
 */
#include "tools/common/changecheck.h"

#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kestra {

std::vector<std::string> CheckArchiveChange(std::string_view backend,
                                            const std::vector<TMemberFacts>& before,
                                            const std::vector<TMemberFacts>& after,
                                            const TExpectedChange& change) {
    const std::string by(backend);
    std::vector<std::string> problems;
    std::set<std::string> replaced;
    for (const TSourceFile& file : change.Added) {
        // Name and size must both match, so an old member of the same name but another size does
        // not pass for the added file.
        const bool there = std::any_of(after.begin(), after.end(), [&file](const auto& member) {
            return member.Name == file.StoredName && member.Size == file.Size;
        });
        if (!there) {
            problems.push_back(DisplayName(file.Path) + ": " + by +
                               " did not put it into the archive.");
        }
        // Recorded even when the file is missing, so that the loop over before does not report the
        // same name again.
        replaced.insert(file.StoredName);
    }
    // A multiset, as an archive may hold a name twice: with a, a before and one a after, the first
    // takes the only a and the second is reported lost.
    std::multiset<std::string> left;
    for (const TMemberFacts& member : after) {
        left.insert(member.Name);
    }
    for (const TMemberFacts& member : before) {
        const auto kept = left.find(member.Name);
        // Tested ahead of Deleted: a name both deleted and added is expected to be there
        // afterwards.
        if (replaced.contains(member.Name)) {
            continue;
        }
        if (change.Deleted.contains(member.Name)) {
            if (kept != left.end()) {
                problems.push_back(DisplayName(member.Name) + ": " + by + " did not delete it.");
            }
        } else if (kept != left.end()) {
            // Erasing by iterator takes out one member; erasing by name would take out its
            // duplicates too.
            left.erase(kept);
        } else {
            problems.push_back(DisplayName(member.Name) + ": " + by + " lost this member.");
        }
    }
    return problems;
}

int CommitCheckedChange(const TTool& tool, std::string_view backend, const std::string& archive,
                        TArchiveCopy& copy, const std::vector<TMemberFacts>& before,
                        const std::optional<std::vector<TMemberFacts>>& after,
                        const TExpectedChange& change) {
    const std::string unchanged = DisplayName(archive) + " is left as it was.";
    if (!after) {
        return tool.Refuse(std::string(backend) + " left no readable archive; " + unchanged);
    }
    const std::vector<std::string> problems = CheckArchiveChange(backend, before, *after, change);
    if (!problems.empty()) {
        tool.Say(problems);
        return tool.Refuse(unchanged);
    }
    if (!copy.Commit()) {
        return tool.Refuse("cannot replace " + DisplayName(archive) + ": " + std::strerror(errno) +
                           ".");
    }
    return ExitDone;
}

} // namespace kestra
