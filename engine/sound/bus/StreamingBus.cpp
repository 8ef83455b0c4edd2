/*
 * Produces a bus's samples from a source of another rate and pitch, in chunks of limited size. For
 * a chunk, Render fills the read buffer, separates the channels, resamples and filters them one by
 * one into the output, and then keeps the input frames the next chunk still needs. The fractional
 * position and the carried frames live in the bus, so sound continues without a seam between
 * chunks and calls. The sample buffers are shared by the process, so two renders must not overlap.
 */
#include "sound/bus/StreamingBus.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace soundengine {

namespace {

// Must hold at least 2050 floats: two channels of kMaxChunkFrames + 1 frames.
constexpr int kBufferFloats = 2076;
constexpr float kPi = 3.14159265358979323846f;

// The process-wide render buffers: interleaved input, input by channel, and
// resampled output (the second half takes the filtered samples).
alignas(16) float readBuffer[kBufferFloats];
alignas(16) float channelBuffer[kBufferFloats];
alignas(16) float resampleBuffer[kBufferFloats];

float ShelfGain(float amount) {
    // An amount of 0 gives gain 1, which SetFilters takes as shelf off. Dividing by 101 keeps the
    // gain above zero at the top amount: 100 gives about 0.005.
    return 1.0f - std::sqrt(amount / 101.0f);
}

// A zero gain would make the reciprocal Q infinite; the filter itself floors
// its gain the same way.
float ShelfRcpQ(float gain) {
    return RcpQFromSlope(std::max(gain, 0.00001f), 0.75f);
}

float PeakRcpQ(float center, float width) {
    // The center must lie between 0 and half of kBusRate, both excluded, for sin(w0) to be a
    // usable divisor.
    const float w0 = 2 * kPi * center / kBusRate;
    return 2.0f * std::sinh(0.3465736f * width * w0 / std::sin(w0));
}

// out[i] from the channel's input with the phase running in 1/4096 frames.
void Resample(const float* in, float* out, int count, int phase, int step) {
    const float* p = in;
    for (int i = 0; i < count; ++i) {
        // Reads p[1], so the input needs one frame past the last position. With step 6144 and
        // phase 0, the first output is frame 0 and the second lies halfway between frames 1 and 2.
        out[i] = p[0] + (p[1] - p[0]) * static_cast<float>(phase) / 4096.0f;
        phase += step;
        p += phase >> 12;
        phase &= 4095;
    }
}

void ResetRunaway(BiquadFilter& filter) {
    // Written as a negated comparison so that NaN is reset too; left in the filter's memory it
    // would spoil every later sample.
    if (!(std::fabs(filter.y1) <= 1.0f)) filter.y1 = 0;
    if (!(std::fabs(filter.y2) <= 1.0f)) filter.y2 = 0;
}

} // namespace

int StreamingBus::Step(int rate, float pitchFactor) {
    const double s = double(rate) * pitchFactor / kBusRate;
    // 0xFF000 is 255 * 4096, the largest step. A source at the bus rate and pitch 1 gives 4096,
    // one at half the rate 2048. The lower bound of 1 matters because Render divides by the step.
    if (s > 255) return 0xFF000;
    return std::max(1, static_cast<int>(s * 4096 + 0.5));
}

void StreamingBus::SetFilters(int channels) {
    const float low = ShelfGain(effectiveLowPass), high = ShelfGain(effectiveHighPass);
    filterMode = (low != 1.0f ? 1 : 0) + (high != 1.0f ? 2 : 0);
    const float lowShelf = std::sqrt(eq.lowGain), highShelf = std::sqrt(eq.highGain);
    for (int c = 0; c < channels; ++c) {
        filters[0][c].SetParams(HighShelf, low, 500.0f / kBusRate, ShelfRcpQ(low));
        filters[1][c].SetParams(LowShelf, high, 500.0f / kBusRate, ShelfRcpQ(high));
        filters[2][c].SetParams(LowShelf, lowShelf, eq.lowCutoff / kBusRate, ShelfRcpQ(lowShelf));
        filters[3][c].SetParams(Peaking, eq.mid1Gain, eq.mid1Center / kBusRate, PeakRcpQ(eq.mid1Center, eq.mid1Width));
        filters[4][c].SetParams(Peaking, eq.mid2Gain, eq.mid2Center / kBusRate, PeakRcpQ(eq.mid2Center, eq.mid2Width));
        filters[5][c].SetParams(HighShelf, highShelf, eq.highCutoff / kBusRate, ShelfRcpQ(highShelf));
    }
}

// The shelves run as a pair; an equaliser band at unity gain costs nothing.
void StreamingBus::FilterChannel(int channel, float* samples, int count) {
    ResetRunaway(filters[0][channel]);
    ResetRunaway(filters[1][channel]);
    float* filtered = resampleBuffer + kMaxChunkFrames;
    const float* shelved = ApplyFilterPair(filters[0][channel], filters[1][channel], filtered, samples, count, filterMode);
    // The pair may leave its result in the scratch half or in place; the bands below work on
    // samples, so the result must be there.
    if (shelved != samples) std::memcpy(samples, shelved, sizeof(float) * static_cast<size_t>(count));
    const float gains[] = {eq.lowGain, eq.mid1Gain, eq.mid2Gain, eq.highGain};
    for (int band = 2; band < 6; ++band) {
        // Bands 2 to 5 belong to gains 0 to 3, as filters 0 and 1 are the shelves.
        if (gains[band - 2] == 1.0f) continue;
        for (int i = 0; i < count; ++i)
            samples[i] = filters[band][channel].ProcessSample(samples[i]);
    }
}

int StreamingBus::FillChunk(int frames, int channels) {
    int carried = 0;
    if (firstRead) {
        firstRead = false;
    } else {
        carried = historyFrames;
        std::memcpy(readBuffer, history, sizeof(float) * static_cast<size_t>(carried * channels));
        // Skipped input still has to be read to move the source on. The channel buffer can take
        // it, since Render overwrites that one afterwards.
        if (skipFrames > 0) ReadInput(channelBuffer, skipFrames * channels);
        skipFrames = 0;
    }
    const int wanted = (frames - carried) * channels;
    // The carried frames can cover a short chunk: with 2 carried and 2 asked for, nothing new is
    // read.
    if (wanted <= 0) return 0;
    return ReadInput(readBuffer + carried * channels, wanted) / channels;
}

// The next chunk starts at input frame `consumed` of this one, which holds
// frames 0 to `frames`: the frames from there on are carried, or, past the
// end of this chunk, the input in between is passed over.
void StreamingBus::KeepHistory(int consumed, int frames, int channels) {
    // With frames = 4, consumed = 4 carries frame 4 and skips nothing; consumed = 7 carries
    // nothing and skips frames 5 and 6.
    historyFrames = std::max(frames + 1 - consumed, 0);
    skipFrames = std::max(consumed - frames - 1, 0);
    if (historyFrames > 0)
        std::memcpy(history, readBuffer + consumed * channels,
                    sizeof(float) * static_cast<size_t>(historyFrames * channels));
}

int StreamingBus::Render(float* out, int count, int) {
    if (!HasInput()) return 0;
    // A single float cannot hold a stereo frame, so it gets silence and counts as delivered.
    if (count == 1) {
        out[0] = 0;
        return 1;
    }
    UpdateParameters();
    pitchFactor = std::max(pitchFactor, 0.01f);
    const int step = Step(sampleRate, pitchFactor);
    const int channels = InputChannels();
    const bool mono = monoOutput && channels == 1;
    const int perFrame = mono ? 1 : 2;
    const int outFrames = count / 2;
    SetFilters(channels);
    int done = 0;
    int phase = resamplePhase;
    while (done < outFrames) {
        const int left = outFrames - done;
        // The input frames needed, rounded up and capped, then the outputs that start before the
        // chunk's end. Step 6144, phase 0 and 4 frames left give chunk 6 and chunkOut 4. As phase
        // stays below 4096, chunkOut is at least 1 and the loop advances.
        const int chunk = static_cast<int>(std::min<int64_t>((int64_t(step) * left + 4095) >> 12, kMaxChunkFrames));
        const int chunkOut = std::min<int>(left, (chunk * 4096 + step - 1 - phase) / step);
        // Taken before FillChunk, which clears firstRead.
        const int carried = firstRead ? 0 : historyFrames;
        // One frame more than the chunk, for the interpolation of its last output.
        const int delivered = FillChunk(chunk + 1, channels);
        for (int c = 0; c < channels; ++c) {
            float* input = readBuffer;
            if (channels == 2) {
                input = channelBuffer + c * (kMaxChunkFrames + 1);
                for (int f = 0; f <= chunk; ++f)
                    input[f] = readBuffer[2 * f + c];
            }
            Resample(input, resampleBuffer, chunkOut, phase, step);
            FilterChannel(c, resampleBuffer, chunkOut);
            for (int i = 0; i < chunkOut; ++i) {
                const float v = resampleBuffer[i];
                if (channels == 2)
                    out[2 * (done + i) + c] = v;
                else if (mono)
                    out[done + i] = v;
                else
                    out[2 * (done + i)] = out[2 * (done + i) + 1] = v;
            }
        }
        const int64_t advanced = phase + int64_t(step) * chunkOut;
        KeepHistory(static_cast<int>(advanced >> 12), chunk, channels);
        phase = static_cast<int>(advanced & 4095);
        if (carried + delivered < chunk + 1) {
            // The sound ended inside this chunk: what its real input made.
            resamplePhase = phase;
            // The zero-filled remainder is not reported: 100 delivered frames at step 2048 count
            // as at most 200 output frames. The short return tells the caller that the sound has
            // ended.
            const int real = static_cast<int>(std::min<int64_t>(chunkOut, int64_t(delivered) * 4096 / step));
            return perFrame * (done + real);
        }
        done += chunkOut;
    }
    resamplePhase = phase;
    return perFrame * outFrames;
}

} // namespace soundengine
