/*
 * Checks how a mount table becomes a list of places, how that list is combined with $HOME and the
 * root, and how a path is matched to one of the places. The mount parser and the path matcher are
 * given their input as text, so their results are compared exactly. ListPlaces takes no input but
 * the environment, so its tests set HOME first and check only what holds on whatever machine runs
 * them. TPlaceMemory builds on the matching: it files each remembered folder under the place that
 * holds it.
 */
#include "platform/places.h"

#include "platform/files.h"
#include "support/environment.h"
#include "support/tempfolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace kestra {
namespace {

// A desktop's mount table, with the pseudo and system mounts a listing
// must leave out and the escapes the kernel writes.
const char* const MountTable = "/dev/vda2 / ext4 rw,relatime 0 0\n"
                               "proc /proc proc rw 0 0\n"
                               "sysfs /sys sysfs rw 0 0\n"
                               "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
                               "devtmpfs /dev devtmpfs rw 0 0\n"
                               "tmpfs /dev/shm tmpfs rw 0 0\n"
                               "devpts /dev/pts devpts rw 0 0\n"
                               "tmpfs /run tmpfs rw 0 0\n"
                               "tmpfs /run/user/1000 tmpfs rw 0 0\n"
                               "gvfsd-fuse /run/user/1000/gvfs fuse.gvfsd-fuse rw 0 0\n"
                               "systemd-1 /media/auto autofs rw 0 0\n"
                               "binfmt_misc /binfmt binfmt_misc rw 0 0\n"
                               "/dev/sdb1 /media/u/USB\\040STICK vfat rw 0 0\n"
                               "/dev/sdb1 /media/u/USB\\040STICK vfat rw 0 0\n"
                               "tmpfs /tmp tmpfs rw 0 0\n"
                               "overlay /var/lib/docker/overlay2/x/merged overlay rw 0 0\n"
                               "/dev/sdc1 /data\\134x\\011y ext4 rw 0 0\n"
                               "/dev/sdd1 /runner ext4 rw 0 0\n"
                               "broken-line-without-fields\n"
                               "/dev/sde1 /last xfs rw 0 0";

// The result keeps the table's order. The tmpfs on /tmp stays while those on /dev/shm and /run go,
// so the type alone does not decide, and /runner stays because /run is matched only up to a slash.
// The escapes \040, \134 and \011 come out as a space, a backslash and a tab. The line without
// fields is skipped, and the last line counts although no line end follows it.
TEST(MountedPlacesOf, RealFileSystemsOnceEach) {
    const std::vector<std::string> expected = {"/",           "/media/u/USB STICK",
                                               "/tmp",        "/var/lib/docker/overlay2/x/merged",
                                               "/data\\x\ty", "/runner",
                                               "/last"};
    EXPECT_EQ(MountedPlaces(MountTable), expected);
}

TEST(ListPlacesOf, HomeThenRootThenMounts) {
    test::TTempFolder home;
    test::TScopedEnvironment homeVariable("HOME", home.Path);
    const std::vector<std::string> places = ListPlaces();
    ASSERT_GE(places.size(), 2u);
    EXPECT_EQ(places[0], home.Path);
    EXPECT_EQ(places[1], "/");
    // A set drops duplicates, so equal sizes mean that no place is listed twice.
    EXPECT_EQ(std::set<std::string>(places.begin(), places.end()).size(), places.size());
    for (const std::string& place : places) {
        EXPECT_FALSE(place.starts_with("/proc") || place.starts_with("/sys")) << place;
    }
}

// Home and root are the same folder here, so the two fixed entries at the head of the list must
// fold into one.
TEST(ListPlacesOf, HomeAtTheRootIsListedOnce) {
    test::TScopedEnvironment homeVariable("HOME", "/");
    const std::vector<std::string> places = ListPlaces();
    ASSERT_FALSE(places.empty());
    EXPECT_EQ(places[0], "/");
    EXPECT_EQ(std::count(places.begin(), places.end(), "/"), 1);
}

struct TPlaceCase {
    const char* Path;
    std::vector<std::string> Places;
    const char* Expected;
};

class PlaceOfPath : public testing::TestWithParam<TPlaceCase> {};

TEST_P(PlaceOfPath, LongestPrefixAtASlash) {
    EXPECT_EQ(PlaceOf(GetParam().Path, GetParam().Places), GetParam().Expected);
}

// The root stands before /home on purpose: a search that took the first match would answer / for
// /home/us.
const std::vector<std::string> HomePlaces = {"/home/u", "/", "/home"};

// /home/us begins with the text /home/u, but the next character is no slash, so /home is the
// longest place left. /homework falls back to / in the same way. In the last case no listed place
// holds /etc and the root is not listed, yet the answer is still /.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceOfPath,
    testing::Values(TPlaceCase{"/home/u/x", HomePlaces, "/home/u"},
                    TPlaceCase{"/home/u", HomePlaces, "/home/u"},
                    TPlaceCase{"/home/u/", HomePlaces, "/home/u"},
                    TPlaceCase{"/home/us", HomePlaces, "/home"},
                    TPlaceCase{"/home", HomePlaces, "/home"},
                    TPlaceCase{"/homework", HomePlaces, "/"}, TPlaceCase{"/etc", HomePlaces, "/"},
                    TPlaceCase{"/", HomePlaces, "/"},
                    TPlaceCase{"/media/usb/a", {"/home/u", "/media/usb"}, "/media/usb"},
                    TPlaceCase{"/etc", {"/home/u"}, "/"}));

// A folder is kept on its own place, the longest that holds it; a place
// never used gives itself. Two memories keep apart.
TEST(PlaceMemory, KeepsTheLastFolderPerPlace) {
    TPlaceMemory memory({"/home/u", "/", "/media/a", "/media/b"});
    EXPECT_EQ(memory.LastFolderOn("/media/a"), "/media/a");
    memory.Remember("/media/a/photos");
    memory.Remember("/media/b/music");
    // Replaces photos as the last folder on /media/a; the folder remembered for /media/b in
    // between must not be touched by it.
    memory.Remember("/media/a/docs");
    memory.Remember("/home/u/mail");
    // Only the root holds /etc, so this is filed under /.
    memory.Remember("/etc");
    EXPECT_EQ(memory.LastFolderOn("/media/a"), "/media/a/docs");
    EXPECT_EQ(memory.LastFolderOn("/media/b"), "/media/b/music");
    EXPECT_EQ(memory.LastFolderOn("/home/u"), "/home/u/mail");
    EXPECT_EQ(memory.LastFolderOn("/"), "/etc");
    EXPECT_EQ(memory.PlaceOf("/media/a/docs/x"), "/media/a");

    // It shares the place /media/a with the first memory but has remembered nothing, so a store
    // common to both would show up here as /media/a/docs.
    const TPlaceMemory other({"/home/u", "/", "/media/a"});
    EXPECT_EQ(other.LastFolderOn("/media/a"), "/media/a");
}

} // namespace
} // namespace kestra
