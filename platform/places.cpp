/*
 * Finds the places a user's files can live in and remembers the last folder visited on each.
 * ListPlaces puts the home directory first, "/" next and then the mount points that MountedPlaces
 * accepts from the kernel's table, without duplicates. TPlaceMemory works on such a list: PlaceOf
 * assigns a folder to the deepest place that contains it, Remember stores the folder under that
 * place, and LastFolderOn looks it up by the same text.
 */
#include "platform/places.h"

#include "platform/files.h"

#include <algorithm>
#include <array>

namespace kestra {

namespace {

using namespace std::string_view_literals;

// Kernel and service file systems: they hold no user files. overlay is not
// among them, since containers mount their "/" with it.
constexpr std::array PseudoFileSystems = {
    "proc"sv,     "sysfs"sv,    "cgroup"sv,    "cgroup2"sv,    "devpts"sv,      "devtmpfs"sv,
    "mqueue"sv,   "debugfs"sv,  "tracefs"sv,   "securityfs"sv, "pstore"sv,      "bpf"sv,
    "configfs"sv, "fusectl"sv,  "hugetlbfs"sv, "autofs"sv,     "binfmt_misc"sv, "rpc_pipefs"sv,
    "nsfs"sv,     "efivarfs"sv, "selinuxfs"sv,
};

// Whatever is mounted here belongs to the system (tmpfs under /run, the
// per-user gvfs mounts, /dev/shm), however real its file system.
constexpr std::array SystemFolders = {"/proc"sv, "/sys"sv, "/dev"sv, "/run"sv};

// Matches whole components: "/run" holds "/run/media" but not "/runner", where the character at
// index 4 is 'n'. A folder ending in '/', such as the root, already ends at a component. The size
// test comes before the index, which would otherwise reach past an equal path.
bool IsUnder(std::string_view path, std::string_view folder) {
    return !folder.empty() && path.starts_with(folder) &&
           (path.size() == folder.size() || folder.back() == '/' || path[folder.size()] == '/');
}

bool IsOctalDigit(char c) {
    return c >= '0' && c <= '7';
}

// The mount table writes blank, tab, newline and backslash as \ooo.
std::string DecodeMountField(std::string_view field) {
    std::string decoded;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && IsOctalDigit(field[i + 1]) &&
            IsOctalDigit(field[i + 2]) && IsOctalDigit(field[i + 3])) {
            // "\040" gives 0 * 64 + 4 * 8 + 0 = 32, the blank. A backslash without three octal
            // digits after it is kept as it is.
            decoded += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                         (field[i + 3] - '0'));
            i += 3;
        } else {
            decoded += field[i];
        }
    }
    return decoded;
}

// The first count blank-separated fields of line.
std::vector<std::string_view> Fields(std::string_view line, std::size_t count) {
    std::vector<std::string_view> fields;
    std::size_t start = line.find_first_not_of(' ');
    while (fields.size() < count && start != std::string_view::npos) {
        const std::size_t end = line.find(' ', start);
        // For the last field end is npos, so substr takes the rest and the next search ends the
        // loop. The views point into line and last only as long as its text.
        fields.push_back(line.substr(start, end - start));
        start = line.find_first_not_of(' ', end);
    }
    return fields;
}

// Expects the mount point already decoded. The leading '/' keeps out table entries that are
// mounted on no path.
bool IsUserPlace(const std::string& mountPoint, std::string_view fileSystem) {
    const auto under = [&](std::string_view folder) { return IsUnder(mountPoint, folder); };
    return !mountPoint.empty() && mountPoint.front() == '/' &&
           std::find(PseudoFileSystems.begin(), PseudoFileSystems.end(), fileSystem) ==
               PseudoFileSystems.end() &&
           std::none_of(SystemFolders.begin(), SystemFolders.end(), under);
}

void AddOnce(std::vector<std::string>& places, std::string place) {
    if (std::find(places.begin(), places.end(), place) == places.end()) {
        places.push_back(std::move(place));
    }
}

} // namespace

// Of each line only the second field, the mount point, and the third, the file system type, are
// used; a line with fewer than three is skipped. Splitting comes before decoding, since a decoded
// blank would cut a mount point in two.
std::vector<std::string> MountedPlaces(std::string_view mountTable) {
    std::vector<std::string> places;
    while (!mountTable.empty()) {
        const std::size_t newline = mountTable.find('\n');
        const std::string_view line = mountTable.substr(0, newline);
        mountTable.remove_prefix(newline == std::string_view::npos ? line.size() : newline + 1);
        const auto fields = Fields(line, 3);
        if (fields.size() < 3) {
            continue;
        }
        std::string mountPoint = DecodeMountField(fields[1]);
        if (IsUserPlace(mountPoint, fields[2])) {
            AddOnce(places, std::move(mountPoint));
        }
    }
    return places;
}

std::vector<std::string> ListPlaces() {
    std::vector<std::string> places{HomeDirectory()};
    AddOnce(places, "/");
    // An unreadable table counts as empty, which leaves the home directory and "/". The table's
    // text is a temporary gone before the loop runs; the places are strings of their own.
    for (std::string& place : MountedPlaces(ReadWholeFile("/proc/self/mounts").value_or(""))) {
        AddOnce(places, std::move(place));
    }
    return places;
}

std::string PlaceOf(const std::string& path, const std::vector<std::string>& places) {
    // The root is the answer when nothing longer fits, even if places lacks it. With "/" and
    // "/home/u" listed, "/home/u/docs" belongs to "/home/u" in either order, as the longer match
    // wins.
    std::string best = "/";
    for (const std::string& place : places) {
        if (place.size() > best.size() && IsUnder(path, place)) {
            best = place;
        }
    }
    return best;
}

TPlaceMemory::TPlaceMemory(std::vector<std::string> places) : PlaceList(std::move(places)) {}

std::string TPlaceMemory::PlaceOf(const std::string& folder) const {
    // The qualifier is needed: the member's name hides the free function.
    return kestra::PlaceOf(folder, PlaceList);
}

// A place with nothing remembered gives its own top folder.
std::string TPlaceMemory::LastFolderOn(const std::string& place) const {
    const auto found = LastFolders.find(place);
    return found == LastFolders.end() ? place : found->second;
}

void TPlaceMemory::Remember(const std::string& folder) {
    // Replaces the folder remembered before on the same place; other places keep theirs.
    LastFolders[PlaceOf(folder)] = folder;
}

} // namespace kestra
