/*
 * Prints a front-end's messages and turns a list of problems into its exit status.
 */
#include "tools/common/tool.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace kestra {

std::vector<std::string> ArgumentWords(int argc, char** argv) {
    // With argc 3 the words are argv[1] and argv[2]; min keeps the range empty and valid when argc
    // is 0.
    return {argv + std::min(argc, 1), argv + argc};
}

void TTool::Say(std::string_view text) const {
    std::string line(Name);
    line += ": ";
    line += text;
    line += '\n';
    // Standard output is flushed first, so the message follows what was printed before it when
    // both go to one screen.
    std::fflush(stdout);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

void TTool::Say(const std::vector<std::string>& lines) const {
    for (const std::string& line : lines) {
        Say(line);
    }
}

int TTool::Finish(const std::vector<std::string>& problems) const {
    Say(problems);
    return problems.empty() ? ExitDone : ExitNotDone;
}

int TTool::Refuse(std::string_view text) const {
    Say(text);
    return ExitNotDone;
}

} // namespace kestra
