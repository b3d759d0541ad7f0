#include "xdisplay.h"

#include "process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace kestra::test {

namespace {

// Xvfb writes the display number, and a line feed, to this descriptor once
// it accepts clients; a server that cannot have its number writes nothing.
constexpr int DisplayFd = 3;

// Left to choose, Xvfb takes the lowest free display, which the server of
// another test may have just left: that server, still going down, can take
// the new one's socket with it. A number drawn from far above the ones in
// use is not reused at once.
std::string RandomDisplayNumber() {
    static std::mt19937 draw(std::random_device{}());
    return std::to_string(std::uniform_int_distribution(100, 30000)(draw));
}

pid_t StartServer(int writeEnd, const std::string& number) {
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(writeEnd, DisplayFd);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        const std::string display = ":" + number;
        execlp("Xvfb", "Xvfb", display.c_str(), "-displayfd", "3", "-nolisten", "tcp", "-screen",
               "0", "1024x768x24", static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

std::string ReadDisplayNumber(int readEnd, std::chrono::milliseconds timeout) {
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (number.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd readable{readEnd, POLLIN, 0};
        if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0) {
            if (errno == EINTR && left.count() > 0) {
                continue;
            }
            return {};
        }
        char buffer[16];
        const ssize_t got = read(readEnd, buffer, sizeof buffer);
        if (got <= 0) {
            return {};
        }
        number.append(buffer, static_cast<std::size_t>(got));
    }
    return number.substr(0, number.find('\n'));
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream stream(text);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) {
        words.push_back(word);
    }
    return words;
}

} // namespace

TXDisplay::~TXDisplay() {
    Stop();
}

namespace {

// The display number of a server started on a free display, none when no
// server came up.
std::string StartServerOnAFreeDisplay(pid_t& server) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        int pipeFds[2];
        if (pipe2(pipeFds, O_CLOEXEC) != 0) {
            return {};
        }
        server = StartServer(pipeFds[1], RandomDisplayNumber());
        close(pipeFds[1]);
        const std::string number = ReadDisplayNumber(pipeFds[0], 20s);
        close(pipeFds[0]);
        if (!number.empty()) {
            return number;
        }
        StopProgram(server);
        server = -1;
    }
    return {};
}

} // namespace

// Now and then, with other tests starting their servers at the same
// moment, a window manager never takes up its display, and a fresh one on
// the same server does no better: a new server and window manager do.
bool TXDisplay::Start(std::string& error) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (StartOnce(error)) {
            return true;
        }
        Stop();
    }
    return false;
}

bool TXDisplay::StartOnce(std::string& error) {
    const std::string number = StartServerOnAFreeDisplay(Server);
    if (number.empty()) {
        error = "Xvfb did not start (is the xvfb package installed?)";
        return false;
    }
    DisplayName = ":" + number;
    Display = std::make_unique<TScopedEnvironment>("DISPLAY", DisplayName);

    WindowManager = StartProgram({"openbox", "--sm-disable"});
    // openbox announces itself early, but a window mapped before it has
    // listed the clients it found waits seconds to be managed; the client
    // list comes at the end of its start.
    std::string answer;
    const bool managing = WaitUntil(
        [&answer] {
            answer = RunProgram({"xprop", "-root", "_NET_CLIENT_LIST"}).Output;
            return answer.starts_with("_NET_CLIENT_LIST(");
        },
        25s); // a machine busy with builds can take this long
    if (!managing) {
        error = "openbox did not start on " + DisplayName + "; xprop said: " + answer;
    }
    return managing;
}

void TXDisplay::Stop() {
    StopProgram(WindowManager);
    StopProgram(Server);
    WindowManager = Server = -1;
    Display.reset();
}

void TXDisplay::KillServer() const {
    if (Server > 0) {
        kill(Server, SIGKILL);
    }
}

std::vector<std::string> TXDisplay::WindowsNamed(const std::string& pattern,
                                                 bool visibleOnly) const {
    std::vector<std::string> argv{"xdotool", "search"};
    if (visibleOnly) {
        argv.push_back("--onlyvisible");
    }
    argv.insert(argv.end(), {"--name", pattern});
    return Words(RunProgram(argv).Output);
}

std::string TXDisplay::WindowState(const std::string& window) const {
    const std::string output = RunProgram({"xprop", "-id", window, "WM_STATE"}).Output;
    const std::string label = "window state: ";
    const std::size_t at = output.find(label);
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t start = at + label.size();
    return output.substr(start, output.find('\n', start) - start);
}

bool TXDisplay::PressKey(const std::string& window, const std::string& key) const {
    // A key sent to a window directly is a synthetic event, which xterm
    // ignores; a typed key goes to the focused window.
    return RunProgram({"xdotool", "windowactivate", "--sync", window}).Status == 0 &&
           RunProgram({"xdotool", "key", key}).Status == 0;
}

} // namespace kestra::test
