/*
 * Answers identity questions from what the file system says of two paths. The first two tests
 * compare the device and inode numbers of stat, so a dangling link counts as missing; the third
 * resolves both paths to absolute text and compares prefixes. A path that cannot be examined or
 * resolved makes the answer false, not an error.
 */
#include "platform/pathidentity.h"

#include "platform/files.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

namespace kestra {

namespace {

std::optional<struct stat> StatusOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return std::nullopt;
    }
    return st;
}

std::optional<std::string> RealPath(const std::string& path) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) {
        return std::nullopt;
    }
    return std::string(resolved);
}

// The resolved form of a path whose last components may not exist yet: the
// nearest existing ancestor resolved, the missing rest appended as written
// with its "." and ".." settled.
std::optional<std::string> ResolvedPath(const std::string& path) {
    std::filesystem::path existing = std::filesystem::path(path).lexically_normal();
    std::filesystem::path missing;
    while (!existing.empty()) {
        if (const auto real = RealPath(existing.string())) {
            return (std::filesystem::path(*real) / missing).lexically_normal().string();
        }
        missing = existing.filename() / missing;
        // The root is its own parent, so it is turned into an empty path to end the loop.
        existing =
            existing.parent_path() == existing ? std::filesystem::path() : existing.parent_path();
    }
    return std::nullopt;
}

} // namespace

bool IsSameEntry(const std::string& a, const std::string& b) {
    const auto first = StatusOf(a);
    const auto second = StatusOf(b);
    return first && second && first->st_dev == second->st_dev && first->st_ino == second->st_ino;
}

bool IsSameFileSystem(const std::string& a, const std::string& b) {
    const auto first = StatusOf(a);
    const auto second = StatusOf(b);
    return first && second && first->st_dev == second->st_dev;
}

bool LiesWithin(const std::string& path, const std::string& folder) {
    const auto inner = ResolvedPath(path);
    const auto outer = RealPath(folder);
    if (!inner || !outer) {
        return false;
    }
    std::string trimmed = *inner;
    // Joining an empty missing part also leaves a '/' at the end, so an existing "/a/b" arrives
    // here as "/a/b/" and would not equal the folder "/a/b". The size test keeps "/" itself.
    while (trimmed.size() > 1 && trimmed.back() == '/') {
        trimmed.pop_back(); // lexically_normal keeps the '/' of "a/b/"
    }
    // The root needs its own test: its prefix would be "//", which a path below it such as "/a"
    // does not start with.
    return trimmed == *outer || IsRoot(*outer) || trimmed.starts_with(*outer + "/");
}

} // namespace kestra
