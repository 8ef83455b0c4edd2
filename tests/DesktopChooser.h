#pragma once

// The desktop's own file chooser, answered the way it listens under Xvfb:
// with the X server's keyboard, once it has the focus.

#include "DesktopDevices.h"
#include "EditorDemoRun.h"
#include "game/control/tests/player/WindowTitles.h"

#include <X11/keysym.h>

#include <string>

namespace editortest {

// Types the file's name into the desktop chooser titled title, which shows
// the project's folder, and confirms it.
inline bool ChooseInDesktop(const char* title, const std::string& path) {
    if (!playertest::WaitForWindowTitled(title, 15000)) return false;
    Pause(400);
    playertest::PressKeyInWindowTitled(title, XK_Shift_L);
    desktoptest::TypeChars(path.substr(path.rfind('/') + 1));
    Pause(200);
    desktoptest::PressKey(XK_Return);
    return true;
}

} // namespace editortest
