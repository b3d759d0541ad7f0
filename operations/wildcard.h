#pragma once

// The patterns of Select Wildcards and how one is matched against a name.

#include "drivers/userinterface.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace kestra {

// Does pattern take name? Both are split at their last dot into a base and
// an extension, a name's in its own file name (an archive member's folders
// do not count); a pattern without a dot, or with an empty part, has "*"
// there, a name without a base or without an extension is never taken. Each part is
// compared from its start, case included: "?" takes any character or the
// part's end, "*" takes the rest of the part, and the two parts must end
// together. An empty pattern takes nothing.
bool WildCardMatch(std::string_view pattern, std::string_view name);

// A pattern is as long as a file name may be.
inline constexpr std::size_t WildCardLength = 255;

// The five patterns the user last confirmed, kept for the whole run.
struct TWildCards {
    std::array<TTextOption, 5> Patterns{{{{}, WildCardLength},
                                         {{}, WildCardLength},
                                         {{}, WildCardLength},
                                         {{}, WildCardLength},
                                         {{}, WildCardLength}}};

    bool Match(std::string_view name) const;
};

// The group the wild card dialog edits: the five patterns, first to last.
TOptionGroup WildCardGroup(TWildCards& wildCards);

} // namespace kestra
