#pragma once

// What the sound and the generator busses share: their input, of one or two
// channels at the source's rate, resampled to 44100 Hz with the bus's pitch
// (linear interpolation in 12-bit fixed point, continuous across chunks and
// blocks), through a low-pass and a high-pass shelf and a four-band
// equaliser. Renders go through three process-wide buffers, so at most one
// runs at a time (under the voice mutex).

#include "sound/bus/AudioBus.h"
#include "sound/filters/BiquadFilter.h"

namespace soundengine {

// The most input frames one chunk reads (plus one for the interpolation).
constexpr int kMaxChunkFrames = 1024;

class StreamingBus : public AudioBus {
public:
    using AudioBus::AudioBus;
    int Render(float* out, int count, int unused) override;
    void RefreshValues() override {}

    // The resampler's step in 12-bit fixed point for a rate and pitch factor.
    static int Step(int rate, float pitchFactor);

    BiquadFilter filters[6][2]; // per band and channel: low-pass, high-pass, EQ low, mid 1, mid 2, high
    int32_t filterMode = 0;     // which of the two shelves run: 1 low-pass, 2 high-pass, 3 both
    bool monoOutput = false;    // write mono samples when the input is mono

protected:
    // Whether there is anything to read from.
    virtual bool HasInput() const = 0;
    virtual int InputChannels() const = 0;
    // Reads n interleaved samples into dst, zero-filling what is missing; the
    // count delivered (fewer at the end of a sound that does not loop).
    virtual int ReadInput(float* dst, int n) = 0;

private:
    void SetFilters(int channels);
    void FilterChannel(int channel, float* samples, int count);
    // The input of a chunk into the read buffer: carried frames, then new
    // ones; the number of new frames delivered.
    int FillChunk(int frames, int channels);
    void KeepHistory(int consumed, int frames, int channels);

    bool firstRead = true;
    int historyFrames = 0; // carried to the next chunk (at most 2)
    int skipFrames = 0;    // input the next chunk passes over (high pitches)
    float history[4] = {};
};

} // namespace soundengine
