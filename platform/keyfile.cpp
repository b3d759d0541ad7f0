/*
 * Splits a key file into lines, each kept with its own line end, and indexes the entries by group
 * and key with their line number and raw value. Value and WithValue both look an entry up through
 * Find: the first undoes the escapes of the raw value, the second joins the kept lines again and
 * replaces only the value part of the entry's line. WithValue leaves the object as it was, so a
 * caller who wants to read the new value parses the returned text.
 */
#include "platform/keyfile.h"

namespace kestra {

namespace {

constexpr std::string_view Blanks = " \t";

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

// The escaped characters and the letters that stand for them.
constexpr std::string_view Escaped = " \n\t\r\\";
// Each letter stands at the index of its character in Escaped, 't' and the tab both at 2; the two
// conversions rely on that, so a new escape goes into both strings at the same place.
constexpr std::string_view EscapeLetters = "sntr\\";

} // namespace

TKeyFile::TKeyFile(std::string_view content) {
    // Points into Groups; a std::map keeps its nodes in place, so later headers do not disturb it.
    // A header that comes twice continues its first group.
    TGroup* group = nullptr;
    while (!content.empty()) {
        const std::size_t feed = content.find('\n');
        std::string_view text = content.substr(0, feed);
        content.remove_prefix(feed == std::string_view::npos ? content.size() : feed + 1);
        // A last line without LF gets an empty ending, so WithValue adds none.
        std::string ending = feed == std::string_view::npos ? "" : "\n";
        if (!ending.empty() && text.ends_with('\r')) {
            text.remove_suffix(1);
            ending = "\r\n";
        }
        Lines.push_back({std::string(text), std::move(ending)});

        const std::string_view line = Trimmed(text);
        const std::size_t equals = line.find('=');
        if (line.starts_with('[')) {
            // A broken header ends the group before it, and starts none.
            group = line.ends_with(']') ? &Groups[std::string(line.substr(1, line.size() - 2))]
                                        : nullptr;
        } else if (group != nullptr && !line.starts_with('#') && equals != std::string_view::npos) {
            // try_emplace leaves an earlier equal key alone. The line is already in Lines, hence
            // size() - 1.
            group->try_emplace(
                std::string(Trimmed(line.substr(0, equals))),
                TEntry{Lines.size() - 1, std::string(Trimmed(line.substr(equals + 1)))});
        }
    }
}

const TKeyFile::TEntry* TKeyFile::Find(std::string_view group, std::string_view key) const {
    const auto foundGroup = Groups.find(group);
    if (foundGroup == Groups.end()) {
        return nullptr;
    }
    const auto found = foundGroup->second.find(key);
    return found == foundGroup->second.end() ? nullptr : &found->second;
}

// "Key=" gives an empty string, not none.
std::optional<std::string> TKeyFile::Value(std::string_view group, std::string_view key) const {
    const TEntry* entry = Find(group, key);
    return entry != nullptr ? std::optional(UnescapeKeyValue(entry->RawValue)) : std::nullopt;
}

std::optional<std::string> TKeyFile::WithValue(std::string_view group, std::string_view key,
                                               std::string_view value) const {
    const TEntry* entry = Find(group, key);
    if (entry == nullptr) {
        return std::nullopt;
    }
    std::string file;
    for (std::size_t index = 0; index < Lines.size(); ++index) {
        const std::string& text = Lines[index].Text;
        if (index == entry->Line) {
            // The key keeps its spelling and its blanks around '='.
            const std::size_t valueStart = text.find_first_not_of(Blanks, text.find('=') + 1);
            // For "Name = Old" the '=' is at 5 and valueStart 7, so "Name = " stays. With no old
            // value valueStart is npos and the whole line is kept before the new value.
            file += text.substr(0, valueStart) + EscapeKeyValue(value);
        } else {
            file += text;
        }
        file += Lines[index].Ending;
    }
    return file;
}

std::string UnescapeKeyValue(std::string_view raw) {
    std::string value;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const std::size_t escape =
            i + 1 < raw.size() ? EscapeLetters.find(raw[i + 1]) : std::string_view::npos;
        if (raw[i] != '\\' || escape == std::string_view::npos) {
            value += raw[i];
            continue;
        }
        value += Escaped[escape];
        // Skipping the letter keeps an escaped backslash from starting another escape: two
        // backslashes and an 'n' give one backslash and 'n', no line feed.
        ++i;
    }
    return value;
}

std::string EscapeKeyValue(std::string_view value) {
    std::string raw;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const std::size_t escape = Escaped.find(value[i]);
        // Blanks around a value do not count, so only an outer blank needs
        // its escape.
        const bool outer = i == 0 || i + 1 == value.size();
        // " a b " becomes "\sa b\s"; a tab or line end is escaped wherever it stands, which keeps
        // the value on one line.
        if (escape == std::string_view::npos || (value[i] == ' ' && !outer)) {
            raw += value[i];
        } else {
            raw += '\\';
            raw += EscapeLetters[escape];
        }
    }
    return raw;
}

} // namespace kestra
