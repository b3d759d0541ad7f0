#pragma once

// A fresh folder under the system's temporary folder for one test, removed
// with everything in it when the test ends.

#include <string>

namespace kestra::test {

class TTempFolder {
public:
    // Throws when no folder can be made: a test must not run in a folder it
    // does not own.
    TTempFolder();
    ~TTempFolder();
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    // The path of name inside the folder.
    std::string File(const std::string& name) const { return Path + "/" + name; }

    const std::string Path;
};

} // namespace kestra::test
