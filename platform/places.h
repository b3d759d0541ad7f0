#pragma once

// "Drives" on Linux: the places that hold files. The home folder comes first,
// then "/", then every mounted real file system.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kestra {

// The home folder, "/", then the mount points of real file systems from
// /proc/self/mounts (no proc, sysfs, cgroup, devpts, tmpfs under /run and
// the like), each once.
std::vector<std::string> ListPlaces();

// The mount points of real file systems in a mount table in the form of
// /proc/self/mounts, in table order, each once.
std::vector<std::string> MountedPlaces(std::string_view mountTable);

// The place of a path: the entry of places that is the longest prefix of
// path at a '/' boundary ("/" when nothing longer matches).
std::string PlaceOf(const std::string& path, const std::vector<std::string>& places);

// The folder last used on each place of a drive list, whichever pane used
// it: choosing a place takes the user back to where work on it stopped.
class TPlaceMemory {
public:
    // places: the drive list's entries, in its order.
    explicit TPlaceMemory(std::vector<std::string> places);

    const std::vector<std::string>& Places() const { return PlaceList; }
    // The entry that folder belongs to (PlaceOf over the entries).
    std::string PlaceOf(const std::string& folder) const;
    // The folder last used on place; the place itself when none was.
    std::string LastFolderOn(const std::string& place) const;
    // Notes folder, a full path, as the one last used on its place.
    void Remember(const std::string& folder);

private:
    std::vector<std::string> PlaceList;
    std::map<std::string, std::string> LastFolders; // by place
};

} // namespace kestra
