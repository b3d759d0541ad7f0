#include "operations/rename.h"

#include "operations/caretitem.h"
#include "platform/files.h"
#include "shell/shellpaths.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace kestra {

namespace {

// Where the file system cannot refuse a replacement itself: a file is
// linked under the new name, which fails when the name is taken, and then
// unlinked under the old one. A folder, and a file where the file system
// has no hard links, is renamed after a check, with the small window
// between the two left open.
int RenameByHand(const std::string& from, const std::string& to) {
    struct stat st {};
    if (::lstat(from.c_str(), &st) != 0) {
        return errno;
    }
    if (!S_ISDIR(st.st_mode)) {
        if (::link(from.c_str(), to.c_str()) == 0) {
            return ::unlink(from.c_str()) == 0 ? 0 : errno;
        }
        if (errno != EPERM && errno != EOPNOTSUPP) {
            return errno;
        }
    }
    if (::lstat(to.c_str(), &st) == 0) {
        return EEXIST;
    }
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Renames from to to unless to exists; 0 or the system's error number
// (EEXIST when to exists).
int RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    // EINVAL: the file system does not offer the flag; ENOSYS: the kernel.
    return errno == EINVAL || errno == ENOSYS ? RenameByHand(from, to) : errno;
}

constexpr const char* EmptyName = "The new name is empty";

// Why from could not be renamed to to; none when it was.
std::optional<std::string> RenameReason(const std::string& from, const std::string& to) {
    const int error = RenameNoReplace(from, to);
    return error == 0 ? std::nullopt : std::optional(ErrorText(error));
}

} // namespace

TOperationResult Rename(const TOperationContext& context) {
    const TListLine* item = CaretItem(context);
    if (item == nullptr) {
        return TOperationResult::Cancelled();
    }
    const auto typed = context.Ui.InputDialog(
        "Rename File", "Enter new name of file:", item->Name, TypedNameLength, false,
        item->IsDirectory ? TPreselect::WholeText : TPreselect::NameWithoutExtension);
    if (!typed) {
        return TOperationResult::Cancelled();
    }
    const std::string& folder = context.Source.Path;
    const std::string target = TypedPath(folder, *typed);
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
    result.Refresh = RefreshSource;
    return result;
}

} // namespace kestra
