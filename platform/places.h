#pragma once

// "Drives" on Linux: the places that hold files. The home folder comes first,
// then "/", then every mounted real file system. Each place remembers the
// folder last used on it, as each DOS drive keeps its own current directory.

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

// The folder last used on place (the place itself when none was), and the
// way to note a new one.
std::string LastFolderOn(const std::string& place);
void RememberFolder(const std::string& place, const std::string& folder);

} // namespace kestra
