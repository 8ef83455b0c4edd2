/*
 * Mixes delayed copies of a mono input into the first two output channels, using circular lines
 * addressed by a running sample count and a mask. DeviceUpdate allocates the lines and sets size,
 * Update turns slot parameters into delays and gains, and Process does nothing while size is 0.
 * Both Process methods read a line before writing the current sample to it, and scale the new
 * input and the recirculated signal together by the feedback.
 */
#include "sound/effects/DelayEffects.h"

#include "sound/effects/EffectMath.h"
#include "sound/mixer/MixerState.h"

#include <algorithm>
#include <cmath>

bool ALechoState::DeviceUpdate() {
    // The longest taps take 9936 + 1 samples and 19392 more; with the 2 spare this asks for 29330
    // and allocates 32768.
    const uint32_t wanted = NextPowerOfTwo(static_cast<uint32_t>(lrintf(0.207f * kEffectRate) +
                                                                 lrintf(0.404f * kEffectRate) + 2), false);
    if (!ResizeLine(line, wanted)) return false;
    size = wanted;
    return true;
}

void ALechoState::Update(const EffectSlot& slot) {
    const EffectParams& p = slot.params;
    // The added sample keeps the delay at 1 or more: Process reads before it writes, so a delay of
    // 0 would fetch a sample a whole line old.
    tap0 = static_cast<uint32_t>(lrintf(kEffectRate * p.F(0)) + 1);
    tap1 = static_cast<uint32_t>(lrintf(kEffectRate * p.F(1))) + tap0;
    feedback = p.F(3);
    const float g = std::max(1.0f - p.F(2), 0.01f);
    damping.SetParams(HighShelf, g, 5000.0f / kEffectRate, RcpQFromSlope(g, 0.75f));
    // The taps take mirrored sides: spread -1 puts tap0 wholly in channel 1 and tap1 in channel 0.
    PanGainsFromDirection(-p.F(4), 0, 0, slot.gain, tap0Gains);
    PanGainsFromDirection(p.F(4), 0, 0, slot.gain, tap1Gains);
}

void ALechoState::Process(int samples, const float* input, float* output, int channels) {
    if (size == 0) return;
    const uint32_t mask = size - 1;
    float taps[128][2];
    for (int base = 0; base < samples; base += 128) {
        const int n = std::min(128, samples - base);
        for (int i = 0; i < n; ++i) {
            // position may wrap at 2^32 without a jump, because the line size divides it.
            const float a = line[(position - tap0) & mask];
            const float b = line[(position - tap1) & mask];
            line[position & mask] = damping.ProcessSample(b + input[base + i]) * feedback;
            ++position;
            taps[i][0] = a;
            taps[i][1] = b;
        }
        for (int c = 0; c < std::min(channels, 2); ++c)
            for (int t = 0; t < 2; ++t) {
                const float gain = t == 0 ? tap0Gains[c] : tap1Gains[c];
                if (std::fabs(gain) <= kSilentGain) continue;
                for (int i = 0; i < n; ++i)
                    output[(base + i) * channels + c] += taps[i][t] * gain;
            }
    }
}

bool ALmodulatedDelayState::DeviceUpdate() {
    // Lfo peaks at 2 and depth at 1, so the longest delay is three times the base one. Chorus
    // needs 2304 samples and gets lines of 4096.
    const uint32_t wanted = NextPowerOfTwo(static_cast<uint32_t>(lrintf(lineSeconds * 3 * kEffectRate)), true);
    if (!ResizeLine(lines, 2 * wanted)) return false;
    size = wanted;
    return true;
}

void ALmodulatedDelayState::Update(const EffectSlot& slot) {
    const EffectParams& p = slot.params;
    if (p.I(0) == 0 || p.I(0) == 1) waveform = p.I(0);
    depth = p.F(3);
    feedback = p.F(4);
    delay = static_cast<int32_t>(lrintf(kEffectRate * p.F(5)));
    PanGainsFromDirection(-1, 0, 0, slot.gain, leftGains);
    PanGainsFromDirection(1, 0, 0, slot.gain, rightGains);
    if (p.F(2) > 0) {
        // Samples per sweep: a rate of 1.1 Hz gives 43637, and a phase of 90 degrees shifts the
        // right line by 10909 of them.
        lfoRange = static_cast<uint32_t>(lrintf(0.5f + kEffectRate / p.F(2)));
        lfoScale = waveform == 0 ? 2 * kEffectPi / static_cast<float>(lfoRange) : 4.0f / static_cast<float>(lfoRange);
        lfoOffset = static_cast<int32_t>(lrintf(static_cast<float>(p.I(1)) / 360.0f * static_cast<float>(lfoRange)));
    } else {
        // A range of 1 keeps the modulo in Lfo defined and holds the delay still.
        lfoRange = 1;
        lfoScale = 0;
        lfoOffset = 0;
    }
}

// Both shapes stay within 0 to 2: the sine starts at 1, the triangle climbs from 0 to 2 at half a
// sweep and falls back.
float ALmodulatedDelayState::Lfo(uint32_t k) const {
    const float phase = static_cast<float>(k % lfoRange) * lfoScale;
    return waveform == 0 ? 1.0f + std::sin(phase) : 2.0f - std::fabs(2.0f - phase);
}

void ALmodulatedDelayState::Process(int samples, const float* input, float* output, int channels) {
    if (size == 0) return;
    const uint32_t mask = size - 1;
    float* left = lines.data();
    float* right = lines.data() + size;
    float out[128][2];
    const float swing = static_cast<float>(delay) * depth;
    for (int base = 0; base < samples; base += 128) {
        const int n = std::min(128, samples - base);
        for (int i = 0; i < n; ++i) {
            const uint32_t at = position + static_cast<uint32_t>(i);
            // A 768-sample delay with depth 0.1 and the triangle swings between 768 and 922
            // samples.
            const auto mL = static_cast<uint32_t>(delay + lrintf(swing * Lfo(at)));
            const auto mR = static_cast<uint32_t>(delay + lrintf(swing * Lfo(at + static_cast<uint32_t>(lfoOffset))));
            const float l = left[(at - mL) & mask];
            left[at & mask] = (l + input[base + i]) * feedback;
            const float r = right[(at - mR) & mask];
            right[at & mask] = (r + input[base + i]) * feedback;
            out[i][0] = l;
            out[i][1] = r;
        }
        position += static_cast<uint32_t>(n);
        for (int c = 0; c < std::min(channels, 2); ++c)
            for (int line = 0; line < 2; ++line) {
                const float gain = line == 0 ? leftGains[c] : rightGains[c];
                if (std::fabs(gain) <= kSilentGain) continue;
                for (int i = 0; i < n; ++i)
                    output[(base + i) * channels + c] += out[i][line] * gain;
            }
    }
}
