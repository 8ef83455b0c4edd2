#pragma once

// The test's keyboard and mouse as a person's are: XTest events, which the
// X server delivers to the window that has the input focus (the keys) or is
// under the pointer (the clicks), unlike the helpers of WindowTitles.h that
// send to a window by name and give it the focus first. And where a window
// lies on the screen, read before anything moves it. Xlib stays in the
// source file.

#include "game/control/tests/player/WindowTitles.h"

#include <string>
#include <utility>
#include <vector>

namespace desktoptest {

struct TScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The root window's size on the display DISPLAY names.
bool ScreenRect(TScreenRect& screen);
// What the screen shows in the rectangle, as a person sees it: whichever
// window lies on top, nothing raised or moved first.
bool CaptureScreen(const TScreenRect& area, playertest::TWindowShot& shot);
// The window with the title, in root coordinates; false when there is none.
bool WindowRectTitled(const std::string& title, TScreenRect& rect);
// Whether the window with the title has the input focus.
bool WindowTitledHasFocus(const std::string& title);
// The pointer to the root point, then a left click there.
bool ClickAt(int x, int y);
// Left clicks at the root points one after another, with no gap between
// their events: a quick hand on a busy program, which takes them all before
// it draws again.
bool ClicksInOneBurst(const std::vector<std::pair<int, int>>& points);
// The text's characters (letters, digits, space) typed, one key each.
bool TypeText(const std::string& text);
// Any printable ASCII text, Shift held for the characters on a key's second
// level (capitals, '_', ':'), as a path is typed.
bool TypeChars(const std::string& text);
// One key down and up, by its keysym.
bool PressKey(unsigned long keysym);

} // namespace desktoptest
