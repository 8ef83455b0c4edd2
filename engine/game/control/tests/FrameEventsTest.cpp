/*
 * Hands SDL events built by hand straight to HandleFrameEvent, with no window or event queue, and
 * checks what they change in the player state and the game control. Each test has a control of its
 * own, but the player state is reached by reference and outlives the test, so SetUp puts back the
 * fields used here.
 */
#include "game/control/FramePump.h"
#include "game/control/PlayerState.h"
#include "game/control/TGameControl.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

SDL_Event WindowEvent(uint8_t kind) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    return event;
}

// SDL counts a positive y as turning the wheel up, away from the user.
SDL_Event WheelEvent(int amount) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = amount;
    return event;
}

struct FrameEvents : testing::Test {
    TGameControl control;
    TPlayerState& state = PlayerState();

    void SetUp() override {
        state.running = state.windowVisible = state.hasFocus = true;
        state.focusPauseMemory = false;
        state.clicks = TMouseClicks();
    }
    void Handle(const SDL_Event& event) { HandleFrameEvent(event, control); }
};

TEST_F(FrameEvents, QuitStopsTheLoopAndTheWindowReportsItsVisibility) {
    Handle(WindowEvent(SDL_WINDOWEVENT_HIDDEN));
    EXPECT_FALSE(state.windowVisible);
    Handle(WindowEvent(SDL_WINDOWEVENT_SHOWN));
    EXPECT_TRUE(state.windowVisible);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Handle(quit);
    EXPECT_FALSE(state.running);
}

TEST_F(FrameEvents, TheWheelCountsOnlyWithFocus) {
    Handle(WheelEvent(1));
    EXPECT_EQ(state.clicks.pending, kMouseWheelUp);
    // Without this the wheel-up from the first event would still be pending and hide whether the
    // second one was ignored.
    state.clicks.pending = kMouseNone;
    state.hasFocus = false;
    Handle(WheelEvent(-1));
    EXPECT_EQ(state.clicks.pending, kMouseNone);
}

TEST_F(FrameEvents, LosingTheFocusPausesTheGameAndRegainingItResumes) {
    Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(state.hasFocus);
    EXPECT_TRUE(control.pauseEngineUpdate);
    EXPECT_TRUE(control.pauseMainLoops);
    Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(state.hasFocus);
    EXPECT_FALSE(control.pauseEngineUpdate);
    EXPECT_FALSE(control.pauseMainLoops);
}

// The pause set here came before the focus was lost, so regaining the focus must not lift it.
TEST_F(FrameEvents, AGamePausedBeforeTheFocusWentStaysPaused) {
    control.pauseEngineUpdate = true;
    Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(control.pauseEngineUpdate);
}

TEST_F(FrameEvents, WithoutPauseOnFocusLossOnlyRegainingTheFocusActs) {
    control.pauseOnFocusLost = false;
    Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    // The loss is not even noted: hasFocus stays true with pauseOnFocusLost off.
    EXPECT_TRUE(state.hasFocus);
    EXPECT_FALSE(control.pauseEngineUpdate);
    control.pauseEngineUpdate = control.pauseMainLoops = true; // set by a script meanwhile
    Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    // Regaining the focus still lifts both pauses, although the loss had not set them.
    EXPECT_FALSE(control.pauseEngineUpdate);
    EXPECT_FALSE(control.pauseMainLoops);
}

TEST_F(FrameEvents, TouchEmulatedClicksAreIgnored) {
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_RIGHT;
    // SDL puts this id into mouse events it makes out of touches. The same press with id 0 counts
    // below, so the id alone decides.
    press.button.which = SDL_TOUCH_MOUSEID;
    Handle(press);
    EXPECT_EQ(state.clicks.pending, kMouseNone);
    press.button.which = 0;
    Handle(press);
    EXPECT_EQ(state.clicks.pending, kMouseRightDown);
}

} // namespace
