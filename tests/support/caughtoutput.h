#pragma once

// Standard output, where a windowless session writes, caught in a file until
// the end of a scope.

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace kestra::test {

class TCaughtOutput {
public:
    explicit TCaughtOutput(const std::string& file) {
        std::fflush(stdout);
        Saved = ::dup(STDOUT_FILENO);
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, STDOUT_FILENO);
        ::close(fd);
    }
    ~TCaughtOutput() {
        std::fflush(stdout);
        ::dup2(Saved, STDOUT_FILENO);
        ::close(Saved);
    }
    TCaughtOutput(const TCaughtOutput&) = delete;
    TCaughtOutput& operator=(const TCaughtOutput&) = delete;

private:
    int Saved;
};

} // namespace kestra::test
