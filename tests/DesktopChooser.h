#pragma once

// The desktop's own file chooser, answered the way it listens under Xvfb:
// with the X server's keyboard, once it has the focus.

#include "DesktopDevices.h"
#include "EditorDemoRun.h"
#include "game/control/tests/player/WindowTitles.h"

#include <X11/keysym.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace editortest {

// Types a name into the desktop chooser titled title, relative to the
// folder it shows ("out/Demo.tes" names a file in its folder "out"), and
// confirms it.
inline bool TypeInDesktopChooser(const char* title, const std::string& typed) {
    if (!playertest::WaitForWindowTitled(title, 15000)) return false;
    WindowSettles(title, 10000);
    playertest::PressKeyInWindowTitled(title, XK_Shift_L);
    desktoptest::TypeChars(typed);
    WindowSettles(title, 5000);
    desktoptest::PressKey(XK_Return);
    return true;
}

// Types the file's name into the desktop chooser titled title, which shows
// the project's folder, and confirms it.
inline bool ChooseInDesktop(const char* title, const std::string& path) {
    return TypeInDesktopChooser(title, path.substr(path.rfind('/') + 1));
}

} // namespace editortest
