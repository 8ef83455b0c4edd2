// The garden's music as the player's audio device plays it: SDL's disk
// driver writes the mixed stream (48 kHz stereo float) into a file, in real
// time, and the tone of the music shows in it.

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

double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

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
    // Windows of 100 ms from 100 ms after the music set in; their medians, so
    // that a gap a busy machine leaves now and then does not count.
    std::vector<double> tones, levels;
    size_t lopsided = 0; // frames whose two sides differ
    for (size_t from = onset + 4800; tones.size() < 20 && from + 4800 < stereo.size() / 2; from += 4800) {
        int rising = 0;
        double sum = 0;
        for (size_t f = from; f < from + 4800; ++f) {
            sum += double(stereo[2 * f]) * stereo[2 * f];
            rising += stereo[2 * f] < 0 && stereo[2 * f + 2] >= 0;
            lopsided += stereo[2 * f] != stereo[2 * f + 1];
        }
        tones.push_back(rising * 10.0);
        levels.push_back(std::sqrt(sum / 4800));
    }
    EXPECT_EQ(lopsided, 0u) << "the mono music is the same on both sides";
    ASSERT_GE(tones.size(), 5u) << "no half second of sound in " << stereo.size() / 2 << " frames";
    // Two seconds of 440 Hz at a quarter of full scale, looping.
    EXPECT_NEAR(Median(tones), 440, 10);
    EXPECT_NEAR(Median(levels), 0.25 / std::sqrt(2.0), 0.02);
}

} // namespace
