// The loop's pass: the quit event ends it before drawing, closing the last
// window asks for the quit, and while a worker holds the data root a pass
// delivers neither posted events nor input (the busy mark).

#include "window/WindowList.h"
#include "datalayer/EditorData.h"
#include "http/HttpTransfer.h"
#include "http/tests/LoopbackServer.h"
#include "ui/toolkit/PostedEvents.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

class CountingHandler : public EventHandler {
public:
    int heard = 0;
    bool HandleEvent(Event*) override {
        ++heard;
        return true;
    }
};

class WindowListTest : public ::testing::Test {
protected:
    WindowList list;

    void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override {
        SetDataRootBusy(false);
        DispatchPostedEvents();
        SDL_Quit();
    }

    static void PushQuit() {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
};

TEST_F(WindowListTest, APassWithTheQuitEventEndsTheLoop) {
    EXPECT_TRUE(list.RunPass());
    PushQuit();
    EXPECT_FALSE(list.RunPass());
    PushQuit();
    list.RunEventLoop();
    SDL_Event left;
    EXPECT_EQ(SDL_PeepEvents(&left, 1, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT), 0) << "the loop took its quit event";
}

int32_t passHookCalls = 0;
int32_t passHookTotal = 0;

void CountPassTime(int32_t elapsedMs) {
    ++passHookCalls;
    passHookTotal += elapsedMs;
}

TEST_F(WindowListTest, EveryPassGivesTheTimeHookItsElapsedMilliseconds) {
    passHookCalls = passHookTotal = 0;
    SetPassTimeHook(CountPassTime);
    const uint32_t start = SDL_GetTicks();
    EXPECT_TRUE(list.RunPass());
    SDL_Delay(20);
    EXPECT_TRUE(list.RunPass());
    const uint32_t end = SDL_GetTicks();
    PushQuit();
    EXPECT_FALSE(list.RunPass()) << "a quitting pass runs no hook";
    SetPassTimeHook(nullptr);
    EXPECT_EQ(passHookCalls, 2);
    EXPECT_GE(passHookTotal, 20);
    EXPECT_LE(uint32_t(passHookTotal), end - start + 1);
}

// Only the areas of a widget that plays alone in them are drawn, when
// nothing else changed the window's look and it can draw them alone.
TEST(WindowDrawingTest, TheAreasAloneOnlyWhenNothingElseChanged) {
    struct Case {
        bool changed, areaDue, layoutDirty, canDrawArea;
        WindowDrawing drawing;
    };
    const Case cases[] = {
        {false, true, false, true, WindowDrawing::Area},   {true, true, false, true, WindowDrawing::Whole},
        {false, true, true, true, WindowDrawing::Whole},   {false, true, false, false, WindowDrawing::Whole},
        {false, false, false, true, WindowDrawing::Whole},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseWindowDrawing(c.changed, c.areaDue, c.layoutDirty, c.canDrawArea), c.drawing)
            << c.changed << c.areaDue << c.layoutDirty << c.canDrawArea;
}

// A caret blinking in a box that stands below the window (the command
// chooser's) asked for an area out of it, and the display's refusal ended
// the editor: what lies out of the window goes, what meets its edge is cut.
TEST(WindowDrawingTest, AreasAreCutToTheWindow) {
    std::vector<UiRect> areas = {{394, 10009, 3, 17}, {533, 234, 300, 300}, {1300, 700, 100, 100}, {-5, -5, 10, 10}};
    KeepAreasInWindow(areas, 1366, 768);
    ASSERT_EQ(areas.size(), 3u);
    EXPECT_EQ(areas[0].x, 533);
    EXPECT_EQ(areas[0].height, 300);
    EXPECT_EQ(areas[1].width, 66);
    EXPECT_EQ(areas[1].height, 68);
    EXPECT_EQ(areas[2].x, 0);
    EXPECT_EQ(areas[2].width, 5);
    std::vector<UiRect> outside = {{0, 800, 10, 10}};
    KeepAreasInWindow(outside, 1366, 768);
    EXPECT_TRUE(outside.empty());
}

TEST_F(WindowListTest, ClosingTheLastWindowAsksForTheQuit) {
    list.CloseWindow(nullptr);
    EXPECT_FALSE(list.RunPass()) << "the quit event ends this pass";
}

TEST_F(WindowListTest, PostedEventsWaitWhileTheDataRootIsBusy) {
    CountingHandler handler;
    PostEvent(&handler, Event(kEventFirstCustom, nullptr));
    SetDataRootBusy(true);
    EXPECT_TRUE(list.RunPass());
    EXPECT_EQ(handler.heard, 0) << "held back while a worker holds the data";
    SetDataRootBusy(false);
    EXPECT_TRUE(list.RunPass());
    EXPECT_EQ(handler.heard, 1);
}

TEST_F(WindowListTest, UserEventsGoBackIntoTheQueue) {
    SDL_Event user{};
    user.type = SDL_USEREVENT;
    SDL_PushEvent(&user);
    EXPECT_TRUE(list.RunPass());
    SDL_Event kept;
    EXPECT_EQ(SDL_PeepEvents(&kept, 1, SDL_GETEVENT, SDL_USEREVENT, SDL_USEREVENT), 1);
}

// A pass that draws nothing notices a transfer's end, and while a request
// runs the loop waits no longer than its idle sleep.
TEST_F(WindowListTest, AnIdlePassPollsTheTransfers) {
    LoopbackServer server;
    ASSERT_TRUE(server.IsReady());
    HttpTransfer transfer;
    EXPECT_EQ(list.IdleWaitMs(), kIdleWaitMs);
    ASSERT_TRUE(transfer.Request(server.Url("/bytes?size=100"), {}));
    EXPECT_LE(list.IdleWaitMs(), kIdleSleepMs);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!transfer.IsDone() && std::chrono::steady_clock::now() < end) {
        EXPECT_TRUE(list.RunPass());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(transfer.IsDone());
    EXPECT_EQ(transfer.GetResponse().size(), 100u);
    EXPECT_EQ(list.IdleWaitMs(), kIdleWaitMs);
}

} // namespace
