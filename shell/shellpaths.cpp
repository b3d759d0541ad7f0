#include "shell/shellpaths.h"

#include "platform/places.h"

namespace kestra {

std::string JoinPath(const std::string& dir, const std::string& name) {
    // Only the length decides, as it always has: "" and a name give the bare
    // name, and a dir with a trailing '/' gets a second one ("/a//b", which
    // the file system reads as "/a/b").
    if (dir.size() > 1) {
        return dir + "/" + name;
    }
    return dir + name;
}

std::vector<std::string> FillDriveList() {
    return ListPlaces();
}

} // namespace kestra
