#include "game/control/FramePump.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameLimiter, SixtyGivesSixtyToSixtyThreeFramesASecond) {
    uint64_t last = GetTicksMs();
    const uint64_t start = last;
    int frames = 0;
    while (GetTicksMs() - start < 1000) {
        LimitFrameRate(last, 60);
        ++frames;
    }
    EXPECT_GE(frames, 60);
    EXPECT_LE(frames, 63);
}

TEST(FrameLimiter, ARateOfZeroOrLessNeverSleeps) {
    for (int32_t rate : {0, -1, -60}) {
        uint64_t last = 12345;
        const uint64_t start = GetTicksMs();
        for (int i = 0; i < 1000; ++i)
            LimitFrameRate(last, rate);
        EXPECT_LT(GetTicksMs() - start, 50u) << rate;
        EXPECT_EQ(last, 12345u) << "the last frame's tick stays as it was";
    }
}

TEST(FrameLimiter, AFrameThatTookLongerDoesNotSleep) {
    uint64_t last = GetTicksMs() - 100;
    const uint64_t start = GetTicksMs();
    LimitFrameRate(last, 60);
    EXPECT_LT(GetTicksMs() - start, 10u);
    EXPECT_GE(last, start);
}

} // namespace
