// The demo garden's own drawing by script: a Lua draw hook draws the sky
// through a script shader that tints a band of it, a nine-part frame of the
// item slot around the inventory and the net tilted in the sky's left
// corner, all found in the window capture.

#include "DemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <gtest/gtest.h>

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

// The slot's light rim (200, 160, 110): the frame's top edge at y 306 and its
// left edge at x 0, both above the inventory bar.
bool FrameRim(const playertest::TWindowShot& shot) {
    for (const auto& [x, y] : {std::pair{600, 306}, std::pair{0, 310}}) {
        const TRgb rim = PixelAt(shot, x, y);
        if (rim.r < 185 || rim.r > 215 || rim.g < 145 || rim.g > 175 || rim.b < 95 || rim.b > 125) return false;
    }
    return true;
}

// The net's pale blue mesh (90, 200, 255), which the sky there (about 100,
// 165, 225) never reaches.
bool NetInTheSky(const playertest::TWindowShot& shot) {
    const TRgb mesh = PixelAt(shot, 58, 32);
    return mesh.r < 110 && mesh.g > 185 && mesh.b > 240;
}

// The band of sky from x 160 to 440 above y 60 turns rose (the sky's blue
// about (109, 165, 222) there times (1.3, 0.75, 0.6)); the sky below it
// keeps its blue.
bool SkyBandTinted(const playertest::TWindowShot& shot) {
    const TRgb band = PixelAt(shot, 300, 30);
    const TRgb below = PixelAt(shot, 300, 100);
    return band.r > band.g + 10 && band.b < 160 && below.b > 200 && below.r < below.g;
}

TEST(DemoLuaDraw, ADrawHookDrawsATintedSkyANinePartFrameAndATiltedSprite) {
    ScratchDir home;
    playertest::PlayerRun run = demotest::DemoRun(home);
    run.timeoutMs = 40000;
    const std::string loaded = "Time needed for loading game: ";
    bool frame = false, net = false, sky = false;
    auto player = std::async(std::launch::async, [&run] { playertest::RunPlayer(run); });
    if (playertest::WaitForWindowTitled(kTitle, 30000)) {
        demotest::WaitLogged(run, loaded, 30000);
        frame = CaptureUntil(8000, FrameRim);
        net = CaptureUntil(3000, NetInTheSky);
        sky = CaptureUntil(3000, SkyBandTinted);
        playertest::WaitForWindowTitled(kTitle, 1000, true);
    }
    player.get();
    EXPECT_TRUE(frame) << "the slot's rim frames the inventory";
    EXPECT_TRUE(net) << "the net is drawn in the sky's left corner";
    EXPECT_TRUE(sky) << "the script shader tints the band of sky";
    const std::string log = FileText(run.logFile);
    EXPECT_EQ(log.find("Failed to run string in Lua"), std::string::npos) << log;
    EXPECT_EQ(log.find("no uniform tint"), std::string::npos) << log;
}

} // namespace
