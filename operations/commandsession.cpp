#include "operations/commandsession.h"

#include "operations/waitcursor.h"
#include "platform/files.h"

namespace kestra {

namespace {

std::string CommandFileFault() {
    return "The command file " + DisplayName(CommandFileName()) + " cannot be written.";
}

} // namespace

bool NothingSelected(const TOperationContext& context) {
    if (!context.Source.Selection.empty()) {
        return false;
    }
    context.Ui.Beep();
    return true;
}

TOperationResult ReportFailure(const TOperationContext& context, std::string_view caption,
                               std::string message) {
    context.Ui.MessageBox(message, caption, TIcon::Exclamation, TButtons::Ok);
    return TOperationResult::Failed(std::move(message));
}

TOperationResult SlotOutcome(const TOperationContext& context, std::string_view caption,
                             const TSlotResult& slot) {
    return slot.Failed() ? ReportFailure(context, caption, slot.Reason) : TOperationResult::Done();
}

TOperationResult ListAndLine(const TOperationContext& context, std::string_view caption,
                             TCompressionObject& object, const std::string& listFile,
                             const TSelection* selection,
                             const std::function<TSlotResult()>& line) {
    if (TSlotResult list = object.WriteIncludeList(listFile, selection); list.Failed()) {
        return ReportFailure(context, caption, list.Reason);
    }
    return SlotOutcome(context, caption, line());
}

TOperationResult AppendOperationLine(const TOperationContext& context, std::string_view caption,
                                     const std::string& line) {
    return AppendCommand(line) ? TOperationResult::Done()
                               : ReportFailure(context, caption, CommandFileFault());
}

TOperationResult RunCommandSession(const TOperationContext& context, std::string_view caption,
                                   const std::string& folder, const TCommandWriter& write) {
    if (context.Runner.IsRunning()) {
        context.Ui.Beep();
        return TOperationResult::Failed("The Kestra Shell is still running.");
    }
    const TWaitCursor wait(context.Ui);
    if (!StartCommandFile(context.Shell)) {
        return ReportFailure(context, caption, CommandFileFault());
    }
    if (TOperationResult written = write(); written.Code != TOutcome::Done) {
        return written;
    }
    TSessionOptions options = context.Session;
    options.Folder = folder;
    if (TSessionResult session = context.Runner.Run(options); !session.Ran()) {
        return ReportFailure(context, caption, std::move(session.Message));
    }
    return TOperationResult::Done();
}

} // namespace kestra
