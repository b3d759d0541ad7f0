#include "operations/archiveview.h"

#include "operations/commandsession.h"
#include "platform/files.h"

#include <vector>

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
        if (TSlotResult list = object->WriteIncludeList(listFile, &source.Selection);
            list.Failed()) {
            return ReportFailure(context, Caption, list.Reason);
        }
        return SlotOutcome(context, Caption,
                           object->ViewFilesCommand(source.ArchivePath, listFile, true));
    });
}

struct TListing {
    TCompressionObject* Object;
    std::string Name;
};

// The selected files that name an archive; other files and folders are
// passed over.
std::vector<TListing> SelectedArchives(const TOperationContext& context) {
    std::vector<TListing> archives;
    for (const TListLine& line : context.Source.Selection) {
        if (line.IsDirectory) {
            continue;
        }
        if (TCompressionObject* object = context.Archivers.ArchiverByName(line.Name)) {
            archives.push_back({object, line.Name});
        }
    }
    return archives;
}

// The archives go by their bare names: the session runs in their folder.
TOperationResult ListArchives(const TOperationContext& context) {
    const std::vector<TListing> archives = SelectedArchives(context);
    if (archives.empty()) {
        return TOperationResult::Cancelled();
    }
    return RunCommandSession(context, Caption, context.Source.Path, [&] {
        for (const TListing& archive : archives) {
            if (TSlotResult line = archive.Object->ListCommand(archive.Name); line.Failed()) {
                return ReportFailure(context, Caption, line.Reason);
            }
        }
        return TOperationResult::Done();
    });
}

} // namespace

TOperationResult ArchiveView(const TOperationContext& context) {
    if (context.Source.Selection.empty()) {
        context.Ui.Beep();
        return TOperationResult::Cancelled();
    }
    return context.Source.ArchiveId != 0 ? ViewMembers(context) : ListArchives(context);
}

} // namespace kestra
