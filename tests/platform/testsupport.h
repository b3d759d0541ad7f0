/*
 * Scoped guards give a test a scratch folder or a changed environment variable and undo it in
 * their destructors, while two helpers write and read whole files byte for byte. Neither guard can
 * be copied, since a second owner would undo the same change twice.
 */
#pragma once

// Real folders and environment settings for the platform tests, each
// undone when the test ends.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace kestra::test {

class TTempFolder {
public:
    TTempFolder() {
        std::string path = (std::filesystem::temp_directory_path() / "kestra-test-XXXXXX").string();
        // mkdtemp fills in the X's in place, so it needs a writable buffer; Path stays empty when
        // no folder could be made.
        if (mkdtemp(path.data()) != nullptr) {
            Path = path;
        }
    }
    ~TTempFolder() {
        std::error_code ignored;
        // A test may have taken away its own rights to the folder, and without them its entries
        // could not be listed or removed.
        std::filesystem::permissions(Path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(Path, ignored);
    }
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    std::string operator/(const std::string& name) const { return Path + "/" + name; }

    std::string Path;
};

class TScopedEnv {
public:
    TScopedEnv(const char* name, const std::optional<std::string>& value) : Name(name) {
        // The old value is copied before Set, because setenv may invalidate the string getenv
        // points to. A variable that was unset leaves Old empty, so the destructor unsets it
        // again.
        if (const char* old = std::getenv(name)) {
            Old = old;
        }
        Set(value);
    }
    ~TScopedEnv() { Set(Old); }
    TScopedEnv(const TScopedEnv&) = delete;
    TScopedEnv& operator=(const TScopedEnv&) = delete;

private:
    void Set(const std::optional<std::string>& value) {
        if (value) {
            setenv(Name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(Name.c_str());
        }
    }

    std::string Name;
    std::optional<std::string> Old;
};

inline void WriteTextFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

inline std::string ReadTextFile(const std::string& path) {
    std::ostringstream content;
    content << std::ifstream(path, std::ios::binary).rdbuf();
    return content.str();
}

} // namespace kestra::test
