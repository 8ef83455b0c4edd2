#pragma once

// The Scripts workspace in the editor roads: its button, its list of
// scripts and their editor, and the clicks that add a script and open its
// text for typing.

#include "EditorDemoRun.h"
#include "game/control/tests/player/WindowTitles.h"

#include <X11/keysym.h>

namespace editortest {

// The top bar's Scripts button (a button every 25 pixels from the Game
// page's at 131), the scripts list's add button, a point of the script
// editor, and the list's rows (the workspace's first layout on a
// 1920 × 1080 screen).
constexpr int kScriptsButtonX = 307, kScriptsButtonY = 15;
constexpr int kAddScriptX = 7, kAddScriptY = 62;
constexpr int kScriptEditorX = 900, kScriptEditorY = 400;
constexpr int kScriptListTop = 70, kScriptListBottom = 140, kScriptListRight = 170;

// Pixel rows of the scripts list that the accent colour spans: the rename
// box's frame gives a few, the selected row's fill a row's height.
inline int AccentRows(const playertest::TWindowShot& shot) {
    int rows = 0;
    for (int y = kScriptListTop; y < kScriptListBottom; ++y) {
        int accent = 0;
        for (int x = 0; x < kScriptListRight; ++x) accent += shot.At(x, y) == kAccent;
        rows += accent > kScriptListRight * 4 / 5;
    }
    return rows;
}

// From any page: the Scripts page, a new script whose name the rename box
// keeps (Return), and its editor drawn, so that keys typed after a click in
// it reach it.
inline void AddScript(playertest::TWindowShot& shot) {
    ClickAt(shot, kScriptsButtonX, kScriptsButtonY);
    InputTaken();
    Capture(shot);
    ClickAt(shot, kAddScriptX, kAddScriptY);
    CaptureUntil(10000, [](const playertest::TWindowShot& s) {
        const int rows = AccentRows(s);
        return rows > 0 && rows < 5;
    });
    playertest::PressKeyInWindowTitled(kTitle, XK_Return);
    CaptureUntil(5000, [](const playertest::TWindowShot& s) { return AccentRows(s) >= 10; });
    // Keys typed before the script has drawn in its editor, or before the
    // find box has, are lost on a busy machine.
    WindowSettles(kTitle, 10000);
}

} // namespace editortest
