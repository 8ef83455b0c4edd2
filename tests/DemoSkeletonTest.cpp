// The demo's kite is a skeletal animation: its skeleton, atlas and atlas
// page are read when the garden is shown, and the real player draws the
// kite's picture where the animation has moved it.

#include "DemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

// The kite: a 40 × 40 diamond of (230, 40, 200) centred on its bone, which
// starts at the root (480, 80) and sways 60 pixels right and back every two
// seconds. Its spars cross above the middle row.
constexpr int kRow = 80, kFirstLeft = 460, kLastLeft = 520;

bool IsKite(uint32_t rgb) {
    const auto near = [](uint32_t value, int wanted) { return std::abs(int(value & 0xFF) - wanted) <= 12; };
    return near(rgb >> 16, 230) && near(rgb >> 8, 40) && near(rgb, 200);
}

// The kite's left tip on its middle row, -1 when it does not show: the
// diamond narrows above and below it, and is no square's edge.
int KiteLeft(const playertest::TWindowShot& shot) {
    for (int x = kFirstLeft - 10; x < kLastLeft + 50 && x < shot.width; ++x)
        if (IsKite(shot.At(x, kRow)) && IsKite(shot.At(x + 12, kRow - 8)) && IsKite(shot.At(x + 12, kRow + 8)) &&
            !IsKite(shot.At(x + 2, kRow - 15)) && !IsKite(shot.At(x + 2, kRow + 15)))
            return x;
    return -1;
}

TEST(DemoSkeleton, TheKitesPictureShowsAndSways) {
    ScratchDir home;
    playertest::PlayerRun run = demotest::DemoRun(home);
    auto player = std::async(std::launch::async, [&run] { playertest::RunPlayer(run); });
    ASSERT_TRUE(playertest::WaitForWindowTitled(demotest::kTitle, 30000));
    std::vector<int> lefts;
    testwait::WaitUntil(
        "the kite to move", 30000,
        [&] {
            playertest::TWindowShot shot;
            const int left = playertest::CaptureWindowTitled(demotest::kTitle, shot) ? KiteLeft(shot) : -1;
            if (left >= 0) lefts.push_back(left);
            return lefts.size() >= 2 && lefts.front() != lefts.back();
        },
        150);
    playertest::WaitForWindowTitled(demotest::kTitle, 1000, true);
    player.get();
    ASSERT_FALSE(lefts.empty()) << "the kite never showed:\n" << playertest::FileText(run.logFile);
    EXPECT_NE(lefts.front(), lefts.back()) << "the kite stood still at " << lefts.front();
    for (const int left : lefts) {
        EXPECT_GE(left, kFirstLeft - 1);
        EXPECT_LE(left, kLastLeft + 1);
    }
}

} // namespace
