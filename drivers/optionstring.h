#pragma once

// A run of on/off options is stored as one settings value of '0' and '1'
// characters, one per option in a fixed order.

#include <span>
#include <string>
#include <string_view>

namespace kestra {

// Sets each flag from its character: on only for '1'. A value shorter than
// the run leaves the flags past its end off; further characters are ignored.
void ReadOptionString(std::string_view value, std::span<bool> flags);

std::string OptionString(std::span<const bool> flags);

} // namespace kestra
