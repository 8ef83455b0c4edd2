/*
 * Runs mono effects through one shared frame: ALfilterEffectState::Process cuts the input into
 * blocks, has the subclass's Run fill a stack buffer and adds that to at most two channels. Update
 * derives coefficients from the slot's parameter words and ends with SetGains. Envelopes, filter
 * histories and the modulator phase are members, so they carry over from block to block.
 * DeviceUpdate has to come before Update for the autowah, which divides by the frequency set
 * there.
 */
#include "sound/effects/FilterEffects.h"

#include "sound/effects/EffectMath.h"
#include "sound/mixer/MixerState.h"

#include <algorithm>
#include <cmath>

namespace {

// The reciprocal Q of a band of `octaves` width around w0.
float RcpQFromBandwidth(float octaves, float w0) {
    // 0.3465736 is half of ln 2, and w0 / sin(w0) makes up for the narrowing of bands near the top
    // of the spectrum. One octave at a low w0 gives 0.707. w0 must not be 0.
    return 2.0f * std::sinh(0.3465736f * octaves * w0 / std::sin(w0));
}

} // namespace

void ALfilterEffectState::SetGains(const EffectSlot& slot) {
    gains[0] = gains[1] = slot.gain * 0.70710677f;
}

void ALfilterEffectState::Process(int samples, const float* input, float* output, int channels) {
    float out[256];
    for (int base = 0; base < samples; base += 256) {
        const int n = std::min(256, samples - base);
        // Run is called even when both gains are silent, so envelopes and histories keep following
        // the input.
        Run(n, input + base, out);
        for (int c = 0; c < std::min(channels, 2); ++c) {
            if (std::fabs(gains[c]) <= kSilentGain) continue;
            for (int i = 0; i < n; ++i)
                output[(base + i) * channels + c] += out[i] * gains[c];
        }
    }
}

bool ALautowahState::DeviceUpdate() {
    frequency = kEffectRate;
    return true;
}

void ALautowahState::Update(const EffectSlot& slot) {
    const EffectParams& p = slot.params;
    // The envelope grows by a factor of 100000 over the attack time: 0.06 s is 2880 samples, about
    // 1.004 per sample. The release shrinks it by the same factor.
    attackRate = std::pow(100000.0f, 1.0f / (frequency * p.F(0)));
    releaseRate = std::pow(0.00001f, 1.0f / (p.F(1) * frequency));
    peakGain = p.F(2);
    resonance = p.F(3);
    SetGains(slot);
}

void ALautowahState::Run(int samples, const float* input, float* out) {
    float g = gainControl;
    for (int i = 0; i < samples; ++i) {
        const float x = input[i];
        const float a = std::fabs(x);
        if (a > g) g = std::min(g * attackRate, a);
        else if (a < g) g = std::max(g * releaseRate, a);
        // The attack multiplies, so an envelope that reached 0 could not rise again.
        g = std::max(g, 0.00001f);
        // The cutoff follows the envelope and stops at 20000 Hz once it reaches peakGain; an
        // envelope of 1 with peak gain 11.22 gives about 1800 Hz.
        const float cutoff = Lerp(20.0f, 20000.0f, std::min(g / peakGain, 1.0f));
        const float w0 = cutoff * 2 * kEffectPi / frequency;
        const float alpha = std::sin(w0) / (resonance * 2 * 0.1f);
        const float cw = std::cos(w0);
        const float a0 = 1 + alpha;
        lowPass.a1 = -2 * cw / a0;
        lowPass.a2 = (1 - alpha) / a0;
        lowPass.b1 = (1 - cw) / a0;
        lowPass.b0 = lowPass.b2 = (1 - cw) * 0.5f / a0;
        out[i] = lowPass.ProcessSample(x);
    }
    gainControl = g;
}

bool ALcompressorState::DeviceUpdate() {
    // Linear steps per sample: the envelope needs 0.2 s to rise by 1 and 0.4 s to fall by 1.
    attackRate = 1.0f / 9600.0f;
    releaseRate = 1.0f / 19200.0f;
    return true;
}

void ALcompressorState::Update(const EffectSlot& slot) {
    enabled = (slot.params.words[0] & 0xFF) != 0;
    SetGains(slot);
}

void ALcompressorState::Run(int samples, const float* input, float* out) {
    float g = gainControl;
    for (int i = 0; i < samples; ++i) {
        const float x = input[i];
        // When disabled, the envelope glides to 1, where the output equals the input, instead of
        // jumping there.
        if (enabled) {
            const float a = std::fabs(x);
            if (a > g) g = std::min(a, g + attackRate);
            else if (g > a) g = std::max(g - releaseRate, a);
        } else if (g < 1) {
            g = std::min(g + attackRate, 1.0f);
        } else if (g > 1) {
            g = std::max(g - releaseRate, 1.0f);
        }
        // Divides by the envelope held within 0.5 to 2, so quiet input is at most doubled and loud
        // input at most halved; an envelope of 1.25 gives 0.8.
        out[i] = g < 0.5f ? x * 2 : g < 2 ? x * (1 / g) : x * 0.5f;
    }
    gainControl = g;
}

void ALdistortionState::Update(const EffectSlot& slot) {
    const EffectParams& p = slot.params;
    constexpr float kOversampled = 4 * kEffectRate;
    attenuation = p.F(1);
    // The cap matters at edge 1, where e would be 1 and the next line would divide by zero; 0.99
    // gives a coefficient of 198.
    const float e = std::min(std::sin(p.F(0) * kEffectPi / 2), 0.99f);
    edgeCoefficient = 2 * e / (1 - e);
    float w0 = 2 * kEffectPi * p.F(2) / kOversampled;
    lowPass.SetParams(LowPass, 1, p.F(2) / kOversampled, RcpQFromBandwidth(0.5f * p.F(2) / (p.F(2) * 0.67f), w0));
    w0 = 2 * kEffectPi * p.F(3) / kOversampled;
    bandPass.SetParams(BandPass, 1, p.F(3) / kOversampled, RcpQFromBandwidth(p.F(4) / (p.F(3) * 0.67f), w0));
    SetGains(slot);
}

void ALdistortionState::Run(int samples, const float* input, float* out) {
    const float k = edgeCoefficient;
    const auto shape = [k](float s) { return (1 + k) * s / (1 + k * std::fabs(s)); };
    for (int i = 0; i < samples; ++i)
        for (int phase = 0; phase < 4; ++phase) {
            // Runs at four times the rate: one input sample is followed by three zeros, and the
            // factor 4 restores the level this loses.
            float s = lowPass.ProcessSample(phase == 0 ? input[i] : 0.0f) * 4;
            s = -shape(shape(shape(s)));
            s = bandPass.ProcessSample(s);
            // Keeps one result in four; the other phases still have to run to advance both
            // filters.
            if (phase == 0) out[i] = s * attenuation;
        }
}

void ALequalizerState::Update(const EffectSlot& slot) {
    const EffectParams& p = slot.params;
    const float low = std::sqrt(p.F(1));
    filters[0].SetParams(LowShelf, low, p.F(0) / kEffectRate, RcpQFromSlope(low, 0.75f));
    for (int band = 0; band < 2; ++band) {
        // First word of the band: centre, then gain, then width.
        const int word = band == 0 ? 2 : 5;
        const float w0 = 2 * kEffectPi * p.F(word) / kEffectRate;
        filters[1 + band].SetParams(Peaking, p.F(word + 1), p.F(word) / kEffectRate,
                                    RcpQFromBandwidth(p.F(word + 2), w0));
    }
    const float high = std::sqrt(p.F(9));
    filters[3].SetParams(HighShelf, high, p.F(8) / kEffectRate, RcpQFromSlope(high, 0.75f));
    SetGains(slot);
}

void ALequalizerState::Run(int samples, const float* input, float* out) {
    for (int i = 0; i < samples; ++i) {
        float s = input[i];
        for (BiquadFilter& filter : filters)
            s = filter.ProcessSample(s);
        out[i] = s;
    }
}

void ALmodulatorState::Update(const EffectSlot& slot) {
    const EffectParams& p = slot.params;
    if (p.I(2) >= 0 && p.I(2) <= 2) waveform = static_cast<uint32_t>(p.I(2));
    // 24-bit phase per sample: 440 Hz gives 153791. A step of at least 1 keeps the phase moving at
    // frequency 0.
    const long wanted = lrintf(16777216.0f * p.F(0) / kEffectRate);
    step = wanted == 0 ? 1 : static_cast<uint32_t>(wanted);
    const float c = std::cos(2 * kEffectPi * p.F(1) / kEffectRate);
    // One-pole high-pass coefficient: a cutoff of 0 gives 1, which lets everything through, and
    // 800 Hz gives about 0.90.
    const float a = (2 - c) - std::sqrt((2 - c) * (2 - c) - 1);
    highPass.b0 = a;
    highPass.b1 = -a;
    highPass.a1 = -a;
    highPass.a2 = highPass.b2 = 0;
    SetGains(slot);
}

void ALmodulatorState::Run(int samples, const float* input, float* out) {
    constexpr uint32_t kCycle = 16777216;
    for (int i = 0; i < samples; ++i) {
        const float y = highPass.ProcessSample(input[i]);
        index = (index + step) % kCycle;
        // The three shapes stay within 0 to 1, so the signal is faded and not inverted. The square
        // is the top phase bit: 0 in the first half cycle, 1 in the second.
        float modulator = 0;
        if (waveform == 0)
            modulator = 0.5f + 0.5f * std::sin(static_cast<float>(index) * 3.7450704e-7f - kEffectPi);
        else if (waveform == 1)
            modulator = static_cast<float>(index) / static_cast<float>(kCycle);
        else
            modulator = static_cast<float>(index >> 23);
        out[i] = y * modulator;
    }
}
