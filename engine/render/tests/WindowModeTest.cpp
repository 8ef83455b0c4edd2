// Window modes on a real SDL window (under Xvfb): windowed, exclusive and
// desktop fullscreen, the numbers GetWindowMode answers, toggling and sizing.

#include "render/renderer/WindowMode.h"

#include "RecordingGraphics.h"
#include "render/renderer/TRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// Gives each test a fresh 640 × 360 window that starts out windowed. Mode changes go through
// m_window, and tests call Settle before they read back a mode the window system has to carry out.
class WindowMode : public ::testing::Test {
protected:
    void SetUp() override {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
        m_window = SDL_CreateWindow("modes", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 360, 0);
        ASSERT_NE(m_window, nullptr) << SDL_GetError();
    }
    // Also runs when SetUp skipped or its assertion failed, so m_window may still be null here.
    void TearDown() override {
        if (m_window != nullptr) SDL_DestroyWindow(m_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Pumps, waits 20 ms and pumps again: the window system answers a mode change later, and the
    // second pump takes in the events that arrived during the wait.
    void Settle() {
        SDL_PumpEvents();
        SDL_Delay(20);
        SDL_PumpEvents();
    }
    SDL_Window* m_window = nullptr;
};

} // namespace

// Desktop fullscreen (2) answers 1, exclusive (1) answers 2.
TEST_F(WindowMode, ModesAndTheirAnswers) {
    EXPECT_EQ(GetWindowMode(m_window), 0);
    SetWindowMode(m_window, 2, -1, -1);
    Settle();
    EXPECT_EQ(GetWindowMode(m_window), 1);
    EXPECT_TRUE(IsFullscreen(m_window));
    SetWindowMode(m_window, 0, -1, -1);
    Settle();
    EXPECT_EQ(GetWindowMode(m_window), 0);
    // Exclusive mode is asked for at the desktop's own size, so the test does not depend on the
    // display offering another resolution.
    SDL_DisplayMode desktop;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    SetWindowMode(m_window, 1, desktop.w, desktop.h);
    Settle();
    EXPECT_EQ(GetWindowMode(m_window), 2);
    // Sent while exclusive fullscreen is on, so a wrong fall back to windowed (0) or desktop
    // fullscreen (1) would show in the answer.
    SetWindowMode(m_window, 7, -1, -1);
    EXPECT_EQ(GetWindowMode(m_window), 2) << "other values change nothing";
    SetWindowMode(m_window, 0, -1, -1);
}

TEST_F(WindowMode, ToggleReturnsToTheSelectedFullscreen) {
    ToggleFullscreen(m_window);
    Settle();
    EXPECT_EQ(GetWindowMode(m_window), 1) << "desktop fullscreen while no display mode was chosen";
    ToggleFullscreen(m_window);
    Settle();
    EXPECT_FALSE(IsFullscreen(m_window));
}

TEST_F(WindowMode, SizeChangesOnlyWhileWindowed) {
    // Starts at a size that no call below asks for, so 800 × 600 can only come from the accepted
    // resize.
    wxSize remembered(1280, 720);
    EXPECT_TRUE(SetWindowSize(m_window, 800, 600, remembered));
    EXPECT_EQ(remembered, wxSize(800, 600));
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    EXPECT_EQ(w, 800);
    SetWindowMode(m_window, 2, -1, -1);
    Settle();
    // A refused resize must leave the remembered size alone: it stays 800 × 600, not 320 × 200.
    EXPECT_FALSE(SetWindowSize(m_window, 320, 200, remembered));
    EXPECT_EQ(remembered, wxSize(800, 600));
    SetWindowMode(m_window, 0, -1, -1);
}

// Uses no fixture, so these calls must cope with a null window without SDL's video having been
// started here.
TEST(WindowModeWithoutWindow, EverythingIsANoOp) {
    wxSize size(1, 1);
    SetWindowMode(nullptr, 2, -1, -1);
    ToggleFullscreen(nullptr);
    EXPECT_EQ(GetWindowMode(nullptr), 0);
    EXPECT_FALSE(IsFullscreen(nullptr));
    EXPECT_FALSE(SetWindowSize(nullptr, 5, 5, size));
}

// The renderer answers for the window its back end was handed, and keeps
// the last windowed size.
TEST_F(WindowMode, TheRendererWorksOnItsBackEndsWindow) {
    auto* graphics = new TGraphicsSubSystemRecording;
    // The back end gets the window before the renderer is built, because the renderer is given
    // none itself.
    graphics->SetWindow(m_window);
    SetGraphicsSubSystem(graphics);
    TRenderer renderer(false, 1, false, true, false, wxSize(1280, 720));
    EXPECT_TRUE(renderer.SetWindowSize(800, 600));
    EXPECT_EQ(renderer.WindowSize(), wxSize(800, 600));
    renderer.SetWindowMode(2, -1, -1);
    Settle();
    EXPECT_EQ(renderer.GetWindowMode(), 1);
    EXPECT_TRUE(renderer.IsFullscreen());
    EXPECT_FALSE(renderer.SetWindowSize(320, 200));
    EXPECT_EQ(renderer.WindowSize(), wxSize(800, 600));
    renderer.ToggleFullscreen();
    Settle();
    EXPECT_FALSE(renderer.IsFullscreen());
    EXPECT_EQ(renderer.GetWindowMode(), 0);
}
