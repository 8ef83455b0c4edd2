#pragma once

// Sources of the software mixer for one test, driven without a device: the
// test mixes the blocks itself. Everything a test made is gone when it ends,
// so the next test mixes alone.

#include "sound/mixer/AlMixer.h"
#include "sound/mixer/MixerState.h"

#include <cmath>
#include <vector>

namespace mixertest {

// A 48 kHz stream of full blocks, one per call.
inline std::vector<float> MixBlocks(int count) {
    std::vector<float> out(static_cast<size_t>(count) * kMixBlockFrames * 2);
    for (int i = 0; i < count; ++i)
        MixAudioBlock(out.data() + static_cast<size_t>(i) * kMixBlockFrames * 2);
    return out;
}

class TestSource {
public:
    TestSource() {
        alGenSources(1, &id);
        alGenBuffers(2, buffers);
    }
    ~TestSource() {
        alDeleteSources(1, &id);
        MixBlocks(2);
        alDeleteBuffers(2, buffers);
    }
    TestSource(const TestSource&) = delete;
    TestSource& operator=(const TestSource&) = delete;

    // Queues the samples (kept alive by the source) as one buffer.
    void Queue(std::vector<float> samples, ALenum format, int rate, int buffer = 0) {
        kept.push_back(std::move(samples));
        alBufferData(buffers[buffer], format, kept.back().data(),
                     static_cast<ALsizei>(kept.back().size() * sizeof(float)), rate);
        alSourceQueueBuffers(id, 1, &buffers[buffer]);
    }
    ALint Get(ALenum param) const {
        ALint value = -1;
        alGetSourcei(id, param, &value);
        return value;
    }
    AudioSource& State() const { return *Mixer().sources.Find(id); }

    ALuint id = 0;
    ALuint buffers[2] = {};
    std::vector<std::vector<float>> kept;
};

inline std::vector<float> Sine(double hz, int rate, int frames, int channels, float amplitude = 1.0f) {
    std::vector<float> samples;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples.push_back(amplitude * static_cast<float>(std::sin(2 * M_PI * hz * i / rate)));
    return samples;
}

// Of one channel of an interleaved stereo stream, from frame `from` on.
inline double ChannelRms(const std::vector<float>& stereo, int channel, size_t from, size_t frames) {
    double sum = 0;
    for (size_t f = from; f < from + frames; ++f)
        sum += double(stereo[2 * f + channel]) * stereo[2 * f + channel];
    return std::sqrt(sum / static_cast<double>(frames));
}

} // namespace mixertest
