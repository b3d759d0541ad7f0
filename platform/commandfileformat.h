#pragma once

// What Kestra and its runner agree on about the command file. The runner
// links nothing above platform/, so the agreement lives here, once.

#include <string_view>

namespace kestra {

// The environment variable that names the command file to the runner.
inline constexpr const char* CommandFileVariable = "KESTRA_COMMAND_FILE";

// A line of its own that turns the runner's pause after each command off.
inline constexpr std::string_view NoPromptDirective = "$NOPROMPT";

} // namespace kestra
