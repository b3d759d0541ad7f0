#include "operations/wildcard.h"

#include <algorithm>
#include <optional>

namespace kestra {

namespace {

// A file name can hold no NUL: it stands for the end of a part.
constexpr char PartEnd = '\0';

struct TNameParts {
    std::string_view Base;
    std::string_view Extension;
};

// Names on Linux carry any number of dots: "report.2024.zip" is a ZIP file,
// so the extension is what follows the last one.
std::optional<TNameParts> SplitAtLastDot(std::string_view text) {
    const std::size_t dot = text.rfind('.');
    if (dot == std::string_view::npos) {
        return std::nullopt;
    }
    return TNameParts{text.substr(0, dot), text.substr(dot + 1)};
}

// Compares up to and including the end of the name's part, so that the
// pattern must end where the name does unless "?" or "*" stands there.
bool PartMatches(std::string_view pattern, std::string_view name) {
    for (std::size_t i = 0; i <= name.size(); ++i) {
        const char p = i < pattern.size() ? pattern[i] : PartEnd;
        const char n = i < name.size() ? name[i] : PartEnd;
        if (p == '*') {
            return true;
        }
        if (p != n && p != '?') {
            return false;
        }
    }
    return true;
}

// An empty part of a pattern takes anything there: "abc." is "abc.*", as
// a pattern without an extension is, and ".zip" is "*.zip", which is what
// is meant on a system where a leading dot only hides a file.
TNameParts PatternParts(std::string_view pattern) {
    TNameParts parts = SplitAtLastDot(pattern).value_or(TNameParts{pattern, "*"});
    if (parts.Base.empty()) {
        parts.Base = "*";
    }
    if (parts.Extension.empty()) {
        parts.Extension = "*";
    }
    return parts;
}

// A member of an archive is named by its path: only its own file name
// counts, and the dots of its folders never do.
std::string_view OwnFileName(std::string_view name) {
    return name.substr(name.rfind('/') + 1); // npos + 1 is 0
}

} // namespace

bool WildCardMatch(std::string_view pattern, std::string_view name) {
    if (pattern.empty()) {
        return false;
    }
    const TNameParts patternParts = PatternParts(pattern);
    const auto nameParts = SplitAtLastDot(OwnFileName(name));
    if (!nameParts || nameParts->Base.empty() || nameParts->Extension.empty()) {
        return false;
    }
    return PartMatches(patternParts.Base, nameParts->Base) &&
           PartMatches(patternParts.Extension, nameParts->Extension);
}

bool TWildCards::Match(std::string_view name) const {
    return std::any_of(Patterns.begin(), Patterns.end(), [name](const TTextOption& pattern) {
        return WildCardMatch(pattern.Text, name);
    });
}

TOptionGroup WildCardGroup(TWildCards& wildCards) {
    TOptionGroup group{TDialogId::WildCard, {}};
    for (TTextOption& pattern : wildCards.Patterns) {
        group.Items.emplace_back(&pattern);
    }
    return group;
}

} // namespace kestra
