#include "tools/common/tool.h"

#include <cstdio>
#include <string>

namespace kestra {

void TTool::Say(std::string_view text) const {
    std::string line(Name);
    line += ": ";
    line += text;
    line += '\n';
    std::fflush(stdout);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

} // namespace kestra
