/*
 * Mixes interleaved 16-bit frames of several channels down to stereo. A layout string gives each
 * channel a role letter, the letter gives a left and a right weight, and each output side is the
 * weighted mean of its channels.
 */
#include "sound/decoders/Downmix.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace soundengine {

namespace {

struct Weights {
    float left, right;
};

constexpr float kSide = 0.7071f;

// An unlisted letter, such as X or -, weighs nothing and so drops its channel.
Weights WeightsOf(char role) {
    switch (role) {
    case 'L':
        return {1, 0};
    case 'R':
        return {0, 1};
    case 'C':
        return {kSide, kSide};
    case 'l':
        return {kSide, 0};
    case 'r':
        return {0, kSide};
    case 'B':
        return {0.5f, 0.5f};
    default:
        return {0, 0};
    }
}

const char* LayoutOf(const char* const* layouts, int channels) {
    return channels >= 3 && channels <= 8 ? layouts[channels - 3] : nullptr;
}

// Clamped before rounding, so the cast cannot wrap.
int16_t ToSample(float v) {
    return static_cast<int16_t>(std::lround(std::clamp(v, -32768.0f, 32767.0f)));
}

} // namespace

const char* WaveChannelLayout(int channels) {
    static const char* const layouts[] = {"LRC", "LRlr", "LRClr", "LRCXlr", "LRCXBlr", "LRCXlrlr"};
    return LayoutOf(layouts, channels);
}

// Same roles as the WAV table in another order: the centre of six channels comes second here,
// third there.
const char* VorbisChannelLayout(int channels) {
    static const char* const layouts[] = {"LCR", "LRlr", "LCRlr", "LCRlrX", "LCRlrBX", "LCRlrlrX"};
    return LayoutOf(layouts, channels);
}

// Each side is normalised by its weights, so a full-scale signal in every
// channel stays full scale and never clips.
void DownmixToStereo(const int16_t* in, int frames, const char* layout, int16_t* out) {
    // The layout's length is also the frame stride, so it needs one letter per input channel.
    const int channels = static_cast<int>(std::strlen(layout));
    float sumLeft = 0, sumRight = 0;
    for (int c = 0; c < channels; ++c) {
        // For LRC sumLeft is 1.7071: L and C both at 10000 add up to 17071, which divides back to
        // 10000.
        sumLeft += WeightsOf(layout[c]).left;
        sumRight += WeightsOf(layout[c]).right;
    }
    for (int f = 0; f < frames; ++f) {
        float left = 0, right = 0;
        for (int c = 0; c < channels; ++c) {
            const Weights w = WeightsOf(layout[c]);
            left += w.left * in[f * channels + c];
            right += w.right * in[f * channels + c];
        }
        // A side no channel reaches (a channel mask may name one side only)
        // stays silent.
        out[2 * f] = sumLeft > 0 ? ToSample(left / sumLeft) : 0;
        out[2 * f + 1] = sumRight > 0 ? ToSample(right / sumRight) : 0;
    }
}

} // namespace soundengine
