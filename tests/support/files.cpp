/*
 * Reads, writes and inspects files for the tests, reporting failure through return values. The
 * checks use lstat, so they describe a link itself and not its target.
 */
#include "files.h"

#include "platform/files.h"

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace kestra::test {

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

bool WriteFile(const std::string& path, const std::string& content, std::time_t modified) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << content;
    // Flushing here brings a failed write to light before success is reported.
    if (!file.flush()) {
        return false;
    }
    // Closed before the times are set, so that nothing written through the stream can move them
    // again. The access time gets the same value, in whole seconds.
    file.close();
    const timespec times[2] = {{modified, 0}, {modified, 0}};
    return modified == 0 || ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

bool Exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

unsigned ModeOf(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return 0;
    }
    return info.st_mode & 07777;
}

std::vector<std::string> Names(const std::string& folder) {
    std::vector<TFolderNode> entries;
    // The order in which a folder is listed is not fixed, hence the sort below.
    ListNodes(folder, entries);
    std::vector<std::string> names;
    for (const TFolderNode& entry : entries) {
        names.push_back(entry.Name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace kestra::test
