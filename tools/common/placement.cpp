/*
 * Moves extracted files to their targets, one placement at a time. PlaceExtracted looks at both
 * paths, lets Judge decide when the target is taken, makes the target's folders and renames the
 * file. A failure adds a line to Problems and the loop goes on, so one member does not stop the
 * others. Files that are not placed stay where they were extracted, for the caller to clear away.
 */
#include "tools/common/placement.h"

#include "platform/files.h"
#include "tools/common/terminal.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace kestra {

namespace {

// The folders of path, made as needed.
void MakeFoldersOf(const std::string& path) {
    // The search starts at 1 to pass over a leading '/'. "a/b/c.txt" makes "a", then "a/b". Errors
    // are ignored here: a folder may exist already, and one that is really missing makes the later
    // rename fail.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        ::mkdir(path.substr(0, slash).c_str(), 0777);
    }
}

// Keep is only told to the user, while Blocked is also recorded as a problem.
enum class TVerdict { Place, Keep, Blocked };

// What to do when target is taken already.
TVerdict Judge(const TTool& tool, const struct stat& existing, const struct stat& extracted,
               const TPlacement& placement, const TOverwriteRule& rule) {
    const std::string shown = DisplayName(placement.Target);
    if (S_ISDIR(existing.st_mode)) {
        return TVerdict::Blocked;
    }
    if (rule.Never) {
        tool.Say(shown + " exists and is not overwritten.");
        return TVerdict::Keep;
    }
    // Equal times keep the file on disk. A newer member still goes on to the Ask rule, so both
    // rules can apply to one file.
    if (rule.OnlyNewer && existing.st_mtime >= extracted.st_mtime) {
        tool.Say(shown + " is as new as the member or newer; it is kept.");
        return TVerdict::Keep;
    }
    if (!rule.Ask) {
        return TVerdict::Place;
    }
    const std::optional<bool> answer = AskOnTerminal(tool, "overwrite " + shown + "?");
    if (!answer) {
        tool.Say("there is no terminal to ask; " + shown + " is not overwritten.");
    }
    return answer.value_or(false) ? TVerdict::Place : TVerdict::Keep;
}

} // namespace

TPlacementResult PlaceExtracted(const TTool& tool, const std::vector<TPlacement>& placements,
                                const TOverwriteRule& rule) {
    TPlacementResult result;
    for (const TPlacement& placement : placements) {
        struct stat extracted {};
        struct stat existing {};
        if (::lstat(placement.Extracted.c_str(), &extracted) != 0) {
            result.Problems.push_back(DisplayName(placement.Member) + ": was not extracted.");
            continue;
        }
        // lstat looks at a link itself, so a link to a folder is not Blocked; if the rules allow
        // it, the rename replaces the link.
        if (::lstat(placement.Target.c_str(), &existing) == 0) {
            const TVerdict verdict = Judge(tool, existing, extracted, placement, rule);
            if (verdict == TVerdict::Blocked) {
                result.Problems.push_back(DisplayName(placement.Target) +
                                          ": a folder stands there; the member is not extracted.");
            }
            if (verdict != TVerdict::Place) {
                continue;
            }
        }
        MakeFoldersOf(placement.Target);
        // rename works only within one file system, so the extracted file has to lie on the same
        // one as its target.
        if (::rename(placement.Extracted.c_str(), placement.Target.c_str()) != 0) {
            result.Problems.push_back(DisplayName(placement.Target) +
                                      ": cannot be written: " + std::strerror(errno) + ".");
            continue;
        }
        result.Placed.push_back(placement.Member);
    }
    return result;
}

} // namespace kestra
