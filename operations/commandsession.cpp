/*
 * Takes a shell operation from an empty script to a started session. The callback fills the script
 * through AddPart, which shows a failed part's reason and returns it, and each later step is
 * reached only when the one before it succeeded. A busy runner is answered with a beep instead of
 * a message box.
 */
#include "operations/commandsession.h"

#include "operations/waitcursor.h"

namespace kestra {

bool RefuseEmptySelection(const TOperationContext& context) {
    if (!context.Source.Selection.empty()) {
        return false;
    }
    context.Ui.Beep();
    return true;
}

TOperationResult ReportFailure(const TOperationContext& context, std::string_view caption,
                               std::string message) {
    // The box must come first: the move below gives the text away to the result.
    context.Ui.MessageBox(message, caption, TIcon::Exclamation, TButtons::Ok);
    return TOperationResult::Failed(std::move(message));
}

TOperationResult AddPart(const TOperationContext& context, std::string_view caption,
                         TCommandScript& script, TCommandPart part) {
    if (part.Failed()) {
        return ReportFailure(context, caption, std::move(part.Reason));
    }
    script.Add(std::move(part));
    return TOperationResult::Done();
}

TOperationResult RunCommandSession(const TOperationContext& context, std::string_view caption,
                                   const std::string& folder, const TScriptWriter& write) {
    if (context.Runner.IsRunning()) {
        context.Ui.Beep();
        return TOperationResult::Failed("The Kestra Shell is still running.");
    }
    const TWaitCursor wait(context.Ui);
    TCommandScript script = StartCommandScript(context.Shell);
    // Passed on without a box, since the callback has shown its own failures and a second message
    // would repeat them.
    if (TOperationResult written = write(script); written.Code != TOutcome::Done) {
        return written;
    }
    if (std::string fault = WriteCommandScript(script); !fault.empty()) {
        return ReportFailure(context, caption, std::move(fault));
    }
    // A copy, so that this run's folder and passwords do not stay behind in the context's options.
    TSessionOptions options = context.Session;
    options.Folder = folder;
    options.Passwords = std::move(script.Passwords);
    if (TSessionResult session = context.Runner.Run(options); !session.Ran()) {
        return ReportFailure(context, caption, std::move(session.Message));
    }
    return TOperationResult::Done();
}

} // namespace kestra
