/*
 * Makes a uniquely named folder that is deleted with its contents when its object goes, and works
 * out temporary and absolute paths.
 */
#include "tools/common/scratchfolder.h"

#include "platform/files.h"

#include <cstdlib>
#include <ftw.h>
#include <unistd.h>

namespace kestra {

namespace {

int RemoveEntry(const char* path, const struct stat*, int type, struct FTW*) {
    // FTW_DEPTH reports a folder after what it holds, as FTW_DP, so rmdir comes when the contents
    // are gone.
    if (type == FTW_DP) {
        ::rmdir(path);
    } else {
        ::unlink(path);
    }
    // Zero keeps the walk going even when an entry could not be removed.
    return 0;
}

constexpr int OpenFolderLimit = 16;

} // namespace

TScratchFolder::TScratchFolder(const std::string& parent) {
    std::string name = (IsRoot(parent) ? parent : parent + "/") + ".kestra-XXXXXX";
    // mkdtemp writes the name it chose over the X's in place; on failure errno is left for the
    // caller.
    if (::mkdtemp(name.data()) != nullptr) {
        Path = std::move(name);
    }
}

TScratchFolder::~TScratchFolder() {
    if (!Path.empty()) {
        ::nftw(Path.c_str(), RemoveEntry, OpenFolderLimit, FTW_DEPTH | FTW_PHYS);
    }
}

std::string TemporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    // A relative TMPDIR is passed over just like an unset or empty one.
    return folder != nullptr && *folder == '/' ? folder : "/tmp";
}

std::string AbsolutePath(const std::string& path) {
    if (path.starts_with('/')) {
        return path;
    }
    const std::string current = CurrentDirectory();
    return IsRoot(current) ? current + path : current + "/" + path;
}

} // namespace kestra
