/*
 * Opens a regular file once and serves exact byte ranges from it; anything else leaves the window
 * closed, with size 0 and every read failing.
 */
#include "tools/common/filewindow.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestra {

// Without O_NONBLOCK, opening a FIFO would wait for a writer before the check below could turn it
// down.
TFileWindow::TFileWindow(const std::string& path)
    : Fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)) {
    struct stat info {};
    if (Fd >= 0 && (::fstat(Fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(Fd);
        Fd = -1;
    }
    FileSize = Fd >= 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

TFileWindow::~TFileWindow() {
    if (Fd >= 0) {
        ::close(Fd);
    }
}

std::optional<std::string> TFileWindow::Read(std::uint64_t position, std::size_t length) const {
    // Testing position first keeps the subtraction from wrapping, and position + length, which
    // could overflow, is never formed.
    if (Fd < 0 || position > FileSize || length > FileSize - position) {
        return std::nullopt;
    }
    std::string bytes(length, '\0');
    std::size_t done = 0;
    while (done < length) {
        const ssize_t got =
            ::pread(Fd, bytes.data() + done, length - done, static_cast<off_t>(position + done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // 0 means that the file has shrunk since its size was taken.
        if (got <= 0) {
            return std::nullopt;
        }
        done += static_cast<std::size_t>(got);
    }
    return bytes;
}

} // namespace kestra
