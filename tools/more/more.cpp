// more: DOS MORE, which the ARJ view line pipes its output into. Its input
// goes through the pager that the other front-ends' screen views use: less,
// which waits at the end until the user leaves it, so that the member is
// read before the session's window closes; the system's more where less is
// missing. When standard output is no terminal the input passes as it is.

#include "tools/common/pager.h"
#include "tools/common/showfiles.h"
#include "tools/common/tool.h"

#include <unistd.h>

namespace kestra {
namespace {

constexpr TTool Tool("more");

} // namespace
} // namespace kestra

int main(int argc, char** argv) {
    using namespace kestra;
    if (!ArgumentWords(argc, argv).empty()) {
        Tool.Say("pages its input only; a file to page is given as \"more < NAME\".");
        return ExitBadLine;
    }
    const TScreenPager pager;
    CopyToOutput(STDIN_FILENO);
    return ExitDone;
}
