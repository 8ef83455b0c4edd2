// The graphical console's input logic over plain event records: the key
// table, modifiers carried from before their own key, double clicks by time
// and distance, the wheel, and what each kind of event turns into.

#include "debug/ConsoleInput.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One call on the target, with a copy of its event, so a later change to the caller's event can't
// alter what the tests compare.
struct Sent {
    char how; // 'p' processed, 'h' handled, 'c' character, 'r' resize
    Event event;
};

// Puts all four kinds of call into one vector, so a test can check their order across methods and
// not just their number.
class RecordingTarget : public ConsoleInputTarget {
public:
    std::vector<Sent> sent;
    void Resize(int32_t w, int32_t h) override {
        // A resize arrives as two numbers without an event; they are stored in x and y so that it
        // fits the same record.
        Event e;
        e.x = w;
        e.y = h;
        sent.push_back({'r', e});
    }
    void Process(Event& e) override { sent.push_back({'p', e}); }
    void Handle(Event& e) override { sent.push_back({'h', e}); }
    void Character(Event& e) override { sent.push_back({'c', e}); }
};

// Fields not set here keep their defaults. The double click test also uses this for a record of
// kind Other, where the key is 0.
ConsoleInputRecord Key(ConsoleInputKind kind, int32_t sdlKey) {
    ConsoleInputRecord r;
    r.kind = kind;
    r.sdlKey = sdlKey;
    return r;
}

// Takes fractional coordinates, as the record does; the cut to whole pixels is left to the code
// under test.
ConsoleInputRecord Mouse(ConsoleInputKind kind, int32_t button, float x, float y) {
    ConsoleInputRecord r;
    r.kind = kind;
    r.button = button;
    r.x = x;
    r.y = y;
    return r;
}

TEST(ConsoleKeyTable, MapsSdlCodesToToolkitCodes) {
    struct Case {
        int32_t sdl;
        int32_t ui;
    };
    // Pairs of SDL key code and expected toolkit code. Letters run from 'a' at 0 to 'z' at 25 and
    // digits follow from 26 to 35. A capital 'A' has no entry and gives -1, as does any other code
    // in the last row.
    const Case cases[] = {
        {'a', 0},        {'z', 25},       {'0', 26},       {'9', 35},       {0x1B, 36},      {0x400000E0, 37},
        {0x400000E2, 39}, {0x400000E4, 41}, {0x400000E6, 43}, {0x40000076, 45}, {'[', 46},      {']', 47},
        {';', 48},       {',', 49},       {'.', 50},       {'\'', 51},      {'/', 52},       {'\\', 53},
        {' ', 57},       {0x0D, 58},      {0x08, 59},      {0x09, 60},      {0x4000004B, 61}, {0x4000004E, 62},
        {0x4000004D, 63}, {0x4000004A, 64}, {0x40000049, 65}, {0x7F, 66},      {0x400000D3, 67}, {0x400000D6, 70},
        {0x40000050, 71}, {0x4000004F, 72}, {0x40000052, 73}, {0x40000051, 74}, {0x40000062, 75}, {0x40000059, 76},
        {0x40000061, 84}, {0x4000003A, 85}, {0x40000045, 96}, {0x40000068, 97}, {0x4000006A, 99}, {0x40000048, 100},
        {'<', 101},      {'>', 102},      {0x40000058, 103}, {0x400000E3, 104}, {0x400000E7, 105},
        // Keys without an entry.
        {'A', -1},       {'-', -1},       {0x40000046, -1}, {0x4000006B, -1}, {0, -1},
    };
    // Hex output makes a failing code easy to find among the table's hex entries.
    for (const Case& c : cases)
        EXPECT_EQ(SdlKeyToUiKey(c.sdl), c.ui) << std::hex << c.sdl;
}

// A modifier's own event shows the state before it: Ctrl going down reports ctrl as false, and
// Ctrl going up still reports true. The plain 'a' after each one shows the changed state.
TEST(ConsoleInput, ModifierKeyCarriesTheStateFromBeforeIt) {
    ConsoleInputState state;
    RecordingTarget target;
    FeedConsoleInput(Key(ConsoleInputKind::KeyDown, 0x400000E0), state, 100, target);
    FeedConsoleInput(Key(ConsoleInputKind::KeyDown, 'a'), state, 100, target);
    FeedConsoleInput(Key(ConsoleInputKind::KeyUp, 0x400000E0), state, 100, target);
    FeedConsoleInput(Key(ConsoleInputKind::KeyDown, 'a'), state, 100, target);
    // An ASSERT and not an EXPECT, since the lines below index into the vector and must not run if
    // it is shorter.
    ASSERT_EQ(target.sent.size(), 4u);
    EXPECT_EQ(target.sent[0].event.type, kEventKeyDown);
    EXPECT_EQ(target.sent[0].event.key, kKeyLeftCtrl);
    EXPECT_FALSE(target.sent[0].event.ctrl);
    EXPECT_TRUE(target.sent[1].event.ctrl);
    EXPECT_EQ(target.sent[2].event.type, kEventKeyUp);
    EXPECT_TRUE(target.sent[2].event.ctrl);
    EXPECT_FALSE(target.sent[3].event.ctrl);
}

// Return gives three events for one press and release: key down, then the text event with
// character 13, then key up. The release adds no second character.
TEST(ConsoleInput, ReturnDownAlsoSendsCharacter13) {
    ConsoleInputState state;
    RecordingTarget target;
    FeedConsoleInput(Key(ConsoleInputKind::KeyDown, 0x0D), state, 0, target);
    FeedConsoleInput(Key(ConsoleInputKind::KeyUp, 0x0D), state, 0, target);
    ASSERT_EQ(target.sent.size(), 3u);
    EXPECT_EQ(target.sent[1].event.type, kEventText);
    EXPECT_EQ(target.sent[1].event.key, 13);
    EXPECT_EQ(target.sent[2].event.type, kEventKeyUp);
}

// Two left releases: the second's type by the time and distance between them.
TEST(ConsoleInput, DoubleClickNeedsAtMost999MsAndOnePixel) {
    struct Case {
        const char* what;
        uint32_t gap;
        float dx, dy;
        int32_t second;
    };
    // Each limit is tried on both sides: 999 ms against 1000 ms, and one pixel against two. The
    // first case moves one pixel in x and in y at once, about 1.41 in a straight line, and still
    // counts, so the limit holds for each axis by itself.
    const Case cases[] = {
        {"999 ms, one pixel apart", 999, 1, 1, kEventDoubleClick},
        {"1000 ms", 1000, 0, 0, kEventLeftUp},
        {"two pixels apart", 10, 2, 0, kEventLeftUp},
    };
    for (const Case& c : cases) {
        // A new state for each case, or the last release of one case would be the first click of
        // the next.
        ConsoleInputState state;
        RecordingTarget target;
        // Sends nothing to the target, as the count of two below confirms.
        FeedConsoleInput(Key(ConsoleInputKind::Other, 0), state, 0, target);
        // At 5000 ms this release lies well over 999 ms after time zero, so it counts as a single
        // click.
        FeedConsoleInput(Mouse(ConsoleInputKind::ButtonUp, 1, 50, 50), state, 5000, target);
        const ConsoleInputOutcome outcome =
            FeedConsoleInput(Mouse(ConsoleInputKind::ButtonUp, 1, 50 + c.dx, 50 + c.dy), state, 5000 + c.gap, target);
        ASSERT_EQ(target.sent.size(), 2u) << c.what;
        EXPECT_EQ(target.sent[0].event.type, kEventLeftUp) << c.what;
        EXPECT_EQ(target.sent[1].event.type, c.second) << c.what;
        EXPECT_EQ(outcome.doubleClick, c.second == kEventDoubleClick) << c.what;
    }
}

// The third release comes just 100 ms after the second at the same spot, yet it is a plain
// release. The double click set the remembered time back to zero, and 5200 ms from there is too
// long. Three quick clicks thus give one double click and not two.
TEST(ConsoleInput, AfterADoubleClickTheNextReleaseIsMeasuredFromTimeZero) {
    ConsoleInputState state;
    RecordingTarget target;
    FeedConsoleInput(Mouse(ConsoleInputKind::ButtonUp, 1, 5, 5), state, 5000, target);
    FeedConsoleInput(Mouse(ConsoleInputKind::ButtonUp, 1, 5, 5), state, 5100, target);
    FeedConsoleInput(Mouse(ConsoleInputKind::ButtonUp, 1, 5, 5), state, 5200, target);
    ASSERT_EQ(target.sent.size(), 3u);
    EXPECT_EQ(target.sent[1].event.type, kEventDoubleClick);
    EXPECT_EQ(target.sent[2].event.type, kEventLeftUp);
}

TEST(ConsoleInput, ButtonsSetTheirFlagsAndTypes) {
    ConsoleInputState state;
    RecordingTarget target;
    // Coordinates are cut and not rounded: 10.7 becomes 10, and 20.2 becomes 20.
    FeedConsoleInput(Mouse(ConsoleInputKind::ButtonDown, 1, 10.7f, 20.2f), state, 0, target);
    FeedConsoleInput(Mouse(ConsoleInputKind::ButtonDown, 3, 11, 21), state, 0, target);
    // The x of -2000 is not taken over: the event keeps the 11 of the press before it, while the
    // release still clears the right button's flag.
    FeedConsoleInput(Mouse(ConsoleInputKind::ButtonUp, 3, -2000, 0), state, 0, target);
    FeedConsoleInput(Mouse(ConsoleInputKind::ButtonDown, 2, 12, 22), state, 0, target);
    FeedConsoleInput(Mouse(ConsoleInputKind::ButtonUp, 2, 12, 22), state, 0, target);
    // Button 4 is none of left (1), middle (2) or right (3), so it gets the shared type for other
    // buttons.
    FeedConsoleInput(Mouse(ConsoleInputKind::ButtonDown, 4, 12, 22), state, 0, target);
    ASSERT_EQ(target.sent.size(), 6u);
    EXPECT_EQ(target.sent[0].event.type, kEventLeftDown);
    EXPECT_EQ(target.sent[0].event.x, 10);
    EXPECT_EQ(target.sent[0].event.y, 20);
    EXPECT_TRUE(target.sent[0].event.leftDown);
    EXPECT_EQ(target.sent[1].event.type, kEventRightDown);
    EXPECT_TRUE(target.sent[1].event.rightDown);
    EXPECT_EQ(target.sent[2].event.type, kEventRightUp);
    EXPECT_FALSE(target.sent[2].event.rightDown);
    EXPECT_EQ(target.sent[2].event.x, 11) << "a release at x -2000 keeps the pointer";
    EXPECT_EQ(target.sent[3].event.type, kEventMiddleDown);
    EXPECT_EQ(target.sent[4].event.type, kEventMiddleUp);
    EXPECT_EQ(target.sent[5].event.type, kEventOtherButton);
}

TEST(ConsoleInput, WheelStepsCutToIntegers) {
    struct Case {
        float y;
        int32_t type, value;
    };
    // The direction is taken from the fraction before it is cut: 0.5 is a step up with amount 0.
    // Exactly 0 counts as down, and downward amounts stay negative.
    const Case cases[] = {{0.5f, kEventWheelUp, 0}, {0.0f, kEventWheelDown, 0}, {-2.0f, kEventWheelDown, -2},
                          {3.0f, kEventWheelUp, 3}};
    for (const Case& c : cases) {
        ConsoleInputState state;
        RecordingTarget target;
        ConsoleInputRecord r;
        r.kind = ConsoleInputKind::Wheel;
        r.wheelY = c.y;
        FeedConsoleInput(r, state, 0, target);
        ASSERT_EQ(target.sent.size(), 1u);
        EXPECT_EQ(target.sent[0].event.type, c.type) << c.y;
        EXPECT_EQ(target.sent[0].event.amount, c.value) << c.y;
    }
}

TEST(ConsoleInput, TextGoesAsItsFirstCharacter) {
    ConsoleInputState state;
    RecordingTarget target;
    ConsoleInputRecord r;
    r.kind = ConsoleInputKind::Text;
    // Two UTF-8 bytes for the character U+00E9, then a plain x; the x ends the hex escape because
    // it is no hex digit. One event with key 0xE9 shows that the bytes are decoded and the rest of
    // the text is dropped.
    r.text = "\xC3\xA9x";
    FeedConsoleInput(r, state, 0, target);
    ASSERT_EQ(target.sent.size(), 1u);
    EXPECT_EQ(target.sent[0].how, 'c');
    EXPECT_EQ(target.sent[0].event.type, kEventText);
    EXPECT_EQ(target.sent[0].event.key, 0xE9);
}

// Three records become five calls: the resize gives a Resize call and a layout event, the dropped
// file gives one drop event, and the drop position gives a move and then a drag-over event.
TEST(ConsoleInput, ResizeAndDropsReachTheRoot) {
    ConsoleInputState state;
    RecordingTarget target;
    ConsoleInputRecord resize;
    resize.kind = ConsoleInputKind::Resize;
    resize.width = 800;
    resize.height = 600;
    FeedConsoleInput(resize, state, 0, target);
    ConsoleInputRecord drop;
    drop.kind = ConsoleInputKind::DropFile;
    drop.text = "/tmp/a.png";
    FeedConsoleInput(drop, state, 0, target);
    ConsoleInputRecord at;
    at.kind = ConsoleInputKind::DropPosition;
    at.x = 7;
    at.y = 8;
    FeedConsoleInput(at, state, 0, target);
    ASSERT_EQ(target.sent.size(), 5u);
    EXPECT_EQ(target.sent[0].how, 'r');
    EXPECT_EQ(target.sent[0].event.x, 800);
    EXPECT_EQ(target.sent[1].event.type, kEventLayout);
    EXPECT_EQ(target.sent[2].how, 'h');
    EXPECT_EQ(target.sent[2].event.type, kEventDrop);
    EXPECT_STREQ(target.sent[2].event.payload.wc_str(), L"/tmp/a.png");
    EXPECT_EQ(target.sent[3].event.type, kEventMove);
    EXPECT_EQ(target.sent[4].how, 'h');
    EXPECT_EQ(target.sent[4].event.type, kEventDragOver);
    // A drop position also moves the remembered pointer, just as a mouse record would.
    EXPECT_EQ(state.pointerX, 7);
}

} // namespace
