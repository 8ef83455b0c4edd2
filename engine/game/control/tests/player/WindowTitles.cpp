/*
 * Drives and inspects another program's window over X11, found by its title, so that tests can
 * click, type, drag, capture and close it. Most entry points go through WithWindowTitled, which
 * opens a display connection for that one call, finds the window, runs the given act and tears
 * everything down again, so no window handle is kept between calls. Acts usually begin with
 * PutOnTop, then move the real pointer with XWarpPointer, while buttons and keys are synthetic
 * events addressed straight to the window by SendButton, SendKey and SendModifier. Because those
 * events bypass the server's own input state, the code fills in their modifier and button masks
 * itself. While a call works, Xlib's process-wide error handler is replaced by IgnoreError, so
 * calls must not overlap on several threads.
 */
#include "game/control/tests/player/WindowTitles.h"
#include "game/control/tests/player/XWindowSearch.h"

#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

namespace playertest {

namespace {

using xwindowsearch::FindWindowTitled;
using xwindowsearch::IgnoreError;

// Windows of other tests on the display may cover this one: a covered part
// reads as theirs, and without a window manager the focus follows the pointer
// to whichever window is under it, so a player whose window is covered where
// the pointer is loses the focus and pauses its game. Other tests' windows
// open centred: in the top left corner (when moved) and raised, the window is
// clear of them, and it keeps the focus.
void PutOnTop(Display* display, Window window, bool moveTopLeft) {
    // Callers that rely on the window staying where it is under the pointer pass false here; a
    // move would shift it away from the point they are about to use.
    if (moveTopLeft) XMoveWindow(display, window, 0, 0);
    XRaiseWindow(display, window);
    // The server refuses focus for a window that is not viewable; the callers have IgnoreError
    // installed by then, so that error does not end the process.
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    // Waits until the server has handled the requests above, so whatever the caller does next
    // meets the window in its new place.
    XSync(display, False);
}

// The virtual display's usual picture: four bytes a pixel, blue, green, red
// and a spare one.
bool IsBgrx(const XImage* image) {
    // CopyBgrx reads bytes without looking at the masks, so every one of these conditions must
    // hold; with another layout it would swap or misread the channels.
    return image->bits_per_pixel == 32 && image->byte_order == LSBFirst && image->red_mask == 0xFF0000 &&
           image->green_mask == 0xFF00 && image->blue_mask == 0xFF;
}

// Such a picture read by rows: the roads capture a full-screen window a few
// times a second, and a call per pixel took a third of a processor beside
// the programs they drive.
void CopyBgrx(const XImage* image, TWindowShot& shot) {
    for (int y = 0; y < shot.height; ++y) {
        // Rows start bytes_per_line apart, which may be more than width * 4 because of padding, so
        // the input pointer is set anew for each row.
        const auto* in =
            reinterpret_cast<const uint8_t*>(image->data) + static_cast<size_t>(y) * image->bytes_per_line;
        // The output has no padding: with a width of 100, row 2 starts at byte 2 * 100 * 3 = 600.
        // Widening to size_t first keeps the product out of int range limits.
        uint8_t* out = &shot.rgb[static_cast<size_t>(y) * shot.width * 3];
        for (int x = 0; x < shot.width; ++x, in += 4, out += 3) {
            // The bytes 30 20 10 00 in memory become 10 20 30 in the shot: blue comes first in the
            // picture and red first in the result, and the fourth byte is dropped.
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    }
}

// The slower way for pictures that IsBgrx turns down: XGetPixel sorts out byte order and pixel
// size. As in CopyBgrx, shot.rgb must already have its full size.
void CopyPixels(XImage* image, TWindowShot& shot) {
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            uint8_t* out = &shot.rgb[(static_cast<size_t>(y) * shot.width + x) * 3];
            // The shifts expect red at bits 16 to 23, green at 8 to 15 and blue at 0 to 7: a pixel
            // of 0x102030 gives 0x10, 0x20 and 0x30.
            out[0] = static_cast<uint8_t>((pixel & image->red_mask) >> 16);
            out[1] = static_cast<uint8_t>((pixel & image->green_mask) >> 8);
            out[2] = static_cast<uint8_t>(pixel & image->blue_mask);
        }
}

} // namespace

// Opening the display and polling for the title are each given the full timeoutMs, so the whole
// call can take longer than that. The result says that the window was found; with close it does
// not say that the window has gone, which takes another call to learn.
bool WaitForWindowTitled(const std::string& title, int timeoutMs, bool close) {
    Display* display = xwindowsearch::OpenDisplayWithin(timeoutMs);
    if (display == nullptr) return false;
    // Xlib's default handler ends the process on an error, and a window may vanish between being
    // listed and being asked for its title.
    XErrorHandler previous = XSetErrorHandler(IgnoreError);
    // The poll stores its last answer here, so the steps after it need no result from PollUntil: 0
    // means the title never turned up.
    Window window = 0;
    // Silent: a test asks as often whether a window has gone.
    testwait::PollUntil(
        timeoutMs,
        [&] { return (window = FindWindowTitled(display, DefaultRootWindow(display), title)) != 0; }, 50);
    if (window != 0 && close) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        // Format 32 makes the data an array of longs, of which the close protocol uses two: the
        // protocol's atom, then a timestamp.
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        // With an empty event mask the server delivers the message to the client that created the
        // window, whatever events that client selected.
        XSendEvent(display, window, False, NoEventMask, &event);
        XFlush(display);
    }
    // Errors arrive late, so the queue is drained and the connection closed while IgnoreError is
    // still in place; only then does the previous handler return.
    XSync(display, False);
    XCloseDisplay(display);
    XSetErrorHandler(previous);
    return window != 0;
}

uint32_t TWindowShot::At(int x, int y) const {
    // Also covers a shot that was never filled: with width and height 0 every point is outside,
    // and rgb is not read.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    // In a shot 4 pixels wide, the point (2, 1) is pixel 1 * 4 + 2 = 6 and starts at byte 18. The
    // result is packed as 0xRRGGBB.
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return uint32_t(rgb[i]) << 16 | uint32_t(rgb[i + 1]) << 8 | rgb[i + 2];
}

// Looks for the window once, without waiting, so a test calls WaitForWindowTitled first if the
// window may still be opening. On failure shot keeps what it held before.
bool CaptureWindowTitled(const std::string& title, TWindowShot& shot) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    XErrorHandler previous = XSetErrorHandler(IgnoreError);
    const Window window = FindWindowTitled(display, DefaultRootWindow(display), title);
    // In the top left corner and on top, the window shows its own pixels
    // once the player has drawn a frame or two there.
    if (window != 0) {
        PutOnTop(display, window, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    XWindowAttributes attributes{};
    XImage* image = nullptr;
    bool captured = false;
    // The size is read after the move, and XGetImage gets exactly that area. The request fails for
    // a window that is unmapped or reaches past the screen; IgnoreError swallows the error and
    // image stays null.
    if (window != 0 && XGetWindowAttributes(display, window, &attributes))
        image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (image != nullptr) {
        shot.width = attributes.width;
        shot.height = attributes.height;
        // Both copy functions write by index, so the buffer must have its final size before either
        // runs.
        shot.rgb.resize(static_cast<size_t>(shot.width) * shot.height * 3);
        if (IsBgrx(image))
            CopyBgrx(image, shot);
        else
            CopyPixels(image, shot);
        // Frees the pixel data along with the XImage, so the copy has to be finished by now.
        XDestroyImage(image);
        captured = true;
    }
    XSync(display, False);
    XCloseDisplay(display);
    XSetErrorHandler(previous);
    return captured;
}

namespace {

// Sends one half of a click; callers pair a ButtonPress with a ButtonRelease. The coordinates are
// only what the event claims: the real pointer does not move, so callers that need it there warp
// it first.
void SendButton(Display* display, Window window, int type, int x, int y, unsigned int button = Button1) {
    XEvent event{};
    event.xbutton.type = type;
    event.xbutton.display = display;
    event.xbutton.window = window;
    event.xbutton.root = DefaultRootWindow(display);
    event.xbutton.time = CurrentTime;
    event.xbutton.x = x;
    event.xbutton.y = y;
    event.xbutton.button = button;
    event.xbutton.same_screen = True;
    // X reports the state just before the event, so a press carries no button while the release of
    // the left one still shows it held. Modifier keys are not included here.
    event.xbutton.state = type == ButtonRelease && button == Button1 ? Button1Mask : 0;
    // The mask picks the clients that selected this kind of event; with propagation on, the event
    // climbs to an ancestor when nobody selected it on the window itself.
    XSendEvent(display, window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
    XFlush(display);
}

// Acts on the window with the title over a display connection of its own;
// false when there is no such window or the act fails.
template <class Act> bool WithWindowTitled(const std::string& title, Act act) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    XErrorHandler previous = XSetErrorHandler(IgnoreError);
    const Window window = FindWindowTitled(display, DefaultRootWindow(display), title);
    // The act runs only for a window that was found, and its result is kept before the connection
    // closes. Display and window are valid only inside the act, so it must not store them for
    // later.
    const bool done = window != 0 && act(display, window);
    XSync(display, False);
    XCloseDisplay(display);
    XSetErrorHandler(previous);
    return done;
}

// Press and release of the left button at a point of the window.
void Click(Display* display, Window window, int x, int y) {
    SendButton(display, window, ButtonPress, x, y);
    // Holds the button for a moment, so that press and release reach the player apart.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    SendButton(display, window, ButtonRelease, x, y);
}

// The pointer's place in the window's pixels; false when it is elsewhere.
bool PointerInWindow(Display* display, Window window, int& x, int& y) {
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0;
    unsigned int buttons = 0;
    XWindowAttributes attributes{};
    // XQueryPointer fails when the pointer is on another screen. Otherwise it gives coordinates
    // relative to the window even when the pointer is outside it, hence the comparison with the
    // size: in a window 800 wide, x may be 0 to 799.
    return XQueryPointer(display, window, &root, &child, &rootX, &rootY, &x, &y, &buttons) &&
           XGetWindowAttributes(display, window, &attributes) && x >= 0 && y >= 0 && x < attributes.width &&
           y < attributes.height;
}

} // namespace

// The pointer to the point (fractions of the window's size), then a click of
// the button there.
static bool ClickButtonInWindowTitled(const std::string& title, double x, double y, unsigned int button) {
    return WithWindowTitled(title, [x, y, button](Display* display, Window window) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, window, &attributes)) return false;
        // A fraction of 0.5 in a window 1280 wide gives pixel 640. The cast cuts off the rest, and
        // 1.0 gives 1280, one past the last column, so fractions should stay below 1.
        const int px = static_cast<int>(x * attributes.width);
        const int py = static_cast<int>(y * attributes.height);
        PutOnTop(display, window, true);
        // With no source window the pointer moves wherever it was before; the target is counted
        // from the window's own corner, so the window's place on the display does not matter.
        XWarpPointer(display, 0, window, 0, 0, 0, 0, px, py);
        XFlush(display);
        // The player sees the pointer arrive before the button goes down.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        SendButton(display, window, ButtonPress, px, py, button);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        SendButton(display, window, ButtonRelease, px, py, button);
        return true;
    });
}

bool ClickInWindowTitled(const std::string& title, double x, double y) {
    return ClickButtonInWindowTitled(title, x, y, Button1);
}

bool RightClickInWindowTitled(const std::string& title, double x, double y) {
    return ClickButtonInWindowTitled(title, x, y, Button3);
}

bool ExposeWindowTitled(const std::string& title) {
    return WithWindowTitled(title, [](Display* display, Window window) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, window, &attributes)) return false;
        // The zeroed event leaves x, y and count at 0: the area starts at the window's corner, and
        // no further Expose events are announced to follow.
        XEvent event{};
        event.xexpose.type = Expose;
        event.xexpose.display = display;
        event.xexpose.window = window;
        event.xexpose.width = attributes.width;
        event.xexpose.height = attributes.height;
        XSendEvent(display, window, False, ExposureMask, &event);
        XFlush(display);
        return true;
    });
}

namespace {

// The titles of the display's windows that have one, depth first, a few at
// most: what came up instead of the window a test waited for.
void CollectTitles(Display* display, Window window, std::string& titles, int& left) {
    // The whole recursion shares one counter, so once it reaches 0 the remaining siblings and
    // subtrees return at once without asking the server.
    if (left <= 0) return;
    const std::optional<std::string> name = xwindowsearch::TitleOf(display, window);
    if (name && !name->empty()) {
        titles += (titles.empty() ? "\"" : ", \"") + *name + "\"";
        --left;
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
    for (unsigned int i = 0; i < count; ++i)
        CollectTitles(display, children[i], titles, left);
    // Xlib allocates the child list for each XQueryTree call, and it stays in use until the
    // recursion over it has ended.
    if (children != nullptr) XFree(children);
}

// Opens its own connection, and treats a refused one as a finding worth reporting: the text then
// names the display instead of listing windows.
std::string OtherWindows() {
    const char* name = std::getenv("DISPLAY");
    const std::string shown = name != nullptr ? name : "(unset)";
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return "the display " + shown + " takes no connection";
    XErrorHandler previous = XSetErrorHandler(IgnoreError);
    std::string titles;
    int left = 8;
    CollectTitles(display, DefaultRootWindow(display), titles, left);
    XSync(display, False);
    XCloseDisplay(display);
    XSetErrorHandler(previous);
    return "the display " + shown + " has " + (titles.empty() ? "no titled window" : "the windows " + titles);
}

} // namespace

std::string DescribeWindowTitled(const std::string& title) {
    std::string described;
    const bool found = WithWindowTitled(title, [&described](Display* display, Window window) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, window, &attributes)) return false;
        const char* state = attributes.map_state == IsViewable ? "viewable"
                            : attributes.map_state == IsUnviewable ? "unviewable" : "unmapped";
        // Gives text such as "its window 1280x720+0+0, viewable". The position is relative to the
        // parent window.
        described = "its window " + std::to_string(attributes.width) + "x" + std::to_string(attributes.height) + "+" +
                    std::to_string(attributes.x) + "+" + std::to_string(attributes.y) + ", " + state;
        return true;
    });
    // OtherWindows runs only when nothing was described, after WithWindowTitled has closed its
    // connection and put the error handler back.
    return found ? described : "no window titled \"" + title + "\" (" + OtherWindows() + ")";
}

bool PointInWindowTitled(const std::string& title, int x, int y) {
    return WithWindowTitled(title, [x, y](Display* display, Window window) {
        PutOnTop(display, window, true);
        // Needs no flush of its own: the XSync in WithWindowTitled sends the request before the
        // connection closes.
        XWarpPointer(display, 0, window, 0, 0, 0, 0, x, y);
        return true;
    });
}

bool MoveWindowTitledUnderPointer(const std::string& title, int x, int y) {
    return WithWindowTitled(title, [x, y](Display* display, Window window) {
        Window root = 0, child = 0;
        int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
        unsigned int buttons = 0;
        if (!XQueryPointer(display, window, &root, &child, &rootX, &rootY, &windowX, &windowY, &buttons))
            return false;
        // With the pointer at (500, 300) on the display and the wanted point (100, 50), the
        // window's corner goes to (400, 250), which puts that point under the pointer.
        XMoveWindow(display, window, rootX - x, rootY - y);
        // Must not move the window to the corner, which would undo the placement just made.
        PutOnTop(display, window, false);
        return true;
    });
}

bool ClickWherePointerIsInWindowTitled(const std::string& title) {
    return WithWindowTitled(title, [](Display* display, Window window) {
        int x = 0, y = 0;
        // Raised but not moved, since the pointer's place in the window is read next and a move
        // would change it.
        PutOnTop(display, window, false);
        if (!PointerInWindow(display, window, x, y)) return false;
        Click(display, window, x, y);
        return true;
    });
}

bool WheelWherePointerIsInWindowTitled(const std::string& title, bool down) {
    return WithWindowTitled(title, [down](Display* display, Window window) {
        int x = 0, y = 0;
        PutOnTop(display, window, false);
        if (!PointerInWindow(display, window, x, y)) return false;
        // X reports a wheel step as a press and release of button 4 (up) or 5.
        for (const int type : {ButtonPress, ButtonRelease})
            SendButton(display, window, type, x, y, down ? Button5 : Button4);
        return true;
    });
}

namespace {

// One key press and release as the X server reports them, with the state
// mask of the modifiers held.
bool SendKey(Display* display, Window window, unsigned long keysym, unsigned int state) {
    // Events carry keycodes, not keysyms. The code is 0 when no key of the current keyboard map
    // produces the keysym, and then nothing is sent.
    const KeyCode code = XKeysymToKeycode(display, keysym);
    if (code == 0) return false;
    for (const int type : {KeyPress, KeyRelease}) {
        XEvent event{};
        event.xkey.type = type;
        event.xkey.display = display;
        event.xkey.window = window;
        event.xkey.root = DefaultRootWindow(display);
        event.xkey.time = CurrentTime;
        event.xkey.keycode = code;
        event.xkey.state = state;
        event.xkey.same_screen = True;
        XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
        XFlush(display);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    return true;
}

// Only the key-down or the key-up of a modifier key.
void SendModifier(Display* display, Window window, unsigned long keysym, bool down, unsigned int state) {
    XEvent event{};
    event.xkey.type = down ? KeyPress : KeyRelease;
    event.xkey.display = display;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.time = CurrentTime;
    event.xkey.keycode = XKeysymToKeycode(display, keysym);
    event.xkey.state = state;
    event.xkey.same_screen = True;
    XSendEvent(display, window, True, down ? KeyPressMask : KeyReleaseMask, &event);
    XFlush(display);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
}

} // namespace

bool PressKeyInWindowTitled(const std::string& title, unsigned long keysym) {
    return PressKeyWithModifiersInWindowTitled(title, keysym, 0);
}

// Works without raising or focusing because XSendEvent names the window directly, so the input
// focus plays no part in delivery.
bool SendKeyToWindowTitled(const std::string& title, unsigned long keysym) {
    return WithWindowTitled(
        title, [keysym](Display* display, Window window) { return SendKey(display, window, keysym, 0); });
}

bool PressKeyWithModifiersInWindowTitled(const std::string& title, unsigned long keysym, unsigned int modifiers) {
    return WithWindowTitled(title, [keysym, modifiers](Display* display, Window window) {
        PutOnTop(display, window, true);
        // The modifier keys go down before the key and up after it, as typed.
        const bool ctrl = (modifiers & ControlMask) != 0;
        const bool shift = (modifiers & ShiftMask) != 0;
        if (ctrl) SendModifier(display, window, XK_Control_L, true, 0);
        // For Ctrl+Shift (mask 5) the states run: Ctrl down 0, Shift down 4, the key 5, Shift up
        // 5, Ctrl up 4. Other bits in modifiers only show in the events' state; no key is pressed
        // for them.
        if (shift) SendModifier(display, window, XK_Shift_L, true, ctrl ? ControlMask : 0);
        const bool sent = SendKey(display, window, keysym, modifiers);
        if (shift) SendModifier(display, window, XK_Shift_L, false, modifiers);
        if (ctrl) SendModifier(display, window, XK_Control_L, false, ControlMask);
        // The modifiers are released even when the key could not be sent, so the player is not
        // left believing that they are held.
        return sent;
    });
}

bool TypeTextInWindowTitled(const std::string& title, const std::string& text) {
    return WithWindowTitled(title, [&text](Display* display, Window window) {
        PutOnTop(display, window, true);
        for (const char c : text) {
            // Printable ASCII characters are their own keysyms; those on a
            // key's second level (capitals, ':', '(') go with Shift.
            const auto keysym = static_cast<unsigned long>(static_cast<unsigned char>(c));
            // Stops at the first character it cannot type; those before it have already reached
            // the window. An empty text sends nothing and succeeds.
            if (keysym < 0x20 || keysym > 0x7E) return false;
            const KeyCode code = XKeysymToKeycode(display, keysym);
            if (code == 0) return false;
            // Level 0 is what the key gives without Shift. For 'A' (0x41) it is 'a' (0x61), so
            // Shift is added; for 'a' the two are equal and it is not.
            const bool shifted = XkbKeycodeToKeysym(display, code, 0, 0) != keysym;
            if (shifted) SendModifier(display, window, XK_Shift_L, true, 0);
            const bool sent = SendKey(display, window, keysym, shifted ? ShiftMask : 0);
            if (shifted) SendModifier(display, window, XK_Shift_L, false, ShiftMask);
            if (!sent) return false;
        }
        return true;
    });
}

bool DragInWindowTitled(const std::string& title, int fromX, int fromY, int toX, int toY) {
    return WithWindowTitled(title, [=](Display* display, Window window) {
        PutOnTop(display, window, true);
        XWarpPointer(display, 0, window, 0, 0, 0, 0, fromX, fromY);
        XFlush(display);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        SendButton(display, window, ButtonPress, fromX, fromY);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        constexpr int kSteps = 5;
        for (int step = 1; step <= kSteps; ++step) {
            // Multiplying before dividing keeps the integer steps even and the last one exact:
            // from 0 to 7 the points are 1, 2, 4, 5 and 7, so the button goes up where the pointer
            // really is.
            XWarpPointer(display, 0, window, 0, 0, 0, 0, fromX + (toX - fromX) * step / kSteps,
                         fromY + (toY - fromY) * step / kSteps);
            XFlush(display);
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
        }
        SendButton(display, window, ButtonRelease, toX, toY);
        return true;
    });
}

bool CtrlWheelInWindowTitled(const std::string& title, int x, int y, bool down) {
    return WithWindowTitled(title, [=](Display* display, Window window) {
        PutOnTop(display, window, true);
        XWarpPointer(display, 0, window, 0, 0, 0, 0, x, y);
        XFlush(display);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        // SendButton puts no ControlMask into its events, so the player learns about Ctrl only
        // from the key events on either side, and their order matters.
        SendModifier(display, window, XK_Control_L, true, 0);
        for (const int type : {ButtonPress, ButtonRelease})
            SendButton(display, window, type, x, y, down ? Button5 : Button4);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        SendModifier(display, window, XK_Control_L, false, ControlMask);
        return true;
    });
}

bool CtrlClickInWindowTitled(const std::string& title, int x, int y) {
    return WithWindowTitled(title, [=](Display* display, Window window) {
        PutOnTop(display, window, true);
        XWarpPointer(display, 0, window, 0, 0, 0, 0, x, y);
        XFlush(display);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        SendModifier(display, window, XK_Control_L, true, 0);
        SendButton(display, window, ButtonPress, x, y);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        SendButton(display, window, ButtonRelease, x, y);
        // Leaves the player time to handle the click while it still regards Ctrl as held.
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        SendModifier(display, window, XK_Control_L, false, ControlMask);
        return true;
    });
}

} // namespace playertest
