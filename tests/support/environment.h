#pragma once

// Changes to the process's environment and current folder that last until
// the end of a scope.

#include <optional>
#include <string>

namespace kestra::test {

// Sets (or, with no value, removes) an environment variable.
class TScopedEnvironment {
public:
    TScopedEnvironment(std::string name, const std::optional<std::string>& value);
    ~TScopedEnvironment();
    TScopedEnvironment(const TScopedEnvironment&) = delete;
    TScopedEnvironment& operator=(const TScopedEnvironment&) = delete;

private:
    void Set(const std::optional<std::string>& value) const;

    std::string Name;
    std::optional<std::string> Previous;
};

class TScopedCurrentDirectory {
public:
    explicit TScopedCurrentDirectory(const std::string& path);
    ~TScopedCurrentDirectory();
    TScopedCurrentDirectory(const TScopedCurrentDirectory&) = delete;
    TScopedCurrentDirectory& operator=(const TScopedCurrentDirectory&) = delete;

private:
    std::string Previous;
};

} // namespace kestra::test
