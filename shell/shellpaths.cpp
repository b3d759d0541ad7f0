/*
 * Hands on the platform's list of places unchanged, in its order.
 */
#include "shell/shellpaths.h"

#include "platform/places.h"

namespace kestra {

std::vector<std::string> FillDriveList() {
    return ListPlaces();
}

} // namespace kestra
