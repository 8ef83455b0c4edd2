// The demo's full-screen video, with TES_DEMO_VIDEO set: after the walk the
// start action plays two seconds of 4:3 colour bars with a 1 kHz tone. The
// window shows the bars fitted between black side bars, the audio device
// (SDL's disk driver, 48 kHz stereo float, in real time) receives the tone
// while the garden's 440 Hz music pauses, and the garden and its music come
// back afterwards.

#include "DemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

using demotest::Near;

// The 160 × 120 bars fill 480 × 360 from x 80; seven bars at the top.
bool ShowsTheBarsFitted(const playertest::TWindowShot& shot) {
    const double bar = 480.0 / 7;
    auto at = [&](int index) { return shot.At(int(80 + bar * (index + 0.5)), 100); };
    return Near(shot.At(30, 180), 0, 0, 0, 16) && Near(shot.At(610, 180), 0, 0, 0, 16) &&
           Near(at(1), 191, 191, 0, 40) && Near(at(3), 0, 191, 0, 40) && Near(at(6), 0, 0, 191, 40);
}

bool ShowsTheGarden(const playertest::TWindowShot& shot) {
    return Near(shot.At(10, 10), 100, 159, 221, 12);
}

// The tone of each 100 ms window of the left channel, by its rising zero
// crossings.
std::vector<int> WindowTones(const std::string& bytes) {
    std::vector<float> stereo(bytes.size() / 4);
    std::memcpy(stereo.data(), bytes.data(), stereo.size() * 4);
    std::vector<int> tones;
    for (size_t from = 0; from + 4801 < stereo.size() / 2; from += 4800) {
        int rising = 0;
        for (size_t f = from; f < from + 4800; ++f) rising += stereo[2 * f] < 0 && stereo[2 * f + 2] >= 0;
        tones.push_back(rising * 10);
    }
    return tones;
}

// The windows of the video's 1 kHz tone, and those of the garden's 440 Hz
// music after the last of them.
struct TToneCounts {
    size_t videoWindows = 0, musicAfter = 0;
};

TToneCounts CountTones(const std::vector<int>& tones) {
    TToneCounts counts;
    size_t lastVideoWindow = 0;
    for (size_t i = 0; i < tones.size(); ++i)
        if (std::abs(tones[i] - 1000) <= 30) {
            ++counts.videoWindows;
            lastVideoWindow = i;
        }
    if (counts.videoWindows == 0) return counts;
    for (size_t i = lastVideoWindow + 1; i < tones.size(); ++i) counts.musicAfter += std::abs(tones[i] - 440) <= 20;
    return counts;
}

TEST(DemoGame, TheVideoPlaysFittedWithItsSoundAndTheGardenReturns) {
    ScratchDir home;
    playertest::PlayerRun run = demotest::DemoRun(home);
    run.environment = {{"SDL_AUDIODRIVER", "disk"},
                       {"SDL_DISKAUDIOFILE", home / "capture.raw"},
                       {"TES_DEMO_VIDEO", "1"}};
    run.timeoutMs = 60000;
    std::atomic<bool> done{false};
    run.stopWhen = [&done] { return done.load(); };
    auto player = std::async(std::launch::async, [&run] { playertest::RunPlayer(run); });
    ASSERT_TRUE(playertest::WaitForWindowTitled(demotest::kTitle, 30000));
    bool sawBars = false, gardenAfter = false;
    testwait::WaitUntil(
        "the garden after the video", 45000,
        [&] {
            playertest::TWindowShot shot;
            if (playertest::CaptureWindowTitled(demotest::kTitle, shot)) {
                sawBars = sawBars || ShowsTheBarsFitted(shot);
                gardenAfter =
                    sawBars && ShowsTheGarden(shot) &&
                    playertest::FileText(run.logFile).find("Demo: the video has ended") != std::string::npos;
            }
            return gardenAfter;
        },
        50);
    // The garden's music after the video, as the device receives it: the
    // capture holds the player's own time, a 100 ms window for each 4,800
    // frames it played.
    TToneCounts counts;
    testwait::WaitUntil("half a second of the garden's music after the video in the capture", 30000, [&] {
        counts = CountTones(WindowTones(playertest::FileText(home / "capture.raw")));
        return counts.musicAfter >= 5;
    });
    done = true;
    player.get();
    EXPECT_TRUE(sawBars) << run.output;
    EXPECT_TRUE(gardenAfter) << run.output;
    const size_t videoWindows = counts.videoWindows, musicAfter = counts.musicAfter;
    EXPECT_GE(videoWindows, 8u) << "about 2 s of the 1 kHz tone";
    EXPECT_GE(musicAfter, 5u) << "the music after the video";
}

} // namespace
