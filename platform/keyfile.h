#pragma once

// Freedesktop key files: desktop entries, mimeapps.list, mimeinfo.cache.
// Groups of "key=value" lines under "[group]" headers. A line whose first
// non-blank is '#' is a comment; blanks around '=' and around the value do
// not count; keys are case-sensitive and a localised key (Name[de]) is a key
// of its own. Of two equal keys in a group the first counts. Lines end with
// LF or CR LF.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestra {

class TKeyFile {
public:
    explicit TKeyFile(std::string_view content);

    // The value of key in group with its string escapes undone; none when
    // the group has no such key.
    std::optional<std::string> Value(std::string_view group, std::string_view key) const;

    // The whole file with the value of key in group set to value (escaped
    // here); every other line is kept byte for byte. None when the group
    // has no such key.
    std::optional<std::string> WithValue(std::string_view group, std::string_view key,
                                         std::string_view value) const;

private:
    struct TLine {
        std::string Text; // without its line end
        std::string Ending;
    };
    struct TEntry {
        std::size_t Line = 0;
        std::string RawValue;
    };
    using TGroup = std::map<std::string, TEntry, std::less<>>;

    const TEntry* Find(std::string_view group, std::string_view key) const;

    std::vector<TLine> Lines;
    std::map<std::string, TGroup, std::less<>> Groups;
};

// The escapes of every string value: \s \n \t \r \\. Any other backslash
// is kept with the character after it, for the Exec quoting to read.
std::string UnescapeKeyValue(std::string_view raw);
std::string EscapeKeyValue(std::string_view value);

} // namespace kestra
