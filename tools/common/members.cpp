/*
 * Matches include-list entries against the names of an archive's members and checks names before
 * they become paths on disk. ChooseMembers runs each entry through Names and returns positions
 * into the caller's name list; entries that match nothing come back as text, which
 * UnmatchedProblems turns into messages. Choosing a member does not check its name, so a caller
 * that extracts has to ask IsSafeMemberPath itself.
 */
#include "tools/common/members.h"

#include "platform/files.h"

#include <algorithm>

namespace kestra {

namespace {

// The size test comes first so that the byte after the folder's name exists. For folder "doc",
// "doc/a" matches on the '/' at position 3, while "docs/a" has an 's' there and fails.
bool Names(const TListEntry& entry, const std::string& member) {
    switch (entry.Kind) {
    case TEntryKind::Everything:
        return true;
    case TEntryKind::FolderContents:
        // The folder's own entry, where an archive has one, goes with it.
        return member.size() > entry.Name.size() && member.starts_with(entry.Name) &&
               member[entry.Name.size()] == '/';
    case TEntryKind::Name:
        break;
    }
    return member == entry.Name;
}

std::string Written(const TListEntry& entry) {
    return entry.Kind == TEntryKind::FolderContents ? entry.Name + "/*" : entry.Name;
}

} // namespace

TMemberChoice ChooseMembers(const std::vector<TListEntry>& entries,
                            const std::vector<std::string>& memberNames) {
    TMemberChoice choice;
    // One flag per member gives each position once and in archive order, even where several
    // entries name the same member.
    std::vector<bool> chosen(memberNames.size(), false);
    for (const TListEntry& entry : entries) {
        bool matched = false;
        for (std::size_t i = 0; i < memberNames.size(); ++i) {
            if (Names(entry, memberNames[i])) {
                // Set even when an earlier entry chose the member already, so an overlapping entry
                // is not reported as unmatched.
                matched = true;
                chosen[i] = true;
            }
        }
        // Every member of an empty archive is no member at all.
        if (!matched && entry.Kind != TEntryKind::Everything) {
            choice.Unmatched.push_back(Written(entry));
        }
    }
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        if (chosen[i]) {
            choice.Chosen.push_back(i);
        }
    }
    return choice;
}

bool IsSafeMemberPath(std::string_view name) {
    if (name.empty() || name.starts_with('/')) {
        return false;
    }
    while (!name.empty()) {
        // Without a further '/', find gives npos, which is cut to the length, so the rest is the
        // last part. "a/../b" fails at its second part; "a..b" is a single part and passes.
        const std::size_t end = std::min(name.find('/'), name.size());
        const std::string_view part = name.substr(0, end);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        name.remove_prefix(std::min(end + 1, name.size()));
    }
    return true;
}

std::vector<std::string> UnmatchedProblems(const TMemberChoice& choice) {
    std::vector<std::string> problems;
    for (const std::string& name : choice.Unmatched) {
        problems.push_back(DisplayName(name) + ": no such member.");
    }
    return problems;
}

} // namespace kestra
