#include "game/control/tests/player/WindowTitles.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>

namespace playertest {

namespace {

// Other tests open and close windows on the same display meanwhile: a window
// that goes between listing and asking is skipped, not fatal.
int IgnoreError(Display*, XErrorEvent*) {
    return 0;
}

// Depth first below window; 0 when no window has the title.
Window FindWindowTitled(Display* display, Window window, const std::string& title) {
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name != nullptr) {
        const bool matches = title == name;
        XFree(name);
        if (matches) return window;
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i)
        found = FindWindowTitled(display, children[i], title);
    if (children != nullptr) XFree(children);
    return found;
}

} // namespace

bool WaitForWindowTitled(const std::string& title, int timeoutMs, bool close) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    XErrorHandler previous = XSetErrorHandler(IgnoreError);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    Window window = 0;
    while (window == 0 && std::chrono::steady_clock::now() < until) {
        window = FindWindowTitled(display, DefaultRootWindow(display), title);
        if (window == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (window != 0 && close) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &event);
        XFlush(display);
    }
    XSync(display, False);
    XCloseDisplay(display);
    XSetErrorHandler(previous);
    return window != 0;
}

} // namespace playertest
