#include "operations/createdirectory.h"

#include "platform/files.h"
#include "shell/shellpaths.h"

#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <string>

namespace kestra {

namespace {

constexpr const char* Caption = "Create New Directory";
// Long enough for any name, so that the system judges the length.
constexpr std::size_t NameLength = 4095;

// The reason the folder could not be made; none when it was.
std::optional<std::string> MakeFolder(const std::string& folder, const std::string& name) {
    // A "/" would make the folder somewhere else than the pane shows, or
    // fail on a missing folder on the way: only a name is taken.
    if (name.find('/') != std::string::npos) {
        return "A directory name cannot hold \"/\"";
    }
    if (::mkdir(JoinPath(folder, name).c_str(), 0777) != 0) {
        return ErrorText(errno);
    }
    return std::nullopt;
}

} // namespace

TOperationResult CreateDirectory(const TOperationContext& context) {
    const auto name =
        context.Ui.InputDialog(Caption, DisplayName(context.Source.Path), "", NameLength, false);
    // No name joins to the pane's own folder: there is nothing to make.
    if (!name || name->empty()) {
        return TOperationResult::Cancelled();
    }
    TOperationResult result;
    if (const auto reason = MakeFolder(context.Source.Path, *name)) {
        const std::string message =
            "Cannot create the directory " + DisplayName(*name) + ": " + *reason + ".";
        context.Ui.MessageBox(message, Caption, TIcon::Exclamation, TButtons::Ok);
        result = TOperationResult::Failed(message);
    } else {
        result.Caret = *name;
    }
    return result;
}

} // namespace kestra
