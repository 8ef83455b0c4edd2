// The garden's music as the player's audio device plays it: SDL's disk
// driver writes the mixed stream (48 kHz stereo float) into a file, in real
// time, and the tone of the music shows in it.

#include "DemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "platform/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<float> Floats(const std::string& bytes) {
    std::vector<float> samples(bytes.size() / 4);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 4);
    return samples;
}

TEST(DemoGame, TheGardensMusicIsHeardAtItsTone) {
    ScratchDir home;
    playertest::PlayerRun run = demotest::DemoRun(home);
    run.environment = {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", home / "capture.raw"}};
    run.stopWhenLogged = "Time needed for loading game: ";
    run.stopDelayMs = 2500;
    playertest::RunPlayer(run);
    ASSERT_TRUE(run.stopped) << run.output;
    const std::vector<float> stereo = Floats(playertest::FileText(home / "capture.raw"));
    size_t onset = 0;
    while (onset < stereo.size() / 2 && std::fabs(stereo[2 * onset]) < 0.01f)
        ++onset;
    const size_t from = onset + 4800, frames = 48000 / 2;
    ASSERT_GE(stereo.size() / 2, from + frames) << "no half second of sound in " << stereo.size() / 2 << " frames";
    int rising = 0;
    double sum = 0;
    for (size_t f = from; f < from + frames; ++f) {
        sum += double(stereo[2 * f]) * stereo[2 * f];
        rising += stereo[2 * f] < 0 && stereo[2 * f + 2] >= 0;
        EXPECT_EQ(stereo[2 * f], stereo[2 * f + 1]) << "the mono music on both sides";
        if (stereo[2 * f] != stereo[2 * f + 1]) break;
    }
    // Two seconds of 440 Hz at a quarter of full scale, looping.
    EXPECT_NEAR(rising * 2, 440, 4);
    EXPECT_NEAR(std::sqrt(sum / frames), 0.25 / std::sqrt(2.0), 0.02);
}

} // namespace
