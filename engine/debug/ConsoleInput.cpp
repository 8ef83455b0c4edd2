/*
 * Turns input records, one at a time, into UI events for a ConsoleInputTarget. A record describes
 * a single change, so the pointer, buttons and modifiers are kept in ConsoleInputState between
 * calls and copied into the events that need them. FeedConsoleInput therefore has to see the
 * records in the order they happened, with the same state. It picks a path by record kind; the
 * helpers update the state and then send the event. Left releases take their own path, since they
 * may become double clicks.
 */
#include "debug/ConsoleInput.h"

#include "platform/wxString.h"

#include <cstdlib>

namespace {

// Maps first to ui and each following code to the next UI code, with last inclusive. The UI ranges
// must not overlap, or two keys would become indistinguishable.
struct KeyRange {
    int32_t first;
    int32_t last;
    int32_t ui;
};

// Ranges of consecutive SDL codes mapping to consecutive UI codes.
constexpr KeyRange kKeys[] = {
    {0x61, 0x7A, 0},          {0x30, 0x39, 26},         {0x1B, 0x1B, 36},         {0x400000E0, 0x400000E2, 37},
    {0x400000E4, 0x400000E6, 41}, {0x40000076, 0x40000076, 45}, {0x5B, 0x5B, 46},  {0x5D, 0x5D, 47},
    {0x3B, 0x3B, 48},         {0x2C, 0x2C, 49},         {0x2E, 0x2E, 50},         {0x27, 0x27, 51},
    {0x2F, 0x2F, 52},         {0x5C, 0x5C, 53},         {0x20, 0x20, 57},         {0x0D, 0x0D, 58},
    {0x08, 0x08, 59},         {0x09, 0x09, 60},         {0x4000004B, 0x4000004B, 61}, {0x4000004E, 0x4000004E, 62},
    {0x4000004D, 0x4000004D, 63}, {0x4000004A, 0x4000004A, 64}, {0x40000049, 0x40000049, 65}, {0x7F, 0x7F, 66},
    {0x400000D3, 0x400000D6, 67}, {0x40000050, 0x40000050, 71}, {0x4000004F, 0x4000004F, 72},
    {0x40000052, 0x40000052, 73}, {0x40000051, 0x40000051, 74}, {0x40000062, 0x40000062, 75},
    {0x40000059, 0x40000061, 76}, {0x4000003A, 0x40000045, 85}, {0x40000068, 0x4000006A, 97},
    {0x40000048, 0x40000048, 100}, {0x3C, 0x3C, 101},        {0x3E, 0x3E, 102},        {0x40000058, 0x40000058, 103},
    {0x400000E3, 0x400000E3, 104}, {0x400000E7, 0x400000E7, 105},
};

// The left and right keys of a pair share one flag, which follows the latest event of either.
// Other keys change nothing.
void SetModifier(ConsoleInputState& state, int32_t uiKey, bool down) {
    switch (uiKey) {
    case kKeyLeftCtrl:
    case kKeyRightCtrl:
        state.ctrl = down;
        break;
    case kKeyLeftShift:
    case kKeyRightShift:
        state.shift = down;
        break;
    case kKeyLeftAlt:
    case kKeyRightAlt:
        state.alt = down;
        break;
    default:
        break;
    }
}

Event Flagged(int32_t type, const ConsoleInputState& state) {
    Event event(type, nullptr);
    event.ctrl = state.ctrl;
    event.shift = state.shift;
    event.alt = state.alt;
    return event;
}

// Takes its values from the state at the time of the call, so callers update the pointer and
// buttons first.
Event MouseEvent(int32_t type, const ConsoleInputState& state) {
    Event event = Flagged(type, state);
    event.x = state.pointerX;
    event.y = state.pointerY;
    event.leftDown = state.left;
    event.middleDown = state.middle;
    event.rightDown = state.right;
    return event;
}

// The casts drop the fraction toward zero: 12.9 is stored as 12.
void StorePointer(ConsoleInputState& state, float x, float y) {
    state.pointerX = static_cast<int32_t>(x);
    state.pointerY = static_cast<int32_t>(y);
}

// Presses and releases below x -1000 are synthetic and leave the pointer.
void StorePressPointer(ConsoleInputState& state, float x, float y) {
    if (x > -1000.0f) StorePointer(state, x, y);
}

void Key(const ConsoleInputRecord& record, ConsoleInputState& state, ConsoleInputTarget& target) {
    const bool down = record.kind == ConsoleInputKind::KeyDown;
    const int32_t uiKey = SdlKeyToUiKey(record.sdlKey);
    // The modifier key's own event carries the state from before it.
    Event event = Flagged(down ? kEventKeyDown : kEventKeyUp, state);
    event.x = state.pointerX;
    event.y = state.pointerY;
    event.key = uiKey;
    // Must come after Flagged above and before Process, so the event shows the old modifiers while
    // the state already holds the new ones.
    SetModifier(state, uiKey, down);
    target.Process(event);
    // Pressing Enter also sends a text event with character 13, right after its key event. It goes
    // through Process, whereas typed text goes to Character.
    if (!down || uiKey != kKeyEnter) return;
    Event character = Flagged(kEventText, state);
    character.key = 13;
    target.Process(character);
}

void Text(const ConsoleInputRecord& record, ConsoleInputState& state, ConsoleInputTarget& target) {
    const wxString wide = wxString::FromUtf8(record.text.data(), record.text.size());
    Event event = Flagged(kEventText, state);
    // Only the first wide character of the record is passed on; empty text gives key 0.
    event.key = wide.IsEmpty() ? 0 : static_cast<int32_t>(wide.wc_str()[0]);
    target.Character(event);
}

// Sends either a double click or a left-up event, not both. After a release at time 5000 and
// position (10, 10), one at 5999 and (11, 9) is a double click, since 999 ms and one pixel per
// axis are still allowed; at 6000 it is a plain release.
ConsoleInputOutcome LeftRelease(ConsoleInputState& state, uint32_t now, ConsoleInputTarget& target) {
    ConsoleInputOutcome outcome;
    const bool near = std::abs(state.lastReleaseX - state.pointerX) <= 1 && std::abs(state.lastReleaseY - state.pointerY) <= 1;
    state.left = false;
    // The unsigned subtraction still gives the right interval when the millisecond counter wraps
    // between two releases.
    if (now - state.lastReleaseTime <= 999 && near) {
        outcome.doubleClick = true;
        // Clearing the time keeps a third quick click from pairing with the second, once now is
        // above 999.
        state.lastReleaseTime = 0;
        Event event = MouseEvent(kEventDoubleClick, state);
        target.Process(event);
        return outcome;
    }
    state.lastReleaseX = state.pointerX;
    state.lastReleaseY = state.pointerY;
    state.lastReleaseTime = now;
    Event event = MouseEvent(kEventLeftUp, state);
    target.Process(event);
    return outcome;
}

void PressOrRelease(const ConsoleInputRecord& record, ConsoleInputState& state, ConsoleInputTarget& target) {
    const bool down = record.kind == ConsoleInputKind::ButtonDown;
    int32_t type = kEventOtherButton;
    if (record.button == 1) {
        // Set without looking at down, because releases of button 1 go to LeftRelease and only
        // presses get here. Buttons other than 1 to 3 leave the state alone and send the same
        // event type for press and release.
        state.left = true;
        type = kEventLeftDown;
    } else if (record.button == 2) {
        state.middle = down;
        type = down ? kEventMiddleDown : kEventMiddleUp;
    } else if (record.button == 3) {
        state.right = down;
        type = down ? kEventRightDown : kEventRightUp;
    }
    Event event = MouseEvent(type, state);
    target.Process(event);
}

} // namespace

int32_t SdlKeyToUiKey(int32_t sdlKey) {
    // The offset within the range carries over: 0x63 lies 2 after 0x61 and gives UI code 2, and
    // 0x35 gives 26 + 5 = 31.
    for (const KeyRange& range : kKeys)
        if (sdlKey >= range.first && sdlKey <= range.last) return range.ui + (sdlKey - range.first);
    return kKeyOther;
}

// One state for the whole process, created on first use. FeedConsoleInput takes its state as a
// parameter, so a caller can also pass a separate one.
ConsoleInputState& ConsoleInput() {
    static ConsoleInputState state;
    return state;
}

ConsoleInputOutcome FeedConsoleInput(const ConsoleInputRecord& record, ConsoleInputState& state, uint32_t now,
                                     ConsoleInputTarget& target) {
    // The first record of any kind starts the clock that LeftRelease measures from.
    if (!state.started) {
        state.started = true;
        state.lastReleaseTime = now;
    }
    switch (record.kind) {
    case ConsoleInputKind::Resize: {
        // The target gets its new size before the layout event, so the layout can use it.
        target.Resize(record.width, record.height);
        Event event(kEventLayout, nullptr);
        target.Process(event);
        break;
    }
    case ConsoleInputKind::KeyDown:
    case ConsoleInputKind::KeyUp:
        Key(record, state, target);
        break;
    case ConsoleInputKind::Text:
        Text(record, state, target);
        break;
    case ConsoleInputKind::Motion: {
        StorePointer(state, record.x, record.y);
        Event event = MouseEvent(kEventMove, state);
        target.Process(event);
        break;
    }
    case ConsoleInputKind::ButtonDown:
        StorePressPointer(state, record.x, record.y);
        PressOrRelease(record, state, target);
        break;
    case ConsoleInputKind::ButtonUp:
        StorePressPointer(state, record.x, record.y);
        if (record.button == 1) return LeftRelease(state, now, target);
        PressOrRelease(record, state, target);
        break;
    case ConsoleInputKind::Wheel: {
        Event event = MouseEvent(record.wheelY > 0.0f ? kEventWheelUp : kEventWheelDown, state);
        // Wheel events carry position (0, 0) instead of the pointer. The amount keeps its sign, so
        // scrolling down by 2 gives -2.
        event.x = event.y = 0;
        event.amount = static_cast<int32_t>(record.wheelY);
        target.Process(event);
        break;
    }
    case ConsoleInputKind::DropFile: {
        Event event(kEventDrop, nullptr);
        event.payload = wxString::FromUtf8(record.text.data(), record.text.size());
        // Dropped text travels as the payload and goes to Handle, not Process; the event has no
        // position or modifiers set.
        target.Handle(event);
        break;
    }
    case ConsoleInputKind::DropPosition: {
        StorePointer(state, record.x, record.y);
        Event move(kEventMove, nullptr);
        move.x = state.pointerX;
        move.y = state.pointerY;
        // The move goes first, so the target has processed the new position before it handles the
        // drag at the same point.
        target.Process(move);
        Event drag(kEventDragOver, nullptr);
        drag.x = state.pointerX;
        drag.y = state.pointerY;
        target.Handle(drag);
        break;
    }
    case ConsoleInputKind::Other:
        break;
    }
    // Only a left release can report a double click; all other records return a default outcome.
    return {};
}
