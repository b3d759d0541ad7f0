#include "platform/sessionchannel.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace kestra {

namespace {

// The socket address of path; none when the path does not fit in it.
std::optional<sockaddr_un> Address(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return std::nullopt;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

bool SameUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
}

// MSG_NOSIGNAL: a peer that has gone makes the send fail rather than kill
// the sender with SIGPIPE.
bool SendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno != EINTR) {
            return false;
        }
        if (sent > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
    }
    return true;
}

// Everything the peer sends until it shuts its side.
std::optional<std::string> ReadToEnd(int fd) {
    std::string bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got == 0) {
            return bytes;
        }
        if (got < 0 && errno != EINTR) {
            return std::nullopt;
        }
        if (got > 0) {
            bytes.append(buffer, static_cast<std::size_t>(got));
        }
    }
}

} // namespace

std::string EncodeHandOff(const THandOff& handOff) {
    std::string bytes = handOff.Folder + '\0';
    for (const std::string& entry : handOff.Environment) {
        bytes += entry + '\0';
    }
    return bytes;
}

std::optional<THandOff> DecodeHandOff(std::string_view bytes) {
    // Layout: folder NUL { name '=' value NUL }
    if (bytes.empty() || bytes.back() != '\0') {
        return std::nullopt;
    }
    THandOff handOff;
    std::size_t start = bytes.find('\0');
    handOff.Folder = bytes.substr(0, start);
    for (++start; start < bytes.size();) {
        const std::size_t end = bytes.find('\0', start);
        const std::string_view entry = bytes.substr(start, end - start);
        if (entry.find('=') == std::string_view::npos || entry.front() == '=') {
            return std::nullopt;
        }
        handOff.Environment.emplace_back(entry);
        start = end + 1;
    }
    return handOff;
}

int ListenForRunner(const std::string& path) {
    const std::optional<sockaddr_un> address = Address(path);
    if (!address) {
        return -1;
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    if (bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
        listen(fd, 4) != 0) {
        const int error = errno;
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

int AcceptRunner(int listening) {
    for (;;) {
        // Blocking: the hand-off is written in one go to a runner that waits
        // for it, and reads are only made when the peer has sent something.
        const int fd = accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        if (SameUser(fd)) {
            return fd;
        }
        close(fd);
    }
}

bool SendHandOff(int runner, const THandOff& handOff) {
    return SendAll(runner, EncodeHandOff(handOff)) && shutdown(runner, SHUT_WR) == 0;
}

std::optional<TRunnerChannel> ConnectToKestra(const std::string& path) {
    const std::optional<sockaddr_un> address = Address(path);
    if (!address) {
        return std::nullopt;
    }
    // Closed on exec: a command the runner starts, or one it leaves behind
    // in the background, must not keep Kestra waiting.
    TRunnerChannel channel{socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0), {}};
    if (channel.Fd < 0) {
        return std::nullopt;
    }
    std::optional<std::string> bytes;
    if (connect(channel.Fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0 &&
        SendAll(channel.Fd, RunnerGreeting)) {
        bytes = ReadToEnd(channel.Fd);
    }
    std::optional<THandOff> handOff = bytes ? DecodeHandOff(*bytes) : std::nullopt;
    if (!handOff) {
        close(channel.Fd);
        return std::nullopt;
    }
    channel.HandOff = std::move(*handOff);
    return channel;
}

} // namespace kestra
