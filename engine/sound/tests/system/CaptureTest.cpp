// What the device hears: the mixer's output blocks as SDL's audio thread
// takes them (the dummy driver in the test command), tapped.

#include "MixerOutputCapture.h"
#include "SoundSystemSupport.h"
#include "data/store/TTesObjRef.h"
#include "sound/mixer/AlMixer.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

using soundtest::SoundSystemTest;

// Of one channel: the median over windows of 25 ms (a whole number of the
// tone's periods) from 50 ms after the sound set in, so that a gap a busy
// machine leaves now and then does not count.
double SteadyRms(const std::vector<float>& stereo, int channel) {
    constexpr size_t kWindow = 1200;
    size_t onset = 0;
    while (onset < stereo.size() / 2 && std::fabs(stereo[2 * onset + channel]) < 0.01f)
        ++onset;
    std::vector<double> levels;
    for (size_t from = onset + 2400; levels.size() < 24 && from + kWindow <= stereo.size() / 2; from += kWindow) {
        double sum = 0;
        for (size_t f = from; f < from + kWindow; ++f)
            sum += double(stereo[2 * f + channel]) * stereo[2 * f + channel];
        levels.push_back(std::sqrt(sum / kWindow));
    }
    if (levels.size() < 8) return 0;
    std::nth_element(levels.begin(), levels.begin() + levels.size() / 2, levels.end());
    return levels[levels.size() / 2];
}

TEST_F(SoundSystemTest, AToneIsHeardAtItsLevelAndSixDecibelsLowerAtMinusSix) {
    ASSERT_TRUE(sound->HasAudioContext());
    const wxString tone = Tone("tone.wav", 1.5);
    double rms[2][2] = {};
    const float levels[2] = {0, -6};
    for (int i = 0; i < 2; ++i) {
        MixerOutputCapture capture;
        const int32_t id = sound->PlaySound(tone, TTesObjRef(), levels[i], 0, false, kSoundEffect, 0, 0);
        ASSERT_GE(id, 0);
        ASSERT_TRUE(UpdateUntil([&] { return capture.Frames() >= 60000; }, 10000));
        sound->StopSound(id);
        const std::vector<float> heard = capture.Samples();
        for (int channel = 0; channel < 2; ++channel)
            rms[i][channel] = SteadyRms(heard, channel);
    }
    for (int channel = 0; channel < 2; ++channel) {
        EXPECT_NEAR(rms[0][channel], 0.3536, 0.3536 * 0.01) << channel;
        EXPECT_NEAR(20 * std::log10(rms[0][channel] / rms[1][channel]), 6.0, 0.2) << channel;
    }
}

} // namespace
