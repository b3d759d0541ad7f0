#include "app/commandline.h"
#include "app/kestraapp.h"
#include "app/kestrasettings.h"
#include "app/listcommand.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

using kestra::TCommandAction;
using kestra::TCommandLine;

TCommandLine Parse(int argc, char** argv) {
    return kestra::ParseCommandLine({argv + 1, argv + argc});
}

// The exit status of a command line that opens no window; none for one that
// does.
std::optional<int> RunWithoutWindow(const TCommandLine& line) {
    switch (line.Action) {
    case TCommandAction::Help:
        std::fputs(kestra::UsageText().c_str(), stdout);
        return 0;
    case TCommandAction::Version:
        std::printf("kestra %s\n", kestra::KestraVersion);
        return 0;
    case TCommandAction::List:
        return kestra::ListArchive(line.Paths.front());
    case TCommandAction::Error:
        std::fprintf(stderr, "kestra: %s\n%s", line.Error.c_str(), kestra::UsageText().c_str());
        return 2;
    case TCommandAction::Open:
        break;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    // Help, version, listing and their misuse need no display, so they run
    // before the application, which does not start without one. The line is
    // read again once the application has taken its own options out.
    const TCommandLine early = Parse(argc, argv);
    if (early.Action != TCommandAction::Open && !early.QtMayTake) {
        return *RunWithoutWindow(early);
    }
    kestra::TKestraApp app(argc, argv);
    const TCommandLine line = Parse(argc, argv);
    if (const std::optional<int> status = RunWithoutWindow(line)) {
        return *status;
    }
    app.InitMainWindow(line.Paths);
    return kestra::TKestraApp::exec();
}
