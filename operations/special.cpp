#include "operations/special.h"

#include "operations/caretitem.h"
#include "operations/commandsession.h"

#include <functional>

namespace kestra {

namespace {

using TSlot = std::function<TSlotResult(TCompressionObject& object, const std::string& name)>;

// Runs the slot of object on the caret line's bare name in a session in the
// pane's folder; object none means the one of the name's archive type, and
// a name of no archive type gets a beep and no session.
TOperationResult RunOnItem(const TOperationContext& context, std::string_view caption,
                           TCompressionObject* object, const TSlot& slot, unsigned refresh) {
    const TListLine* item = CaretItemOrBeep(context);
    if (item == nullptr) {
        return TOperationResult::Cancelled();
    }
    if (object == nullptr) {
        object = context.Archivers.ArchiverByName(item->Name);
    }
    if (object == nullptr || item->IsDirectory) {
        context.Ui.Beep();
        return TOperationResult::Cancelled();
    }
    TOperationResult result = RunCommandSession(context, caption, context.Source.Path, [&] {
        return SlotOutcome(context, caption, slot(*object, item->Name));
    });
    result.Refresh = refresh;
    return result;
}

TOperationResult RunUue(const TOperationContext& context, std::string_view caption,
                        const TSlot& slot) {
    TCompressionObject* uue = context.Archivers.ArchiverById(TArchiverId::Uue);
    if (uue == nullptr) {
        context.Ui.Beep();
        return TOperationResult::Cancelled();
    }
    return RunOnItem(context, caption, uue, slot, RefreshSource);
}

// The slot of the caret file's own archive type.
using TArchiveSlot = TSlotResult (TCompressionObject::*)(const std::string& archive);

TOperationResult RunArchiveSlot(const TOperationContext& context, std::string_view caption,
                                TArchiveSlot slot, unsigned refresh) {
    return RunOnItem(
        context, caption, nullptr,
        [slot](TCompressionObject& object, const std::string& name) {
            return (object.*slot)(name);
        },
        refresh);
}

} // namespace

// The list file is passed on as it always was; the UUE driver writes none.
TOperationResult UuEncode(const TOperationContext& context) {
    return RunUue(context, "UUEncode", [](TCompressionObject& uue, const std::string& name) {
        return uue.UncompressCommand(name, IncludeListName(1), true);
    });
}

TOperationResult UuDecode(const TOperationContext& context) {
    return RunUue(context, "UUDecode", [](TCompressionObject& uue, const std::string& name) {
        return uue.CompressCommand(name, IncludeListName(1), false);
    });
}

TOperationResult FixArchive(const TOperationContext& context) {
    return RunArchiveSlot(context, "Fix", &TCompressionObject::FixCommand, RefreshSource);
}

TOperationResult TestArchive(const TOperationContext& context) {
    return RunArchiveSlot(context, "Test", &TCompressionObject::TestCommand, RefreshNone);
}

TOperationResult CommentArchive(const TOperationContext& context) {
    return RunArchiveSlot(context, "Comment", &TCompressionObject::CommentCommand, RefreshSource);
}

TOperationResult SelfExtract(const TOperationContext& context) {
    return RunArchiveSlot(context, "Self Extracting", &TCompressionObject::SelfExtractCommand,
                          RefreshSource);
}

} // namespace kestra
