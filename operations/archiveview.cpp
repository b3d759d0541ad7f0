/*
 * Builds the commands that show archives or their members, and runs them as one session in the
 * source pane's folder. ArchiveView turns away an empty selection, then goes by the source's
 * ArchiveId: with a kind set, one command views the selected members; with None, each selected
 * archive gets a list command of its own. The script is filled in by a lambda handed to
 * RunCommandSession.
 */
#include "operations/archiveview.h"

#include "operations/commandsession.h"
#include "operations/selectedarchive.h"
#include "platform/files.h"

namespace kestra {

namespace {

constexpr std::string_view Caption = "Archive View";

TOperationResult ViewMembers(const TOperationContext& context) {
    const TPaneState& source = context.Source;
    TCompressionObject* object = context.Archivers.ArchiverById(source.ArchiveId);
    // Without an archiver for this kind there is no command to build, so it ends before a session
    // is started.
    if (object == nullptr) {
        context.Ui.Beep();
        return TOperationResult::Cancelled();
    }
    return RunCommandSession(context, Caption, source.Path, [&](TCommandScript& script) {
        return AddPart(
            context, Caption, script,
            object->ViewFilesCommand(script, source.ArchivePath,
                                     TListRequest{IncludeListName(1), &source.Selection}));
    });
}

// The archives go by their bare names: the session runs in their folder.
TOperationResult ListArchives(const TOperationContext& context) {
    const std::vector<TSelectedArchive> archives = SelectedArchives(context);
    // A selection that is not empty can still yield no archives; no session is started for an
    // empty script.
    if (archives.empty()) {
        return TOperationResult::Cancelled();
    }
    return RunCommandSession(context, Caption, context.Source.Path, [&](TCommandScript& script) {
        return AddPartOfEach(context, Caption, script, archives,
                             [&](const TSelectedArchive& archive) {
                                 return archive.Object->ListCommand(script, archive.Name);
                             });
    });
}

} // namespace

TOperationResult ArchiveView(const TOperationContext& context) {
    if (RefuseEmptySelection(context)) {
        return TOperationResult::Cancelled();
    }
    return context.Source.ArchiveId != TArchiverId::None ? ViewMembers(context)
                                                         : ListArchives(context);
}

} // namespace kestra
