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

// How many pixels of the window titled title differ from the shot.
inline int PixelsChanged(const char* title, const playertest::TWindowShot& before) {
    playertest::TWindowShot now;
    if (!playertest::CaptureWindowTitled(title, now)) return 0;
    if (now.width != before.width || now.height != before.height) return now.width * now.height;
    int changed = 0;
    for (size_t at = 0; at + 2 < now.rgb.size(); at += 3)
        if (now.rgb[at] != before.rgb[at] || now.rgb[at + 1] != before.rgb[at + 1] ||
            now.rgb[at + 2] != before.rgb[at + 2])
            ++changed;
    return changed;
}

// Types a name into the desktop chooser titled title, relative to the
// folder it shows ("out/Demo.tes" names a file in its folder "out"), and
// confirms it. A save chooser has its name entry focused; the others take
// the first key typed into their list by opening their location entry with
// that key in it, and keys that come before the entry has the focus go
// nowhere: beside hogs the "t" of "/tmp/..." did, and the chooser stayed up.
// So there the rest waits until the window shows the entry and has settled.
inline bool TypeInDesktopChooser(const char* title, const std::string& typed) {
    if (!playertest::WaitForWindowTitled(title, 15000)) return false;
    WindowSettles(title, 10000);
    playertest::PressKeyInWindowTitled(title, XK_Shift_L);
    const bool opensItsEntry = std::string(title).rfind("Save", 0) != 0;
    if (opensItsEntry && !typed.empty()) {
        // The entry over the path bar, not one glyph.
        constexpr int kAnEntry = 1000;
        playertest::TWindowShot before;
        playertest::CaptureWindowTitled(title, before);
        desktoptest::TypeChars(typed.substr(0, 1));
        testwait::WaitUntil("the chooser's location entry", 10000,
                            [&] { return PixelsChanged(title, before) > kAnEntry; });
        WindowSettles(title, 5000);
        desktoptest::TypeChars(typed.substr(1));
    } else {
        desktoptest::TypeChars(typed);
    }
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
