// The editor window's OpenGL context has the attributes the editor asks
// for (they are set before the window exists), and a window that cannot be
// made ends the editor with a failure status instead of 0.

#include "application/EditorApp.h"
#include "window/TesWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace {

class BareWindow : public TesWindow {
public:
    bool HandleEvent(Event*) override { return false; }
    void OnFrame() override {}
    bool ProcessFrameEvent(Event&) override { return false; }
    BaseContainer* GetRoot() override { return nullptr; }
    Component* GetCaptionFiller() override { return nullptr; }
};

int Attribute(SDL_GLattr attribute) {
    int value = -1;
    EXPECT_EQ(SDL_GL_GetAttribute(attribute, &value), 0) << SDL_GetError();
    return value;
}

TEST(EditorWindow, TheContextHasDepthAlphaAndDoubleBuffering) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // Defaults that would show if the editor's attributes came too late.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    {
        BareWindow window;
        ASSERT_TRUE(window.IsOpen()) << SDL_GetError();
        EXPECT_NE(window.GetWindowId(), 0u);
        EXPECT_GE(Attribute(SDL_GL_DEPTH_SIZE), 16);
        EXPECT_EQ(Attribute(SDL_GL_ALPHA_SIZE), 8);
        EXPECT_EQ(Attribute(SDL_GL_DOUBLEBUFFER), 1);
        EXPECT_EQ(window.HitTest(5, 5), EditorHit::Normal) << "a window without caption filler";
    }
    SDL_GL_DeleteContext(MainGlContext());
    MainGlContext() = nullptr;
    SDL_Quit();
}

TEST(EditorWindowDeathTest, AWindowThatCannotBeMadeEndsWithAFailureStatus) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* args[] = {"tesedit"};
    // The dummy driver has no OpenGL.
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            _exit(RunEditor(1, const_cast<char**>(args)));
        },
        testing::ExitedWithCode(1), "");
}

} // namespace
