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

// True once the window's captures have settled, within ms: the chooser
// has drawn what it was given (its folder, the typed name) and takes the
// next key. On a loaded machine keys typed before it has drawn its folder
// are lost.
inline bool WindowSettles(const char* title, int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    Settling<std::tuple<int, int, std::vector<uint8_t>>> window;
    while (std::chrono::steady_clock::now() < until) {
        playertest::TWindowShot shot;
        if (playertest::CaptureWindowTitled(title, shot) &&
            window.Settled({shot.width, shot.height, std::move(shot.rgb)}))
            return true;
        Pause(300);
    }
    return false;
}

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
