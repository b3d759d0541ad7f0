#include "shell/shellpaths.h"

#include "platform/files.h"
#include "platform/places.h"

namespace kestra {

bool ChangeDriveAndDir(const std::string& path) {
    if (!SetCurrentDirectory(path)) {
        return false;
    }
    // A place remembers absolute folders only: a relative path is noted as
    // the folder it led to.
    const std::string folder = (!path.empty() && path.front() == '/') ? path : CurrentDirectory();
    RememberFolder(PlaceOf(folder, ListPlaces()), folder);
    return true;
}

std::vector<std::string> FillDriveList() {
    return ListPlaces();
}

} // namespace kestra
