/*
 * Reads the X screen and plays pointer and key events on it through XTest, as if they came from
 * the real devices. Every call opens its own display connection through WithDisplay and closes it
 * again, so no state is kept between calls. Keys go to whatever window has the focus and clicks to
 * whatever lies under the point, so a caller has to bring the window up and focused first. A true
 * result from the input calls means that the events were sent, not that a program has handled
 * them.
 */
#include "DesktopDevices.h"

#include "game/control/tests/player/XWindowSearch.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace desktoptest {

namespace {

using xwindowsearch::FindWindowTitled;
using xwindowsearch::IgnoreError;

template <class Act> bool WithDisplay(Act act) {
    Display* display = xwindowsearch::OpenDisplayWithin(5000);
    if (display == nullptr) return false;
    // The error handler belongs to the whole process, and Xlib's default one ends it on a protocol
    // error, such as for a window that closes between being found and being asked about.
    XErrorHandler previous = XSetErrorHandler(IgnoreError);
    const bool done = act(display);
    // Waits for the server to work through what act sent, XTest's delays included, so that late
    // errors still meet IgnoreError and the input has been played on return.
    XSync(display, False);
    XCloseDisplay(display);
    XSetErrorHandler(previous);
    return done;
}

// The X server's gaps before an event it plays (XTest's delay).
constexpr unsigned long kPointerArrivesMs = 150;
constexpr unsigned long kKeyHeldMs = 30;
constexpr unsigned long kTypistGapMs = 10;

} // namespace

bool ScreenRect(TScreenRect& screen) {
    return WithDisplay([&](Display* display) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, DefaultRootWindow(display), &attributes)) return false;
        screen = {0, 0, attributes.width, attributes.height};
        return true;
    });
}

bool CaptureScreen(const TScreenRect& area, playertest::TWindowShot& shot) {
    return WithDisplay([&](Display* display) {
        // An area reaching outside the screen is a protocol error, which gives a null image here
        // and leaves the shot as it was.
        XImage* image = XGetImage(display, DefaultRootWindow(display), area.x, area.y, unsigned(area.width),
                                  unsigned(area.height), AllPlanes, ZPixmap);
        if (image == nullptr) return false;
        shot.width = area.width;
        shot.height = area.height;
        shot.rgb.assign(size_t(area.width) * size_t(area.height) * 3, 0);
        for (int y = 0; y < area.height; ++y)
            for (int x = 0; x < area.width; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                uint8_t* at = &shot.rgb[(size_t(y) * size_t(area.width) + size_t(x)) * 3];
                // Takes red, green and blue from bits 16, 8 and 0, as a 24-bit TrueColor screen
                // stores them: 0x649FDD becomes 100, 159, 221.
                at[0] = uint8_t(pixel >> 16);
                at[1] = uint8_t(pixel >> 8);
                at[2] = uint8_t(pixel);
            }
        XDestroyImage(image);
        return true;
    });
}

bool WindowRectTitled(const std::string& title, TScreenRect& rect) {
    return WithDisplay([&](Display* display) {
        const Window root = DefaultRootWindow(display);
        const Window window = FindWindowTitled(display, root, title);
        XWindowAttributes attributes{};
        if (window == 0 || !XGetWindowAttributes(display, window, &attributes)) return false;
        Window child = 0;
        int x = 0, y = 0;
        // The attributes' own x and y count from the parent, which may be a window manager's
        // frame, so the window's origin is translated to the root.
        XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
        rect = {x, y, attributes.width, attributes.height};
        return true;
    });
}

bool WindowTitledHasFocus(const std::string& title) {
    return WithDisplay([&](Display* display) {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        // 0 (None) and PointerRoot are special focus values, not windows to search. The search
        // starts at the focused window, not at the root, so a titled window elsewhere does not
        // count.
        return focus != 0 && focus != PointerRoot && FindWindowTitled(display, focus, title) != 0;
    });
}

bool ClickAt(int x, int y) {
    return WithDisplay([&](Display* display) {
        // The gaps between the events are the X server's own (XTest's delay,
        // taken before it plays the event): the program sees the pointer
        // arrive before the press, as from a hand.
        XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
        XTestFakeButtonEvent(display, 1, True, kPointerArrivesMs);
        XTestFakeButtonEvent(display, 1, False, kKeyHeldMs);
        XFlush(display);
        return true;
    });
}

// Unlike ClickAt, it leaves no delay between events, so clicks can queue up while the program is
// still busy with the first.
bool ClicksInOneBurst(const std::vector<std::pair<int, int>>& points) {
    return WithDisplay([&](Display* display) {
        for (const auto& [x, y] : points) {
            XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
            XTestFakeButtonEvent(display, 1, True, CurrentTime);
            XTestFakeButtonEvent(display, 1, False, CurrentTime);
        }
        XFlush(display);
        return true;
    });
}

bool TypeText(const std::string& text) {
    return WithDisplay([&](Display* display) {
        for (const char c : text) {
            // XStringToKeysym takes key names: letters and digits are their own, but a space is
            // not, and "." is called "period", so such punctuation ends the call with false after
            // the earlier characters were typed. Shift is never pressed here.
            const KeySym keysym = c == ' ' ? XK_space : XStringToKeysym(std::string(1, c).c_str());
            const KeyCode code = keysym == NoSymbol ? 0 : XKeysymToKeycode(display, keysym);
            if (code == 0) return false;
            for (const Bool down : {True, False}) {
                XTestFakeKeyEvent(display, code, down, kKeyHeldMs);
                XFlush(display);
            }
        }
        return true;
    });
}

namespace {

void FakeKey(Display* display, KeyCode code, bool down) {
    XTestFakeKeyEvent(display, code, down ? True : False, kTypistGapMs);
    XFlush(display);
}

} // namespace

bool TypeChars(const std::string& text) {
    return WithDisplay([&](Display* display) {
        const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
        for (const char c : text) {
            // Printable ASCII codes equal their keysyms. The unsigned step keeps bytes from 0x80
            // up from turning negative, so the range check refuses them.
            const auto keysym = static_cast<KeySym>(static_cast<unsigned char>(c));
            if (keysym < 0x20 || keysym > 0x7E) return false;
            const KeyCode code = XKeysymToKeycode(display, keysym);
            if (code == 0) return false;
            // Compares with what the key gives without Shift: on a US layout "A" (0x41) sits on
            // the key giving "a" (0x61) and needs Shift, "/" does not.
            const bool shifted = XkbKeycodeToKeysym(display, code, 0, 0) != keysym;
            if (shifted) FakeKey(display, shift, true);
            FakeKey(display, code, true);
            FakeKey(display, code, false);
            if (shifted) FakeKey(display, shift, false);
        }
        return true;
    });
}

bool PressKey(unsigned long keysym) {
    return WithDisplay([&](Display* display) {
        const KeyCode code = XKeysymToKeycode(display, keysym);
        if (code == 0) return false;
        FakeKey(display, code, true);
        FakeKey(display, code, false);
        return true;
    });
}

} // namespace desktoptest
