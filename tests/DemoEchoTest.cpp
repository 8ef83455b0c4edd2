// The garden's scene container as the player's audio device plays it: the
// scene plays its one container when it is shown, a click 2.5 s into it, and
// the strip it plays into sends the click to an echo, whose two taps are
// heard 4801 and 9601 samples after the click. SDL's disk driver writes the
// mixed stream (48 kHz stereo float) into a file.

#include "DemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "platform/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The change from one frame to the next on the louder side: the slow
// music's changes stay small, a click stands out.
std::vector<float> Steps(const std::string& bytes) {
    std::vector<float> stereo(bytes.size() / 4);
    std::memcpy(stereo.data(), bytes.data(), stereo.size() * 4);
    std::vector<float> steps(stereo.size() / 2, 0.0f);
    for (size_t f = 1; f < steps.size(); ++f)
        steps[f] = std::max(std::fabs(stereo[2 * f] - stereo[2 * f - 2]), std::fabs(stereo[2 * f + 1] - stereo[2 * f - 1]));
    return steps;
}

float Loudest(const std::vector<float>& steps, size_t from, size_t to) {
    to = std::min(to, steps.size());
    return from >= to ? 0.0f : *std::max_element(steps.begin() + from, steps.begin() + to);
}

// Where a click starts: the first step of at least half the loudest one in
// the range. The loudest step itself may fall on the click's second or third
// frame, depending on the music under it, so it would move the click.
size_t Onset(const std::vector<float>& steps, size_t from, size_t to) {
    const float half = Loudest(steps, from, to) / 2;
    for (size_t f = from; f < to; ++f)
        if (steps[f] >= half) return f;
    return to;
}

TEST(DemoGame, TheGardensClickIsHeardWithItsEchoes) {
    ScratchDir home;
    playertest::PlayerRun run = demotest::DemoRun(home);
    run.environment = {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", home / "capture.raw"}};
    run.stopWhenLogged = "Time needed for loading game: ";
    run.stopDelayMs = 4000;
    playertest::RunPlayer(run);
    ASSERT_TRUE(run.stopped) << run.output;
    const std::vector<float> steps = Steps(playertest::FileText(home / "capture.raw"));
    const size_t peak = static_cast<size_t>(std::max_element(steps.begin(), steps.end()) - steps.begin());
    ASSERT_GT(steps[peak], 0.4f) << "no click in " << steps.size() << " frames";
    const size_t click = Onset(steps, peak >= 10 ? peak - 10 : 0, peak + 1);
    // The echo's taps are copies of the click, each starting near where it
    // is due; the music between the click and the first tap shows
    // how loud a step of the music alone is.
    const float music = Loudest(steps, click + 20, click + 4790);
    for (const size_t tap : {4801u, 9601u}) {
        const size_t from = click + tap - 10;
        ASSERT_LT(from + 21, steps.size()) << "the capture ends before the tap at " << tap;
        EXPECT_EQ(Onset(steps, from, from + 21) - click, tap);
        EXPECT_GT(Loudest(steps, from, from + 21), 3 * music) << "tap " << tap << " of the click " << steps[peak];
    }
}

} // namespace
