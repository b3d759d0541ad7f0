/*
 * Turns list entries into Info-ZIP patterns in which only a star added here is wild.
 */
#include "tools/common/wildcard.h"

namespace kestra {

std::string EscapeInfoZipPattern(std::string_view name) {
    constexpr std::string_view special = "\\*?[";
    std::string escaped;
    escaped.reserve(name.size() + 4);
    for (std::size_t i = 0; i < name.size(); ++i) {
        // A dash needs the escape only in first place: "-a[1]" becomes "\-a\[1]". The ']' stays as
        // it is, since without a wild '[' it has no special meaning.
        const bool leadingDash = i == 0 && name[i] == '-';
        if (leadingDash || special.find(name[i]) != std::string_view::npos) {
            escaped += '\\';
        }
        escaped += name[i];
    }
    return escaped;
}

std::string InfoZipPattern(const TListEntry& entry) {
    switch (entry.Kind) {
    case TEntryKind::Everything:
        return "*";
    case TEntryKind::FolderContents:
        // Info-ZIP's '*' goes on across '/', so this takes the whole tree.
        return EscapeInfoZipPattern(entry.Name) + "/*";
    case TEntryKind::Name:
        break;
    }
    return EscapeInfoZipPattern(entry.Name);
}

} // namespace kestra
