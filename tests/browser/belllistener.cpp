// Hears the bell of the X server it is started on: "ready" on its output
// once it listens, then "bell" for every ring, each line flushed at once,
// until the server goes. A program's beep reaches the server as a core Bell
// request, which the keyboard extension turns into a bell notification for
// every client that asked for them: a test sees a beep as the server rang
// it, whatever the speakers do.

#include <X11/XKBlib.h>

#include <cstdio>

int main() {
    int eventBase = 0;
    int errorBase = 0;
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    int reason = 0;
    Display* display = XkbOpenDisplay(nullptr, &eventBase, &errorBase, &major, &minor, &reason);
    if (display == nullptr) {
        std::fprintf(stderr, "no X display with the keyboard extension (reason %d)\n", reason);
        return 1;
    }
    XkbSelectEvents(display, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
    XSync(display, False);
    std::puts("ready");
    std::fflush(stdout);
    for (;;) {
        XkbEvent event;
        // Ends the program through Xlib's input error handler when the
        // server goes.
        XNextEvent(display, &event.core);
        if (event.type == eventBase && event.any.xkb_type == XkbBellNotify) {
            std::puts("bell");
            std::fflush(stdout);
        }
    }
}
