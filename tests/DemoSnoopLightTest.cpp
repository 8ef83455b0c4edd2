// The demo's garden under its light map and with its snoop markers: the
// tree on the shaded left half is drawn darker, Robin at the middle as he
// is; the key S shows a ring over the butterfly and the tree, and hides
// them again.

#include "DemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

namespace {

using demotest::CaptureUntil;
using demotest::kTitle;
using demotest::PixelAt;
using demotest::TRgb;
using playertest::FileText;

// A pixel of the tree's crown, and one of Robin's red shirt where he
// stands at first.
constexpr int kCrownX = 150, kCrownY = 165, kShirtX = 320, kShirtY = 230;
// The top of each snoop ring.
constexpr int kButterflyRingX = 223, kButterflyRingY = 94, kTreeRingX = 143, kTreeRingY = 58;

// The crown's green (about 50, 130, 50) under the shade (110, 110, 150).
bool CrownShaded(const playertest::TWindowShot& shot) {
    const TRgb crown = PixelAt(shot, kCrownX, kCrownY);
    return crown.g > 40 && crown.g < 75 && crown.r < 40 && crown.b < 45;
}

bool ShirtUnshaded(const playertest::TWindowShot& shot) {
    const TRgb shirt = PixelAt(shot, kShirtX, kShirtY);
    return shirt.r > 170 && shirt.g < 70 && shirt.b < 70;
}

// The ring's pale yellow (255, 255, 120) over the sky.
bool RingAt(const playertest::TWindowShot& shot, int x, int y) {
    const TRgb ring = PixelAt(shot, x, y);
    return ring.r > 230 && ring.g > 230 && ring.b > 90 && ring.b < 150;
}

bool BothRings(const playertest::TWindowShot& shot) {
    return RingAt(shot, kButterflyRingX, kButterflyRingY) && RingAt(shot, kTreeRingX, kTreeRingY);
}

bool NoRing(const playertest::TWindowShot& shot) {
    return !RingAt(shot, kButterflyRingX, kButterflyRingY) && !RingAt(shot, kTreeRingX, kTreeRingY);
}

TEST(DemoSnoopLight, TheLightMapShadesTheLeftHalfAndTheKeySShowsAndHidesTheSnoopMarkers) {
    ScratchDir home;
    playertest::PlayerRun run = demotest::DemoRun(home);
    run.timeoutMs = 40000;
    const std::string loaded = "Time needed for loading game: ";
    bool shaded = false, unshaded = false, hiddenAtFirst = false, shown = false, hiddenAgain = false;
    auto player = std::async(std::launch::async, [&run] { playertest::RunPlayer(run); });
    if (playertest::WaitForWindowTitled(kTitle, 30000)) {
        demotest::WaitLogged(run, loaded, 30000);
        shaded = CaptureUntil(5000, CrownShaded);
        unshaded = CaptureUntil(2000, ShirtUnshaded);
        hiddenAtFirst = CaptureUntil(1000, NoRing);
        playertest::PressKeyInWindowTitled(kTitle, XK_s);
        shown = CaptureUntil(5000, BothRings);
        playertest::PressKeyInWindowTitled(kTitle, XK_s);
        hiddenAgain = CaptureUntil(5000, NoRing);
        playertest::WaitForWindowTitled(kTitle, 1000, true);
    }
    player.get();
    EXPECT_TRUE(shaded) << "the tree on the left half is drawn in the light map's shade";
    EXPECT_TRUE(unshaded) << "Robin on the right half keeps his colours";
    EXPECT_TRUE(hiddenAtFirst) << "no marker before the key";
    EXPECT_TRUE(shown) << "the key shows a ring over the butterfly and over the tree";
    EXPECT_TRUE(hiddenAgain) << "the key again hides them";
    EXPECT_EQ(FileText(run.logFile).find("could not be loaded"), std::string::npos) << FileText(run.logFile);
}

} // namespace
