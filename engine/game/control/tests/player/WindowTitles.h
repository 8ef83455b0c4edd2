#pragma once

// The test's view of the X display the player's window opens on (the one
// xvfb-run gives both): finding a window by its title and closing it as a
// window manager would, with WM_DELETE_WINDOW. Xlib stays in the source
// file: its macros (None, Bool...) clash with GoogleTest's names.

#include <cstdint>
#include <string>
#include <vector>

namespace playertest {

// True once a window with the title exists, within timeoutMs; with close,
// the window is then asked to close.
bool WaitForWindowTitled(const std::string& title, int timeoutMs, bool close = false);

// What a window shows: width × height pixels, red, green and blue each.
struct TWindowShot {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    // Red, green and blue of one pixel; black outside.
    uint32_t At(int x, int y) const;
};

// The current contents of the window with the title, moved to the top left
// corner of the display, raised and given the input focus first; false when
// there is no such window or it cannot be read.
bool CaptureWindowTitled(const std::string& title, TWindowShot& shot);

// Moves the window with the title to the top left corner, raised and with the
// input focus (clear of other tests' windows, which open centred), then the
// pointer into it, at a point given as fractions of its width and height, and
// clicks the left button there the way the X server reports a click; false
// when there is no such window.
bool ClickInWindowTitled(const std::string& title, double x, double y);
// The same with the right button (context menus).
bool RightClickInWindowTitled(const std::string& title, double x, double y);

// Tells the window its whole area needs drawing again, as the X server does
// when it loses what a window showed.
bool ExposeWindowTitled(const std::string& title);

// For a failed wait's message: whether a window with the title exists, and
// its size, place and map state.
std::string DescribeWindowTitled(const std::string& title);

// Moves the window with the title to the top left corner, raised and with the
// input focus, then the pointer into it, at a point in its pixels; false when
// there is no such window.
bool PointInWindowTitled(const std::string& title, int x, int y);
// Moves the window with the title, not the pointer, so that its point (x, y)
// comes to lie under the pointer: the player sees no pointer motion. The
// window is raised and keeps the input focus, and so do the clicks below.
bool MoveWindowTitledUnderPointer(const std::string& title, int x, int y);
// Clicks the left button wherever the pointer is, without moving it; false
// when the window with the title is missing or the pointer is not over it.
bool ClickWherePointerIsInWindowTitled(const std::string& title);
// Turns the wheel one step down (or up) wherever the pointer is, without
// moving it; false as for the click above.
bool WheelWherePointerIsInWindowTitled(const std::string& title, bool down);
// Raises the window with the title, gives it the input focus and presses
// and releases the key of the X keysym there; false when there is no such
// window.
bool PressKeyInWindowTitled(const std::string& title, unsigned long keysym);
// The key pressed and released in the window as it stands: not raised,
// not moved, whatever covers it left in place.
bool SendKeyToWindowTitled(const std::string& title, unsigned long keysym);
// The same with modifier keys held (X's state mask: ShiftMask 1, ControlMask
// 4): each one's key goes down before the key and up after it.
bool PressKeyWithModifiersInWindowTitled(const std::string& title, unsigned long keysym, unsigned int modifiers);
// Types the text's printable ASCII characters one key each, with Shift
// for those on a key's second level; false at any other character.
bool TypeTextInWindowTitled(const std::string& title, const std::string& text);
// A left-button drag in the window's pixels: the pointer goes to the start,
// the button down, the pointer in steps to the end, the button up there.
bool DragInWindowTitled(const std::string& title, int fromX, int fromY, int toX, int toY);
// One wheel step at a point of the window with the Ctrl key held around it.
bool CtrlWheelInWindowTitled(const std::string& title, int x, int y, bool down);
// A left click at a point of the window (its pixels) with the left Ctrl
// key held around it.
bool CtrlClickInWindowTitled(const std::string& title, int x, int y);

} // namespace playertest
