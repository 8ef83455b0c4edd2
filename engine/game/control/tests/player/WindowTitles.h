#pragma once

// The test's view of the X display the player's window opens on (the one
// xvfb-run gives both): finding a window by its title and closing it as a
// window manager would, with WM_DELETE_WINDOW. Xlib stays in the source
// file: its macros (None, Bool...) clash with GoogleTest's names.

#include <string>

namespace playertest {

// True once a window with the title exists, within timeoutMs; with close,
// the window is then asked to close.
bool WaitForWindowTitled(const std::string& title, int timeoutMs, bool close = false);

} // namespace playertest
