#pragma once

// Finding a window by its title on an X display, for the test helpers that
// drive windows through the X server. Xlib only; the callers include it in
// their source files, never in a header of theirs.

#include "platform/tests/TestWait.h"
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace xwindowsearch {

// The display DISPLAY names, tried again until the time is up: on a loaded
// machine a private X server busy with a program starting there may refuse a
// connection for a moment. Null when it never answered.
inline Display* OpenDisplayWithin(int timeoutMs) {
    Display* display = nullptr;
    testwait::WaitUntil(
        "the X display", timeoutMs, [&display] { return (display = XOpenDisplay(nullptr)) != nullptr; }, 50);
    return display;
}

// Other tests open and close windows on the same display meanwhile: a window
// that goes between listing and asking is skipped, not fatal.
inline int IgnoreError(Display*, XErrorEvent*) {
    return 0;
}

// The title as its bytes, whatever type the window gave it: XFetchName
// reads only Latin-1 titles, and SDL's message box names itself in UTF-8.
// None when the window has no title of 8-bit characters.
inline std::optional<std::string> TitleOf(Display* display, Window window) {
    XTextProperty name{};
    if (!XGetWMName(display, window, &name) || name.value == nullptr) return std::nullopt;
    std::optional<std::string> title;
    if (name.format == 8)
        title.emplace(reinterpret_cast<const char*>(name.value), static_cast<size_t>(name.nitems));
    XFree(name.value);
    return title;
}

inline bool HasTitle(Display* display, Window window, const std::string& title) {
    const std::optional<std::string> name = TitleOf(display, window);
    return name && *name == title;
}

// Depth first below window; 0 when no window has the title.
inline Window FindWindowTitled(Display* display, Window window, const std::string& title) {
    if (HasTitle(display, window, title)) return window;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i)
        found = FindWindowTitled(display, children[i], title);
    if (children != nullptr) XFree(children);
    return found;
}

} // namespace xwindowsearch
