// pkunzip: PKUNZIP's lines done by Info-ZIP's unzip; printing goes to the
// print spooler.

#include "tools/common/backend.h"
#include "tools/common/pager.h"
#include "tools/zip/pkunzipline.h"

namespace kestra {
namespace {

constexpr TTool Tool("pkunzip");

// Unzip's output is collected whole in memory and then handed to lpr as its input. Lpr is looked
// for first, so that nothing is extracted when it cannot be printed.
int Print(const std::vector<std::string>& arguments) {
    if (!LocateBackend(Tool, Lpr)) {
        return ExitNotStarted;
    }
    TRunOptions extract;
    extract.CaptureOutput = true;
    TRunResult run = RunBackend(Tool, Unzip, arguments, extract);
    if (!run.Started) {
        return run.Status;
    }
    // What unzip did extract is printed even when some name matched nothing.
    TRunOptions print;
    print.Input = std::move(run.Output);
    const TRunResult printed = RunBackend(Tool, Lpr, {}, print);
    // A failure of unzip outranks the printing result, so a partial extraction is still reported
    // after its output was printed.
    return run.Status != ExitDone ? run.Status : printed.Status;
}

} // namespace
} // namespace kestra

int main(int argc, char** argv) {
    using namespace kestra;
    std::string error;
    const std::optional<TPkUnzipLine> line = ParsePkUnzipLine(ArgumentWords(argc, argv), error);
    if (!line) {
        Tool.Say(error);
        return ExitBadLine;
    }
    Tool.Say(line->Notices);
    const std::optional<std::vector<TListEntry>> entries =
        GatherEntries(Tool, line->ListFiles, line->Names);
    if (!entries) {
        return ExitBadLine;
    }
    const std::vector<std::string> arguments = UnzipArguments(*line, *entries);
    // A test goes the ordinary way even when the printer is the destination.
    if (line->Destination == TPkUnzipDestination::Printer && !line->Test) {
        return Print(arguments);
    }
    // Declared outside the if so that the pager lives until main returns, after unzip has run and
    // its status has been taken.
    std::optional<TScreenPager> pager;
    if (line->Paged) {
        pager.emplace();
    }
    return RunBackend(Tool, Unzip, arguments).Status;
}
