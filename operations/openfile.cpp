#include "operations/openfile.h"

#include "operations/commandsession.h"
#include "platform/association.h"
#include "platform/files.h"
#include "platform/process.h"
#include "shell/shellpaths.h"

namespace kestra {

namespace {

// Always an argument vector, never a shell line, and the program by its full
// path, never looked up on PATH.
std::vector<std::string> OpeningCommand(const std::string& file, const std::string& editor) {
    if (auto associated = AssociatedCommand(file)) {
        return std::move(*associated);
    }
    if (FindProgram(file)) {
        return {file};
    }
    return {editor, file};
}

} // namespace

TOperationResult OpenFile(const TOperationContext& context) {
    const TPaneState& source = context.Source;
    if (!source.Caret || source.Caret->IsDirectory) {
        return TOperationResult::Cancelled();
    }
    const std::vector<std::string> argv =
        OpeningCommand(JoinPath(source.Path, source.Caret->Name), context.EditorName);
    std::string error;
    if (!StartDetached(argv, source.Path, &error)) {
        return ReportFailure(context, "Open error",
                             DisplayName(argv.front()) + " cannot be started: " + error);
    }
    return TOperationResult::Done();
}

} // namespace kestra
