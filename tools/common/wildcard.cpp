#include "tools/common/wildcard.h"

namespace kestra {

std::string EscapeInfoZipPattern(std::string_view name) {
    constexpr std::string_view special = "\\*?[";
    std::string escaped;
    escaped.reserve(name.size() + 4);
    for (std::size_t i = 0; i < name.size(); ++i) {
        const bool leadingDash = i == 0 && name[i] == '-';
        if (leadingDash || special.find(name[i]) != std::string_view::npos) {
            escaped += '\\';
        }
        escaped += name[i];
    }
    return escaped;
}

} // namespace kestra
