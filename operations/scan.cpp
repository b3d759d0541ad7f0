/*
 * Unpacks the selected archives into a new scratch folder and runs the scan program on the result,
 * both as lines of one command script. The folder has to exist before the session is set up and is
 * removed once the session has returned. What the deletion leaves behind is reported but does not
 * change the result.
 */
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
TOperationResult AddScanLine(const TOperationContext& context, TCommandScript& script) {
    if (BreaksLine(context.ScanProgramName)) {
        return ReportFailure(context, Caption,
                             "The scan program " + DisplayName(context.ScanProgramName) +
                                 " cannot stand on a command line. Choose another one in "
                                 "Path Setup.");
    }
    script.Lines.push_back(QuoteProgram(context.ScanProgramName) + " " + QuoteWord("*") + "\n");
    return TOperationResult::Done();
}

TOperationResult ExtractAndScan(const TOperationContext& context,
                                const std::vector<TSelectedArchive>& archives,
                                TCommandScript& script) {
    TOperationResult extracted =
        AddPartOfEach(context, Caption, script, archives, [&](const TSelectedArchive& archive) {
            // The full path is needed because the session works in the scratch folder, not beside
            // the archive.
            return archive.Object->ExtractAllCommand(script,
                                                     JoinPath(context.Source.Path, archive.Name));
        });
    // The scan line comes last, as the scanner can only read what is already unpacked. If the
    // extraction part did not end in Done, its result goes back and no scan line is added.
    return extracted.Code == TOutcome::Done ? AddScanLine(context, script) : extracted;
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
    const TOperationResult result =
        RunCommandSession(context, Caption, scratch->Path(), [&](TCommandScript& script) {
            return ExtractAndScan(context, archives, script);
        });
    // Removed by hand, not left to the destructor, which would drop the list of failures.
    ReportTreeFailures(context.Ui, Caption, "deleted", scratch->Remove());
    return result;
}

} // namespace kestra
