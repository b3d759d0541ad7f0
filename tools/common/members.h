#pragma once

// Which members of an archive an include list names. The names are exact:
// a name is the member of exactly that name, "FOLDER/*" every member under
// FOLDER (and the folder's own entry), "*" every member.

#include "tools/common/listfile.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kestra {

struct TMemberChoice {
    std::vector<std::size_t> Chosen;    // positions in the member names, in their order, each once
    std::vector<std::string> Unmatched; // the entries that name no member, as written
};

TMemberChoice ChooseMembers(const std::vector<TListEntry>& entries,
                            const std::vector<std::string>& memberNames);

// True when name, made a path below a folder, stays below it: not
// absolute, no empty, "." or ".." parts. An archive may hold other names;
// they are never extracted.
bool IsSafeMemberPath(std::string_view name);

// "NAME: no such member." for each entry that named nothing.
std::vector<std::string> UnmatchedProblems(const TMemberChoice& choice);

} // namespace kestra
