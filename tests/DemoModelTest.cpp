// The demo's cube is a character wearing a 3D model: the glTF model and its
// texture are read when the garden is shown, and the real player draws the
// model's picture, textured and turning, where the character stands.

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

// The cube stands at (360, 112), drawn at an eighth of its picture's fill:
// about 50 pixels tall above that point and up to 70 wide as it turns. Only
// sky lies around it.
constexpr int kCubeLeft = 310, kCubeTop = 40, kCubeRight = 410, kCubeBottom = 125;

// The texture's gold, under the outfit's white ambient light and a weak
// light from the front; nothing else in the sky there comes near it.
bool IsGold(uint32_t rgb) {
    const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
    return r >= 170 && g >= 120 && g <= 215 && b <= 90;
}

int CubeGoldPixels(const playertest::TWindowShot& shot) {
    int gold = 0;
    for (int y = kCubeTop; y <= kCubeBottom; ++y)
        for (int x = kCubeLeft; x <= kCubeRight; ++x)
            gold += IsGold(shot.At(x, y));
    return gold;
}

// Pixels of the cube's rectangle that differ clearly between two shots.
int ChangedPixels(const playertest::TWindowShot& a, const playertest::TWindowShot& b) {
    int changed = 0;
    for (int y = kCubeTop; y <= kCubeBottom; ++y)
        for (int x = kCubeLeft; x <= kCubeRight; ++x)
            for (int shift : {0, 8, 16})
                if (std::abs(int(a.At(x, y) >> shift & 0xFF) - int(b.At(x, y) >> shift & 0xFF)) > 40) {
                    ++changed;
                    break;
                }
    return changed;
}

TEST(DemoModel, TheCubeShowsItsTextureAndTurns) {
    ScratchDir home;
    playertest::PlayerRun run = demotest::DemoRun(home);
    auto player = std::async(std::launch::async, [&run] { playertest::RunPlayer(run); });
    ASSERT_TRUE(playertest::WaitForWindowTitled(demotest::kTitle, 30000));
    std::vector<playertest::TWindowShot> textured;
    int changed = 0;
    testwait::WaitUntil(
        "the cube to turn", 30000,
        [&] {
            playertest::TWindowShot shot;
            if (playertest::CaptureWindowTitled(demotest::kTitle, shot) && CubeGoldPixels(shot) >= 200) {
                if (!textured.empty()) changed = ChangedPixels(textured.front(), shot);
                textured.push_back(std::move(shot));
            }
            return changed >= 40;
        },
        170);
    playertest::WaitForWindowTitled(demotest::kTitle, 1000, true);
    player.get();
    const std::string log = playertest::FileText(run.logFile);
    ASSERT_FALSE(textured.empty()) << "the cube's gold never showed:\n" << log;
    EXPECT_GE(changed, 40) << "the cube's picture stood still over " << textured.size() << " shots";
    EXPECT_NE(log.find("Model \"pictures/cube.gltf\" loaded successfully."), std::string::npos) << log;
}

} // namespace
