#pragma once

// A private X server (Xvfb on a free display) with the openbox window
// manager, for the tests that need a real terminal window.

#include "environment.h"

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace kestra::test {

class TXDisplay {
public:
    TXDisplay() = default;
    ~TXDisplay();
    TXDisplay(const TXDisplay&) = delete;
    TXDisplay& operator=(const TXDisplay&) = delete;

    // Starts the server and the window manager and makes the display this
    // process's DISPLAY (until destruction); false, with error set, when
    // either is missing or does not come up in time.
    bool Start(std::string& error);

    // ":N", for DISPLAY.
    const std::string& Name() const { return DisplayName; }

    // Kills the server, which takes every window and client with it: the
    // last resort of a test that has run out of time. Safe from any thread.
    void KillServer() const;

    // The ids of the windows whose title matches the pattern (xdotool).
    std::vector<std::string> WindowsNamed(const std::string& pattern,
                                          bool visibleOnly = false) const;

    // The window state that the window manager noted ("Normal", "Iconic"),
    // empty when there is none.
    std::string WindowState(const std::string& window) const;

    // Gives the window the input focus and types one key into it.
    bool PressKey(const std::string& window, const std::string& key) const;

private:
    bool StartOnce(std::string& error);
    void Stop();

    pid_t Server = -1;
    pid_t WindowManager = -1;
    std::string DisplayName;
    std::unique_ptr<TScopedEnvironment> Display;
};

} // namespace kestra::test
