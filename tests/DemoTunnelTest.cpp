// The tunnel transition (GameFadeEffect 7) of the real player, on a copy of
// the demo whose start action, once Robin's walk is done, puts the circle's
// centres at (480, 270) for the garden closing and (160, 90) for the
// savegame menu opening and changes to the menu: the captures during the
// change show the circle round each centre, black beyond it.

#include "DemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "platform/tests/ScratchDir.h"
#include "platform/tests/TestDeadline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr const char* kWalkPart =
    "ActionPartString=\"local p = getObject('Characters[Robin]').CharacterPosition print('Demo walk";
constexpr const char* kCentres =
    "ActionPartString=\"local g = getObject('Game') g.GameFadeCenter = {x = 480, y = 270} "
    "g.GameFadeInCenter = {x = 160, y = 90} g.GameFadeRadius = 4 g.GameCurrentScene = "
    "getObject('Scenes[Saves]') "
    "local p = getObject('Characters[Robin]').CharacterPosition print('Demo walk";

bool SwapOnce(std::string& text, const std::string& what, const std::string& with) {
    const size_t at = text.find(what);
    if (at == std::string::npos) return false;
    text.replace(at, what.size(), with);
    return true;
}

bool Black(uint32_t pixel) {
    return (pixel >> 16) < 12 && (pixel >> 8 & 0xFF) < 12 && (pixel & 0xFF) < 12;
}

TEST(DemoTunnel, TheCircleClosesRoundTheFadeCentreAndOpensRoundTheFadeInCentre) {
    ScratchDir home;
    const std::string folder = home / "demo";
    std::filesystem::copy(demotest::kDemo, folder, std::filesystem::copy_options::recursive);
    std::string ked = playertest::FileText(folder + "/game.ked");
    ASSERT_TRUE(SwapOnce(ked, "GameFadeEffect=\"3\"", "GameFadeEffect=\"7\""));
    // The change lasts three seconds, longer on a slow or busy machine, so
    // that the player draws it in several frames there too.
    const int fadeMs = int(3000 * std::min(testdeadline::TimeFactor(), 4.0));
    ASSERT_TRUE(SwapOnce(ked, "GameFadeDelay=\"600\"", "GameFadeDelay=\"" + std::to_string(fadeMs) + "\""));
    ASSERT_TRUE(SwapOnce(ked, kWalkPart, kCentres));
    std::ofstream(folder + "/game.ked", std::ios::binary) << ked;

    playertest::PlayerRun run = demotest::DemoRun(home);
    run.workDir = folder;
    bool closing = false, opening = false;
    run.stopWhen = [&] {
        if (!demotest::WaitLogged(run, "Demo walk: Robin stands at", 30000)) return true;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(10 * fadeMs / 3);
        while (!(closing && opening) && std::chrono::steady_clock::now() < until) {
            playertest::TWindowShot shot;
            if (!playertest::CaptureWindowTitled(demotest::kTitle, shot) || shot.width != 640) continue;
            // Round (480, 270) the scene's bottom right (above the
            // inventory, which is drawn over the change; 153 pixels off) is
            // inside the circle while (160, 90) (367 off) is not; round the
            // screen's middle both lie 180 and more off, round its corner
            // (160, 90) lies nearer, and neither could be inside alone.
            // Round (160, 90) the same with the top left and (480, 270).
            const bool at160 = !Black(shot.At(160, 90)), at480 = !Black(shot.At(480, 270));
            if (!closing && at480 && !at160 && !Black(shot.At(630, 300))) {
                closing = true;
                demotest::SaveShot(shot, "tunnel-closing");
            }
            if (!opening && at160 && !at480 && !Black(shot.At(10, 10))) {
                opening = true;
                demotest::SaveShot(shot, "tunnel-opening");
            }
        }
        return true;
    };
    run.timeoutMs = 60000 + 4 * fadeMs;
    playertest::RunPlayer(run);
    EXPECT_TRUE(closing) << "the garden closes round (480, 270)\n" << playertest::FileText(run.logFile);
    EXPECT_TRUE(opening) << "the menu opens round (160, 90)";
}

} // namespace
