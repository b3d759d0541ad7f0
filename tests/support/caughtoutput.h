#pragma once

// Standard output and standard error, where a windowless session writes
// what its terminal window would show, caught in one file until the end of a
// scope.

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace kestra::test {

class TCaughtOutput {
public:
    explicit TCaughtOutput(const std::string& file) {
        std::fflush(nullptr);
        SavedOut = ::dup(STDOUT_FILENO);
        SavedError = ::dup(STDERR_FILENO);
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0600);
        ::dup2(fd, STDOUT_FILENO);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    ~TCaughtOutput() {
        std::fflush(nullptr);
        ::dup2(SavedOut, STDOUT_FILENO);
        ::dup2(SavedError, STDERR_FILENO);
        ::close(SavedOut);
        ::close(SavedError);
    }
    TCaughtOutput(const TCaughtOutput&) = delete;
    TCaughtOutput& operator=(const TCaughtOutput&) = delete;

private:
    int SavedOut;
    int SavedError;
};

} // namespace kestra::test
