/*
 * Puts yes-or-no questions to the user on /dev/tty and reads the answers line by line.
 */
#include "tools/common/terminal.h"

#include "platform/files.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace kestra {

namespace {

// One line typed on the terminal, without its line end; none at its end.
std::optional<std::string> ReadLine(int fd) {
    // Reading one byte at a time takes nothing beyond the line end. A line cut off by the end of
    // input is dropped, not returned.
    std::string line;
    char c = 0;
    for (;;) {
        const ssize_t got = ::read(fd, &c, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return std::nullopt;
        }
        if (c == '\n') {
            return line;
        }
        line += c;
    }
}

} // namespace

std::optional<bool> AskOnTerminal(const TTool& tool, const std::string& question) {
    // Flushes every output stream, so that earlier messages stand before the question.
    std::fflush(nullptr);
    const int fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return std::nullopt;
    }
    const std::string prompt = std::string(tool.Name) + ": " + question + " (y/n) ";
    std::optional<bool> answer;
    // "yes" and "N" both settle it by their first letter; an empty line or another answer brings
    // the prompt again. If the prompt cannot be written or the input ends, answer stays unset.
    while (!answer && WriteAll(fd, prompt)) {
        const std::optional<std::string> line = ReadLine(fd);
        if (!line) {
            break;
        }
        const char first = line->empty() ? '\0' : (*line)[0];
        if (first == 'y' || first == 'Y') {
            answer = true;
        } else if (first == 'n' || first == 'N') {
            answer = false;
        }
    }
    ::close(fd);
    return answer;
}

} // namespace kestra
