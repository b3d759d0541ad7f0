/*
 * Makes a uniquely named folder in the work directory and deletes it with its contents when the
 * owner is done. Folder holds the path while there is something to delete; a move or Remove
 * empties it, so two objects never delete the same tree.
 */
#include "operations/scratchfolder.h"

#include "operations/commandsession.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "shell/shellpaths.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kestra {

namespace {

// Why no scratch folder can be made in workFolder; empty when one can.
std::string WorkFolderFault(const std::string& workFolder) {
    // A link is followed: one to nothing names no folder.
    struct stat st {};
    if (workFolder.empty() || ::stat(workFolder.c_str(), &st) != 0) {
        return "The work directory " + DisplayName(workFolder) +
               " does not exist. Choose another one in Path Setup.";
    }
    if (!S_ISDIR(st.st_mode)) {
        return "The work directory " + DisplayName(workFolder) +
               " is not a directory. Choose another one in Path Setup.";
    }
    // Making an entry in a folder takes search permission as well as write permission.
    if (::access(workFolder.c_str(), W_OK | X_OK) != 0) {
        return "The work directory " + DisplayName(workFolder) +
               " cannot be written. Choose another one in Path Setup.";
    }
    return {};
}

} // namespace

std::optional<TScratchFolder> TScratchFolder::Make(const TOperationContext& context,
                                                   std::string_view caption,
                                                   std::string_view stem) {
    const std::string& workFolder = context.WorkDirectory;
    // Only the default work directory is made on demand; any other that is missing is reported. A
    // failure to make it shows up in the check below.
    if (workFolder == DefaultWorkDirectory()) {
        MakeFolders(workFolder);
    }
    if (const std::string fault = WorkFolderFault(workFolder); !fault.empty()) {
        ReportFailure(context, caption, fault);
        return std::nullopt;
    }
    std::string pattern = JoinPath(workFolder, std::string(stem) + ".XXXXXX");
    // mkdtemp overwrites the six X in place, so pattern then holds the real path.
    if (::mkdtemp(pattern.data()) == nullptr) {
        ReportFailure(context, caption,
                      "No scratch folder can be made in " + DisplayName(workFolder) + ": " +
                          ErrorText(errno) + ".");
        return std::nullopt;
    }
    return TScratchFolder(std::move(pattern));
}

TScratchFolder::TScratchFolder(TScratchFolder&& other) noexcept
    : Folder(std::exchange(other.Folder, {})) {}

TScratchFolder::~TScratchFolder() {
    Remove();
}

TTreeFailures TScratchFolder::Remove() {
    TTreeFailures failures;
    if (!Folder.empty()) {
        // Folder is emptied before the deletion, so a later call, such as the destructor's, does
        // nothing.
        DeleteTree(std::exchange(Folder, {}), failures);
    }
    return failures;
}

} // namespace kestra
