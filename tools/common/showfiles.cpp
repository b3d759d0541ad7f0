#include "tools/common/showfiles.h"

#include "platform/files.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace kestra {

namespace {

constexpr std::string_view Rule = "::::::::\n";

// Standard output is the screen or the spooler's pipe; a failed write there
// loses the rest of the text and has no one to be told.
void WriteOut(std::string_view text) {
    static_cast<void>(WriteAll(STDOUT_FILENO, text));
}

} // namespace

bool CopyToOutput(int fd) {
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return got == 0;
        }
        WriteOut(std::string_view(buffer, static_cast<std::size_t>(got)));
    }
}

void ShowMemberHeader(std::string_view member) {
    std::fflush(stdout);
    WriteOut(std::string(Rule) + DisplayName(member) + "\n" + std::string(Rule));
}

std::vector<std::string> ShowExtracted(const std::vector<TExtractedMember>& members) {
    std::vector<std::string> problems;
    for (const TExtractedMember& member : members) {
        const int fd = ::open(member.Extracted.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) {
            problems.push_back(DisplayName(member.Member) + ": was not extracted.");
            continue;
        }
        ShowMemberHeader(member.Member);
        if (!CopyToOutput(fd)) {
            problems.push_back(DisplayName(member.Member) + ": could not be read back.");
        }
        ::close(fd);
    }
    return problems;
}

} // namespace kestra
