// Robin's walking sound as the player's audio device plays it, on a copy of
// the demo whose garden plays no music and no click and whose Robin walks to
// the garden's music: silent while he stands through the start action's
// first pause, the sound while he walks to the right (louder on the right),
// silent again once he stops. SDL's disk driver writes the mixed stream
// (48 kHz stereo float) into a file.

#include "DemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "platform/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 48000;
// 10 ms of frames a window.
constexpr size_t kWindow = kRate / 100;

bool ReplaceOnce(std::string& text, const std::string& what, const std::string& with) {
    const size_t at = text.find(what);
    if (at == std::string::npos) return false;
    text.replace(at, what.size(), with);
    return true;
}

struct TWindows {
    std::vector<bool> loud;
    double left = 0, right = 0; // the energy of each channel over the loud windows
};

TWindows Windows(const std::string& capture) {
    std::vector<float> stereo(capture.size() / 4);
    std::memcpy(stereo.data(), capture.data(), stereo.size() * 4);
    TWindows windows;
    const size_t frames = stereo.size() / 2;
    for (size_t from = 0; from + kWindow <= frames; from += kWindow) {
        double peak = 0, left = 0, right = 0;
        for (size_t f = from; f < from + kWindow; ++f) {
            peak = std::max({peak, double(std::fabs(stereo[2 * f])), double(std::fabs(stereo[2 * f + 1]))});
            left += double(stereo[2 * f]) * stereo[2 * f];
            right += double(stereo[2 * f + 1]) * stereo[2 * f + 1];
        }
        const bool loud = peak > 0.001;
        windows.loud.push_back(loud);
        if (!loud) continue;
        windows.left += left;
        windows.right += right;
    }
    return windows;
}

TEST(DemoWalkingSound, RobinsStepsSoundWhileHeWalksOnHisSideOfTheScreen) {
    ScratchDir home;
    const std::string folder = home / "demo";
    std::filesystem::copy(demotest::kDemo, folder, std::filesystem::copy_options::recursive);
    std::string ked = playertest::FileText(folder + "/game.ked");
    ASSERT_TRUE(ReplaceOnce(
        ked, "<Character name=\"Robin\" id=\"0\" order=\"0\" lastModified=\"-1\" CharacterWalkingSound=\"\"",
        "<Character name=\"Robin\" id=\"0\" order=\"0\" lastModified=\"-1\" "
        "CharacterWalkingSound=\"sounds/garden.ogg\""));
    ASSERT_TRUE(ReplaceOnce(ked, "SceneBackgroundMusic=\"sounds/garden.ogg\"", "SceneBackgroundMusic=\"\""));
    ASSERT_TRUE(ReplaceOnce(ked, "<Link parentLink=\"F\" id=\"2\" tableId=\"37\" LinkAny=\"F\"/>", ""));
    std::ofstream(folder + "/game.ked", std::ios::binary) << ked;

    playertest::PlayerRun run = demotest::DemoRun(home);
    run.workDir = folder;
    run.environment = {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", home / "capture.raw"}};
    // The start action logs where Robin stopped; 2 s of standing follow.
    run.stopWhenLogged = "Demo walk: Robin stands at ";
    run.stopDelayMs = 2000;
    run.timeoutMs = 60000;
    playertest::RunPlayer(run);
    ASSERT_TRUE(run.stopped) << run.output;
    const TWindows windows = Windows(playertest::FileText(home / "capture.raw"));
    ASSERT_FALSE(windows.loud.empty());
    std::string timeline;
    for (size_t i = 0; i < windows.loud.size(); i += 10)
        timeline += windows.loud[i] ? '#' : '.';
    SCOPED_TRACE("each 100 ms, # heard: " + timeline);
    // The walk: from the first loud window to the first of 300 ms of silence.
    const std::vector<bool>& heard = windows.loud;
    size_t first = 0;
    while (first < heard.size() && !heard[first])
        ++first;
    ASSERT_LT(first, heard.size()) << "the walking sound is heard";
    size_t end = first;
    for (size_t quiet = 0; end < heard.size() && quiet < 30; ++end)
        quiet = heard[end] ? 0 : quiet + 1;
    // The start action pauses 1.5 s before Robin walks.
    EXPECT_GE(first, 100u) << "silent while he stands at the start";
    EXPECT_GE(end - first, 80u) << "heard while he walks";
    // The last 200 ms are the player's end.
    size_t after = 0;
    for (size_t i = end; i + 20 < heard.size() && !heard[i]; ++i)
        ++after;
    EXPECT_GE(after, 100u) << "silent once he stopped";
    EXPECT_GT(windows.right, windows.left * 1.3) << "louder on the right, where he walks";
}

} // namespace
