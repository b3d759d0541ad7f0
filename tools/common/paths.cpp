/*
 * Builds path strings for argument words and for files that sit beside a given one.
 */
#include "tools/common/paths.h"

#include "platform/files.h"

namespace kestra {

std::string PathArgument(const std::string& path) {
    return path.starts_with('-') ? "./" + path : path;
}

std::string BesideFile(const std::string& path, const std::string& name) {
    const std::string folder = ParentOf(path);
    // The root already ends in '/', so no second one is put in.
    return IsRoot(folder) ? folder + name : folder + "/" + name;
}

} // namespace kestra
