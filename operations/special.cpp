#include "operations/special.h"

#include "drivers/uueobject.h"
#include "operations/caretitem.h"
#include "operations/commandsession.h"

#include <functional>

namespace kestra {

namespace {

// The part of object's line for name, in script.
using TSlot = std::function<TCommandPart(TCompressionObject& object, const TCommandScript& script,
                                         const std::string& name)>;

// Runs the slot of object on the caret line's bare name in a session in the
// pane's folder; object none means the one of the name's archive type, and
// a name of no archive type gets a beep and no session.
TOperationResult RunOnItem(const TOperationContext& context, std::string_view caption,
                           TCompressionObject* object, const TSlot& slot) {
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
    return RunCommandSession(context, caption, context.Source.Path, [&](TCommandScript& script) {
        return AddPart(context, caption, script, slot(*object, script, item->Name));
    });
}

// The line of the UUE driver that line names, on the caret file.
using TUueLine = TCommandPart (TUueObject::*)(const std::string& file) const;

TOperationResult RunUue(const TOperationContext& context, std::string_view caption, TUueLine line) {
    auto* uue = dynamic_cast<TUueObject*>(context.Archivers.ArchiverById(TArchiverId::Uue));
    if (uue == nullptr) {
        context.Ui.Beep();
        return TOperationResult::Cancelled();
    }
    return RunOnItem(context, caption, uue,
                     [uue, line](TCompressionObject&, const TCommandScript&,
                                 const std::string& name) { return (uue->*line)(name); });
}

// The slot of the caret file's own archive type.
using TArchiveSlot = TCommandPart (TCompressionObject::*)(const TCommandScript& script,
                                                          const std::string& archive);

TOperationResult RunArchiveSlot(const TOperationContext& context, std::string_view caption,
                                TArchiveSlot slot) {
    return RunOnItem(context, caption, nullptr,
                     [slot](TCompressionObject& object, const TCommandScript& script,
                            const std::string& name) { return (object.*slot)(script, name); });
}

} // namespace

TOperationResult UuEncode(const TOperationContext& context) {
    return RunUue(context, "UUEncode", &TUueObject::EncodeCommand);
}

TOperationResult UuDecode(const TOperationContext& context) {
    return RunUue(context, "UUDecode", &TUueObject::DecodeCommand);
}

TOperationResult FixArchive(const TOperationContext& context) {
    return RunArchiveSlot(context, "Fix", &TCompressionObject::FixCommand);
}

TOperationResult TestArchive(const TOperationContext& context) {
    return RunArchiveSlot(context, "Test", &TCompressionObject::TestCommand);
}

TOperationResult CommentArchive(const TOperationContext& context) {
    return RunArchiveSlot(context, "Comment", &TCompressionObject::CommentCommand);
}

TOperationResult SelfExtract(const TOperationContext& context) {
    return RunArchiveSlot(context, "Self Extracting", &TCompressionObject::SelfExtractCommand);
}

} // namespace kestra
