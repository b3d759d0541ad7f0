/*
 * Pairs the entries of an LZH archive with the names lhasa gives them, and matches names against
 * lhasa's patterns. ReadLzhMembers gets the entries, in order, and LhasaNameOf works out each
 * second name while the stored one stays in the entry. LhasaMatches stands apart and works on
 * whatever two strings it is given.
 */
#include "tools/lha/lzhmembers.h"

#include "tools/common/archiveentries.h"

namespace kestra {

namespace {

// lhasa takes a name without small letters from these systems for a DOS
// name and extracts it in small letters.
constexpr std::string_view DosLikeSystems("\0M2a", 4);

std::string LhasaNameOf(const TLzhEntry& entry) {
    // The constant's explicit length keeps its leading NUL, so a system id of 0 is found too.
    const bool dosLike =
        DosLikeSystems.find(static_cast<char>(entry.SystemId)) != std::string_view::npos;
    // A single small letter keeps the whole name: "README.TXT" becomes "readme.txt", but
    // "Readme.TXT" stays.
    if (!dosLike || entry.Name.find_first_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos) {
        return entry.Name;
    }
    std::string lower = entry.Name;
    for (char& c : lower) {
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return lower;
}

} // namespace

std::optional<std::vector<TLzhMember>> ReadLzhMembers(const std::string& path, std::string& error) {
    const std::optional<std::vector<TLzhEntry>> entries =
        ReadArchiveEntries(path, ReadLzhArchive, error);
    if (!entries) {
        return std::nullopt;
    }
    std::vector<TLzhMember> members;
    members.reserve(entries->size());
    for (const TLzhEntry& entry : *entries) {
        members.push_back({entry, LhasaNameOf(entry)});
    }
    return members;
}

bool LhasaMatches(std::string_view pattern, std::string_view name) {
    if (pattern.empty()) {
        return name.empty();
    }
    if (pattern.front() == '*') {
        // Skipping runs up to name.size() inclusive, so '*' can also stand for nothing or for all
        // that is left.
        for (std::size_t skip = 0; skip <= name.size(); ++skip) {
            if (LhasaMatches(pattern.substr(1), name.substr(skip))) {
                return true;
            }
        }
        return false;
    }
    return !name.empty() && (pattern.front() == '?' || pattern.front() == name.front()) &&
           LhasaMatches(pattern.substr(1), name.substr(1));
}

} // namespace kestra
