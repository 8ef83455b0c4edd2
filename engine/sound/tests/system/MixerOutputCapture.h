#pragma once

// What the device hears: the mixer's output blocks as SDL's audio thread
// takes them, tapped for as long as the capture lives.

#include "sound/mixer/AlMixer.h"

#include <mutex>
#include <vector>

class MixerOutputCapture {
public:
    MixerOutputCapture() { SetMixerOutputTap(Tap, this); }
    ~MixerOutputCapture() { SetMixerOutputTap(nullptr, nullptr); }
    MixerOutputCapture(const MixerOutputCapture&) = delete;
    MixerOutputCapture& operator=(const MixerOutputCapture&) = delete;

    size_t Frames() {
        std::lock_guard<std::mutex> lock(mutex);
        return samples.size() / 2;
    }
    // Interleaved left and right.
    std::vector<float> Samples() {
        std::lock_guard<std::mutex> lock(mutex);
        return samples;
    }

private:
    static void Tap(const float* block, int frames, void* user) {
        auto* capture = static_cast<MixerOutputCapture*>(user);
        std::lock_guard<std::mutex> lock(capture->mutex);
        capture->samples.insert(capture->samples.end(), block, block + 2 * frames);
    }

    std::mutex mutex;
    std::vector<float> samples;
};
