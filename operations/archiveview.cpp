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
    if (object == nullptr) {
        context.Ui.Beep();
        return TOperationResult::Cancelled();
    }
    return RunCommandSession(context, Caption, source.Path, [&] {
        const std::string listFile = IncludeListName(1);
        return ListAndLine(context, Caption, *object, listFile, &source.Selection, [&] {
            return object->ViewFilesCommand(source.ArchivePath, listFile, true);
        });
    });
}

// The archives go by their bare names: the session runs in their folder.
TOperationResult ListArchives(const TOperationContext& context) {
    const std::vector<TSelectedArchive> archives = SelectedArchives(context);
    if (archives.empty()) {
        return TOperationResult::Cancelled();
    }
    return RunCommandSession(context, Caption, context.Source.Path, [&] {
        for (const TSelectedArchive& archive : archives) {
            if (TSlotResult line = archive.Object->ListCommand(archive.Name); line.Failed()) {
                return ReportFailure(context, Caption, line.Reason);
            }
        }
        return TOperationResult::Done();
    });
}

} // namespace

TOperationResult ArchiveView(const TOperationContext& context) {
    if (NothingSelected(context)) {
        return TOperationResult::Cancelled();
    }
    return context.Source.ArchiveId != TArchiverId::None ? ViewMembers(context)
                                                         : ListArchives(context);
}

} // namespace kestra
