/*
 * Converts between a run of flags and its '0'/'1' text by position, so what OptionString writes,
 * ReadOptionString restores for an equally long run.
 */
#include "drivers/optionstring.h"

namespace kestra {

void ReadOptionString(std::string_view value, std::span<bool> flags) {
    for (std::size_t i = 0; i < flags.size(); ++i) {
        flags[i] = i < value.size() && value[i] == '1';
    }
}

std::string OptionString(std::span<const bool> flags) {
    std::string value;
    value.reserve(flags.size());
    for (bool flag : flags) {
        value += flag ? '1' : '0';
    }
    return value;
}

} // namespace kestra
