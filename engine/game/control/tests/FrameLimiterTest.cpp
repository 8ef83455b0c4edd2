#include "game/control/FramePump.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace {

// A clock that only moves when the limiter sleeps or a frame does its work.
uint64_t fakeNow = 0;
int sleepCalls = 0;
const TFrameClock kFakeClock{[] { return fakeNow; },
                             [](int ms) {
                                 ++sleepCalls;
                                 fakeNow += static_cast<uint64_t>(ms);
                             }};

int FramesInOneSecond(int32_t rate, uint64_t workPerFrame) {
    fakeNow = 1000;
    sleepCalls = 0;
    uint64_t last = fakeNow;
    int frames = 0;
    while (fakeNow + workPerFrame <= 2000) {
        fakeNow += workPerFrame;
        LimitFrameRate(last, rate, kFakeClock);
        if (fakeNow <= 2000) ++frames;
    }
    return frames;
}

TEST(FrameLimiter, SixtyGivesSixtyToSixtyThreeFramesASecond) {
    for (uint64_t work : {0u, 1u, 5u, 15u}) {
        const int frames = FramesInOneSecond(60, work);
        EXPECT_GE(frames, 60) << work << " ms of work";
        EXPECT_LE(frames, 63) << work << " ms of work";
    }
}

TEST(FrameLimiter, AFrameThatTookLongerThanItsShareDoesNotSleep) {
    EXPECT_EQ(FramesInOneSecond(60, 40), 25);
    EXPECT_EQ(sleepCalls, 0);
}

TEST(FrameLimiter, ARateOfZeroOrLessNeverSleeps) {
    for (int32_t rate : {0, -1, -60}) {
        fakeNow = 500;
        sleepCalls = 0;
        uint64_t last = 123;
        for (int i = 0; i < 100; ++i)
            LimitFrameRate(last, rate, kFakeClock);
        EXPECT_EQ(sleepCalls, 0) << rate;
        EXPECT_EQ(last, 123u) << "the last frame's tick stays as it was";
    }
}

TEST(FrameLimiter, ThePlatformClockReallyWaits) {
    uint64_t last = GetTicksMs();
    const uint64_t start = last;
    for (int i = 0; i < 3; ++i)
        LimitFrameRate(last, 60);
    // Ticks are whole milliseconds: when one turns over between the reading
    // that ends a frame and the one that times the next, the next frame
    // counts a millisecond as spent already (26.999 reads 26, 27.001 reads
    // 27) and waits 15. So each of the three frames may be one short.
    EXPECT_GE(GetTicksMs() - start, 45u) << "three frames of 16 ms";
}

} // namespace
