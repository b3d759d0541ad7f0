#pragma once

// A small file system of its own for one test, mounted in a fresh folder and
// gone when the test ends: for what only shows between two file systems
// (a move that must copy) or on a full one. The tests run as root; a mount
// that fails throws, the test fails.

#include "support/tempfolder.h"

#include <cstdint>
#include <string>

namespace kestra::test {

class TTmpfs {
public:
    explicit TTmpfs(std::uint64_t bytes);
    ~TTmpfs();
    TTmpfs(const TTmpfs&) = delete;
    TTmpfs& operator=(const TTmpfs&) = delete;

    std::string File(const std::string& name) const { return Folder.File(name); }

    // Mounts it again read-only, which even root cannot write: what is on it
    // stays, and every change fails with EROFS.
    void MakeReadOnly();

private:
    TTempFolder Folder;

public:
    const std::string& Path = Folder.Path;
};

} // namespace kestra::test
