// The loop's translation of SDL events: double clicks by time and distance,
// wheel and text edge cases, modifier state around the modifier's own key,
// the outline toggle and the character after Return; the key table shared
// with the debug console.

#include "debug/ConsoleInput.h"
#include "window/EditorEventTranslation.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Events arrive by reference and are stored as copies, so they can be checked after the translator
// has returned. Two separate lists show which way an event went; the window calls are ignored.
class RecordingSink : public EditorEventSink {
public:
    std::vector<Event> frame;
    std::vector<Event> root;
    int backs = 0;
    int forwards = 0;

    void SelectWindow(uint32_t) override {}
    void SetWindowFlag(WindowFlag, bool) override {}
    void Resized(int32_t, int32_t) override {}
    void ToFrame(Event& event) override { frame.push_back(event); }
    void ToRoot(Event& event) override { root.push_back(event); }
    void NavigateBack() override { ++backs; }
    void NavigateForward() override { ++forwards; }
};

class TranslationTest : public ::testing::Test {
protected:
    EditorInputState state;
    RecordingSink sink;

    // The event subsystem is enough for SDL's queue, so the tests need neither a window nor a
    // display. It is started once for the whole suite.
    static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    static void TearDownTestSuite() { SDL_Quit(); }

    // Through SDL's queue, as the loop takes them.
    void Feed(SDL_Event event, uint32_t now) {
        // The type range takes whatever stands at the front of the queue, so each call must leave
        // the queue empty. An event left over from before would be translated in place of the one
        // pushed here.
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        SDL_Event taken;
        ASSERT_EQ(SDL_PeepEvents(&taken, 1, SDL_GETEVENT, 0, 0xFFFF), 1);
        // The time is handed in rather than read from a clock, which lets the tests set gaps to
        // the millisecond.
        TranslateEditorEvent(taken, state, now, sink);
    }

    void Button(uint32_t type, uint8_t button, int32_t x, int32_t y, uint32_t now) {
        // Zeroing leaves SDL's own click count at 0, so a double click in these tests can only
        // come from the times and positions kept in state.
        SDL_Event event{};
        event.type = type;
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        Feed(event, now);
    }

    void Key(uint32_t type, SDL_Keycode key, uint16_t mod, uint32_t now = 0) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        event.key.keysym.mod = mod;
        Feed(event, now);
    }

    std::vector<int32_t> Types() const {
        std::vector<int32_t> types;
        for (const Event& event : sink.frame)
            types.push_back(event.type);
        return types;
    }
};

TEST_F(TranslationTest, SecondLeftReleaseIsADoubleClickOnlyWithinTimeAndDistance) {
    struct Case {
        const char* name;
        uint32_t gap;
        int32_t dx;
        int32_t dy;
        int32_t second;
    };
    // Both limits are exclusive: 999 ms still pairs and 1000 ms does not, 1 px still pairs and 2
    // px does not. Each axis is judged by itself, and the negative dy shows that the size of the
    // offset counts, not its sign.
    const Case cases[] = {
        {"999 ms, 1 px", 999, 1, 1, kEventDoubleClick},
        {"1000 ms", 1000, 0, 0, kEventLeftUp},
        {"2 px in x", 10, 2, 0, kEventLeftUp},
        {"2 px in y", 10, 0, -2, kEventLeftUp},
    };
    for (const Case& c : cases) {
        state = EditorInputState();
        // The first release comes at 100000, which is 50000 ms later, so it cannot pair with the
        // starting state and only the second release is under test.
        state.lastReleaseTime = 50000; // long before
        sink.frame.clear();
        Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 100, 100000);
        Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100 + c.dx, 100 + c.dy, 100000 + c.gap);
        EXPECT_EQ(Types(), (std::vector<int32_t>{kEventLeftUp, c.second})) << c.name;
    }
}

TEST_F(TranslationTest, AThirdQuickReleaseIsAPlainRelease) {
    state.lastReleaseTime = 0;
    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 10, 5000);
    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 10, 5100);
    // Only 100 ms after the second release and at the same point, yet plain: a double click uses
    // up its pair, so three quick releases do not give two double clicks.
    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 10, 5200);
    EXPECT_EQ(Types(), (std::vector<int32_t>{kEventLeftUp, kEventDoubleClick, kEventLeftUp}));
}

TEST_F(TranslationTest, ButtonsSetTheirFlagsAndTheSideButtonsNavigate) {
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 3, 4, 0);
    ASSERT_EQ(sink.frame.size(), 1u);
    EXPECT_EQ(sink.frame[0].type, kEventRightDown);
    EXPECT_TRUE(sink.frame[0].rightDown);
    EXPECT_EQ(sink.frame[0].x, 3);
    EXPECT_EQ(sink.frame[0].y, 4);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 3, 4, 0);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X2, 3, 4, 0);
    EXPECT_EQ(sink.backs, 1);
    EXPECT_EQ(sink.forwards, 1);
    // Navigating does not swallow the press; the frame still receives an event for each side
    // button.
    EXPECT_EQ(sink.frame[1].type, kEventOtherButton);
    EXPECT_EQ(sink.frame[2].type, kEventOtherButton);
}

TEST_F(TranslationTest, AWheelWithoutVerticalAmountIsWheelDownWithAmountZero) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.x = 3;
    // Zero is not upward, so it falls to the wheel-down side. The horizontal amount of 3 is not
    // passed on, and receivers of a wheel-down must cope with an amount of 0.
    event.wheel.y = 0;
    Feed(event, 0);
    event.wheel.y = 2;
    Feed(event, 0);
    ASSERT_EQ(sink.frame.size(), 2u);
    EXPECT_EQ(sink.frame[0].type, kEventWheelDown);
    EXPECT_EQ(sink.frame[0].amount, 0);
    EXPECT_EQ(sink.frame[1].type, kEventWheelUp);
    EXPECT_EQ(sink.frame[1].amount, 2);
}

TEST_F(TranslationTest, TextOfSeveralCharactersGivesTheFirstOnly) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // The literal is split because a hex escape takes every hex digit that follows, and b and c
    // are hex digits. The bytes C3 A4 are the UTF-8 form of U+00E4, so the key is one decoded
    // character and not the first byte.
    std::strcpy(event.text.text, "\xC3\xA4" "bc");
    Feed(event, 0);
    // An empty text still produces an event, with key 0, so receivers must expect that value.
    std::strcpy(event.text.text, "");
    Feed(event, 0);
    ASSERT_EQ(sink.frame.size(), 2u);
    EXPECT_EQ(sink.frame[0].type, kEventText);
    EXPECT_EQ(sink.frame[0].key, 0xE4);
    EXPECT_EQ(sink.frame[1].key, 0);
}

TEST_F(TranslationTest, TheCtrlKeyCarriesTheStateFromBeforeIt) {
    Key(SDL_KEYDOWN, SDLK_LCTRL, 0);
    Key(SDL_KEYDOWN, SDLK_s, KMOD_LCTRL);
    Key(SDL_KEYUP, SDLK_LCTRL, KMOD_LCTRL);
    Key(SDL_KEYDOWN, SDLK_s, 0);
    ASSERT_EQ(sink.frame.size(), 4u);
    EXPECT_FALSE(sink.frame[0].ctrl) << "Ctrl's own key-down";
    EXPECT_TRUE(sink.frame[1].ctrl);
    // Letter keys are numbered from a = 0, which makes s 18. Key events carry these codes, while
    // text events carry characters.
    EXPECT_EQ(sink.frame[1].key, 18);
    EXPECT_TRUE(sink.frame[2].ctrl) << "Ctrl's own key-up";
    EXPECT_FALSE(sink.frame[3].ctrl);
}

TEST_F(TranslationTest, CtrlDTogglesTheOutlinesOnKeyUpOnly) {
    Key(SDL_KEYDOWN, SDLK_d, KMOD_LCTRL);
    EXPECT_FALSE(state.debugOverlay);
    Key(SDL_KEYUP, SDLK_d, KMOD_LCTRL);
    EXPECT_TRUE(state.debugOverlay);
    Key(SDL_KEYUP, SDLK_d, 0);
    EXPECT_TRUE(state.debugOverlay) << "without Ctrl";
    // The right Ctrl key counts as well, and a second toggle returns the flag to false.
    Key(SDL_KEYUP, SDLK_d, KMOD_RCTRL);
    EXPECT_FALSE(state.debugOverlay);
}

TEST_F(TranslationTest, ReturnDownIsFollowedByCharacter13) {
    Key(SDL_KEYDOWN, SDLK_RETURN, 0);
    // The release adds no character, so one press of Return yields 13 once. The character comes
    // after the key-down, and a box that handles the key sees the text event next.
    Key(SDL_KEYUP, SDLK_RETURN, 0);
    EXPECT_EQ(Types(), (std::vector<int32_t>{kEventKeyDown, kEventText, kEventKeyUp}));
    EXPECT_EQ(sink.frame[0].key, kKeyEnter);
    EXPECT_EQ(sink.frame[1].key, 13);
}

TEST_F(TranslationTest, DroppedFilesGoToTheRootAndQuitEndsTheLoop) {
    SDL_Event event{};
    event.type = SDL_DROPFILE;
    // SDL hands over a dropped file's name as memory that the receiver must free, hence SDL_strdup
    // and SDL_free. The payload is read after the free, so the event must hold its own copy of the
    // path.
    event.drop.file = SDL_strdup("/tmp/a.png");
    TranslateEditorEvent(event, state, 0, sink);
    SDL_free(event.drop.file);
    ASSERT_EQ(sink.root.size(), 1u);
    EXPECT_EQ(sink.root[0].type, kEventDrop);
    EXPECT_EQ(sink.root[0].payload.ToUtf8(), "/tmp/a.png");
    EXPECT_TRUE(sink.frame.empty());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Feed(quit, 0);
    EXPECT_TRUE(state.quit);
}

TEST(KeyTable, MapsTheEditorsAndTheConsolesKeysAlike) {
    struct Case {
        int32_t sdl;
        int32_t ui;
    };
    // The codes run in blocks: letters 0 to 25, digits 26 to 35, keypad digits 75 to 84, F1 to F15
    // 85 to 99. F16 lies just past the last block and gives -1, as do keys without an entry.
    const Case cases[] = {
        {SDLK_a, 0},       {SDLK_z, 25},      {SDLK_0, 26},       {SDLK_9, 35},        {SDLK_F1, 85},
        {SDLK_F12, 96},    {SDLK_KP_0, 75},   {SDLK_KP_9, 84},    {SDLK_F15, 99},      {SDLK_RETURN, 58},
        {SDLK_ESCAPE, 36}, {SDLK_LCTRL, 37},  {SDLK_LALT, 39},    {SDLK_RCTRL, 41},    {SDLK_DELETE, 66},
        {SDLK_UP, 73},     {SDLK_KP_ENTER, 103}, {SDLK_RGUI, 105}, {SDLK_CAPSLOCK, -1}, {SDLK_F16, -1},
        {SDLK_EXCLAIM, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SdlKeyToUiKey(c.sdl), c.ui) << "SDL key " << c.sdl;
    // SDL numbers keys without a character as their scancode plus 0x40000000. The loop covers 0 to
    // 0x200, then jumps to that base and checks 256 codes there, instead of counting through the
    // billion values between.
    for (int32_t sdl = 0; sdl < 0x40000100; sdl = sdl < 0x200 ? sdl + 1 : (sdl < 0x40000000 ? 0x40000000 : sdl + 1))
        ASSERT_NE(SdlKeyToUiKey(sdl), 40) << "no key has code 40; SDL key " << sdl;
}

} // namespace
