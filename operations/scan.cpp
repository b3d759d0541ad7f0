#include "operations/scan.h"

#include "drivers/commandline.h"
#include "operations/commandsession.h"
#include "operations/scratchfolder.h"
#include "operations/selectedarchive.h"
#include "operations/treereport.h"
#include "platform/files.h"
#include "shell/shellpaths.h"

namespace kestra {

namespace {

constexpr std::string_view Caption = "Scan";

// The scanner is handed "*", not the shell's expansion of it: it takes
// every file of the folder, hidden ones too.
TOperationResult AppendScanLine(const TOperationContext& context) {
    if (BreaksLine(context.ScanProgramName)) {
        return ReportFailure(context, Caption,
                             "The scan program " + DisplayName(context.ScanProgramName) +
                                 " cannot stand on a command line. Choose another one in "
                                 "Path Setup.");
    }
    return AppendOperationLine(context, Caption,
                               QuoteProgram(context.ScanProgramName) + " " + QuoteWord("*") + "\n");
}

TOperationResult ExtractAndScan(const TOperationContext& context,
                                const std::vector<TSelectedArchive>& archives) {
    for (const TSelectedArchive& archive : archives) {
        const TSlotResult line =
            archive.Object->ExtractAllCommand(JoinPath(context.Source.Path, archive.Name));
        if (line.Failed()) {
            return ReportFailure(context, Caption, line.Reason);
        }
    }
    return AppendScanLine(context);
}

} // namespace

TOperationResult Scan(const TOperationContext& context) {
    if (context.Source.Selection.empty() || context.Source.ArchiveId != TArchiverId::None) {
        context.Ui.Beep();
        return TOperationResult::Cancelled();
    }
    const std::vector<TSelectedArchive> archives = SelectedArchives(context);
    if (archives.empty()) {
        return TOperationResult::Cancelled();
    }
    std::optional<TScratchFolder> scratch = TScratchFolder::Make(context, Caption, "qorscan.dir");
    if (!scratch) {
        return TOperationResult::Failed("No scratch folder could be made.");
    }
    const TOperationResult result = RunCommandSession(
        context, Caption, scratch->Path(), [&] { return ExtractAndScan(context, archives); });
    ReportTreeFailures(context.Ui, Caption, "deleted", scratch->Remove());
    return result;
}

} // namespace kestra
