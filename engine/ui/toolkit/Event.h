#pragma once

// Everything that happens to a widget reaches it as an Event; an
// EventHandler is anything that can receive one. The type numbers and key
// codes below are shared with the hosts' input feeders (the player's debug
// console, the editor's window loop): numbers from kEventFirstCustom up are
// the hosts' own and containers never route them.

#include "platform/wxString.h"
#include "ui/toolkit/UiGeometry.h"

#include <cstdint>

class Component;

enum EventType : int32_t {
    kEventFocus = 0, // focus request / focus gained; source = the component taking it
    kEventFocusLost = 1,
    kEventKeyDown = 2,      // every key-down, auto-repeats included
    kEventKeyDownOther = 3, // routed and handled like 2; no producer sends it
    kEventKeyUp = 4,
    kEventLeftDown = 5,
    kEventLeftUp = 6,
    kEventMiddleDown = 7,
    kEventMiddleUp = 8,
    kEventRightDown = 9,
    kEventRightUp = 10,
    kEventButton11 = 11,    // no producer; only the root's overlays see it
    kEventDoubleClick = 12, // instead of the second left release
    kEventMove = 13,
    kEventEnter = 14,
    kEventLeave = 15,
    kEventWheelUp = 16,   // away from the user, amount > 0
    kEventWheelDown = 17, // towards the user, amount <= 0
    kEventLayout = 18,
    kEventText = 22, // key = the character
    kEventCapture = 23,
    kEventRelease = 24,
    kEventHovered25 = 25,   // routed to the hovered child; no producer in the toolkit
    kEventDragOver = 26,    // a dragged file hovers at x, y
    kEventDrop = 28,        // payload = the dropped file's name
    kEventOtherButton = 29, // fourth or fifth button, pressed or released
    kEventSelectionChanged = 30,
    kEventFirstCustom = 31,
};

// Key codes of types 2, 3 and 4. Codes 40, 44, 54, 55 and 56 are not produced.
enum KeyCode : int32_t {
    kKeyOther = -1,
    kKeyA = 0,
    kKeyZ = 25,
    kKey0 = 26,
    kKey9 = 35,
    kKeyEscape = 36,
    kKeyLeftCtrl = 37,
    kKeyLeftShift = 38,
    kKeyLeftAlt = 39,
    kKeyRightCtrl = 41,
    kKeyRightShift = 42,
    kKeyRightAlt = 43,
    kKeyMenu = 45,
    kKeyLeftBracket = 46,
    kKeyRightBracket = 47,
    kKeySemicolon = 48,
    kKeyComma = 49,
    kKeyPeriod = 50,
    kKeyApostrophe = 51,
    kKeySlash = 52,
    kKeyBackslash = 53,
    kKeySpace = 57,
    kKeyEnter = 58,
    kKeyBackspace = 59,
    kKeyTab = 60,
    kKeyPageUp = 61,
    kKeyPageDown = 62,
    kKeyEnd = 63,
    kKeyHome = 64,
    kKeyInsert = 65,
    kKeyDelete = 66,
    kKeyPadAdd = 67,
    kKeyPadSubtract = 68,
    kKeyPadMultiply = 69,
    kKeyPadDivide = 70,
    kKeyLeft = 71,
    kKeyRight = 72,
    kKeyUp = 73,
    kKeyDown = 74,
    kKeyPad0 = 75,
    kKeyPad9 = 84,
    kKeyF1 = 85,
    kKeyF15 = 99,
    kKeyPause = 100,
    kKeyLess = 101,
    kKeyGreater = 102,
    kKeyPadEnter = 103,
    kKeyLeftGui = 104,
    kKeyRightGui = 105,
};

// Feeders clear every field they do not set; events the toolkit builds for
// itself carry only type and, where stated, source. Subclasses (the loaders'
// progress events, the hosts' own events) add fields and override Clone.
class Event {
public:
    Event() = default;
    Event(int32_t type, Component* source) : type(type), source(source) {}
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;
    virtual ~Event();

    // A heap copy of the same class; pointers are copied as pointers, the
    // payload text is the copy's own.
    virtual Event* Clone() const;

    bool IsKeyboardEvent() const { return type == 2 || type == 3 || type == 4 || type == 22; }
    bool IsKeyDown() const { return type == 2; }
    bool IsPointerEvent() const { return type >= 5 && type <= 17; }
    bool IsButtonEvent() const { return type >= 5 && type <= 12; }
    bool IsPress() const { return type == 5 || type == 7 || type == 9; }
    bool IsRelease() const { return type == 6 || type == 8 || type == 10; }
    bool IsLeftPress() const { return type == 5; }
    bool IsLeftRelease() const { return type == 6; }
    bool IsRightPress() const { return type == 9; }
    bool IsType11() const { return type == 11; }
    bool IsDoubleClick() const { return type == 12; }
    bool IsMove() const { return type == 13; }
    bool IsDragging() const { return type == 13 && (leftDown || rightDown || middleDown); }
    bool IsEnter() const { return type == 14; }
    bool IsLeave() const { return type == 15; }

    UiPoint GetPosition() const { return {float(x), float(y)}; }
    int32_t GetAmount() const { return amount; }

    int32_t type = 0;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    // In the receiver's coordinates: containers translate on the way down.
    int32_t x = 0;
    int32_t y = 0;
    // Wheel amount for 16 and 17 (positive away from the user); a sub-code
    // for some custom types; the item index in list item events.
    int32_t amount = 0;
    bool leftDown = false;
    bool middleDown = false;
    bool rightDown = false;
    // Key code for 2, 3 and 4; the character (UTF-32) for 22.
    int32_t key = 0;
    Component* source = nullptr; // not owned
    // The dropped file's name for type 28. Held by value, so a posted or
    // cloned drop event keeps its own copy of the name.
    wxString payload;
};

// Puts the event's point back when the scope ends, whatever the routing
// did to it on the way.
class SavedEventPoint {
public:
    explicit SavedEventPoint(Event& event) : m_event(event), m_x(event.x), m_y(event.y) {}
    ~SavedEventPoint() {
        m_event.x = m_x;
        m_event.y = m_y;
    }
    SavedEventPoint(const SavedEventPoint&) = delete;
    SavedEventPoint& operator=(const SavedEventPoint&) = delete;

private:
    Event& m_event;
    int32_t m_x;
    int32_t m_y;
};

// The abstract receiver. Its destructor drops every posted event still
// queued for it (PostedEvents.h).
class EventHandler {
public:
    EventHandler() = default;
    EventHandler(const EventHandler&) = delete;
    EventHandler& operator=(const EventHandler&) = delete;
    virtual ~EventHandler();

    // True: the event was handled.
    virtual bool HandleEvent(Event* event) = 0;
};
