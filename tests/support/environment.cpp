/*
 * Saves a variable or the current folder on construction and puts it back on destruction. Both
 * belong to the whole process, so objects for the same variable must end in reverse order.
 */
#include "environment.h"

#include <cstdlib>
#include <filesystem>

namespace kestra::test {

TScopedEnvironment::TScopedEnvironment(std::string name, const std::optional<std::string>& value)
    : Name(std::move(name)) {
    if (const char* previous = std::getenv(Name.c_str())) {
        Previous = previous;
    }
    Set(value);
}

TScopedEnvironment::~TScopedEnvironment() {
    Set(Previous);
}

// Serves both ends of the scope; no value means unset, which differs from an empty string.
void TScopedEnvironment::Set(const std::optional<std::string>& value) const {
    if (value) {
        ::setenv(Name.c_str(), value->c_str(), 1);
    } else {
        ::unsetenv(Name.c_str());
    }
}

TScopedCurrentDirectory::TScopedCurrentDirectory(const std::string& path)
    : Previous(std::filesystem::current_path().string()) {
    std::filesystem::current_path(path);
}

TScopedCurrentDirectory::~TScopedCurrentDirectory() {
    std::filesystem::current_path(Previous);
}

} // namespace kestra::test
