#pragma once

// Questions a front-end asks the user itself. They go to the terminal, not
// to standard input, which a line may have redirected from its list file.

#include "tools/common/tool.h"

#include <optional>
#include <string>

namespace kestra {

// Asks "name: question (y/n) " until the answer begins with y or n. None
// when there is no terminal to ask or it ends before an answer.
std::optional<bool> AskOnTerminal(const TTool& tool, const std::string& question);

} // namespace kestra
