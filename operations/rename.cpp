/*
 * Asks for a new name for the item at the caret and renames it by a single call that refuses to
 * replace an existing item. No item, a dismissed dialog or an unchanged name ends as cancelled; an
 * empty name or a system error is shown and returned as failed.
 */
#include "operations/rename.h"

#include "operations/caretitem.h"
#include "platform/files.h"
#include "shell/shellpaths.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <string>

namespace kestra {

namespace {

constexpr const char* EmptyName = "The new name is empty";

// Why from could not be renamed to to; none when it was.
std::optional<std::string> RenameReason(const std::string& from, const std::string& to) {
    const int error = RenameNoReplaceAt(AT_FDCWD, from, AT_FDCWD, to);
    return error == 0 ? std::nullopt : std::optional(ErrorText(error));
}

} // namespace

TOperationResult Rename(const TOperationContext& context) {
    const TListLine* item = CaretItemOrBeep(context);
    if (item == nullptr) {
        return TOperationResult::Cancelled();
    }
    const auto typed = context.Ui.InputDialog(
        "Rename File", "Enter new name of file:", item->Name, TypedNameLength, false,
        item->IsDirectory ? TPreselect::WholeText : TPreselect::NameWithoutExtension);
    // The name offered, taken as it is, renames nothing: no error to tell.
    if (!typed || *typed == item->Name) {
        return TOperationResult::Cancelled();
    }
    const std::string& folder = context.Source.Path;
    const std::string target = TypedPath(folder, *typed);
    // The system is not asked about an empty name, which gets a message of its own.
    const std::optional<std::string> reason =
        typed->empty() ? std::optional<std::string>(EmptyName)
                       : RenameReason(JoinPath(folder, item->Name), target);
    TOperationResult result;
    if (reason) {
        const std::string message = "Rename Error\n" + *reason;
        context.Ui.MessageBox(message, "Error", TIcon::None, TButtons::Ok);
        result = TOperationResult::Failed(message);
    } else if (ParentOf(target) == folder) {
        result.Caret = BaseNameOf(target);
    }
    return result;
}

} // namespace kestra
