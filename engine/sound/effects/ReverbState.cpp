/*
 * Builds a reverb from circular lines that share one block of memory and one write position.
 * DeviceUpdate lays the lines out and clears them, Update derives offsets and gains from the slot
 * parameters, and Process renders blocks of up to 256 samples. Input is filtered into
 * initialDelay, where EarlyAndLate reads it for two feedback networks of four lines; the eax path
 * adds a modulated delay before them and an echo after. position moves on only when a block's last
 * stage is done, because the stages address samples relative to it.
 */
#include "sound/effects/ReverbState.h"

#include "sound/effects/EffectMath.h"
#include "sound/mixer/EfxParams.h"
#include "sound/mixer/MixerState.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kEarlyLengths[4] = {0.0015f, 0.0045f, 0.0135f, 0.0405f};
constexpr float kAllPassLengths[4] = {0.0151f, 0.0167f, 0.0183f, 0.02f};
constexpr float kLateLengths[4] = {0.0211f, 0.0311f, 0.0461f, 0.068f};
constexpr float kEarlyAngles[4] = {0, -kEffectPi / 2, kEffectPi / 2, kEffectPi};
constexpr float kLateAngles[4] = {kEffectPi / 4, -kEffectPi / 4, 3 * kEffectPi / 4, -3 * kEffectPi / 4};

int32_t Samples(float seconds) {
    return static_cast<int32_t>(lrintf(kEffectRate * seconds));
}

// The low-pass coefficient that makes a line of length L with decay
// coefficient D lose its highs by the HF ratio R.
float Damping(float length, float decay, float time, float ratio, float cw) {
    // A ratio of 1 or more asks for no extra loss of highs, and coefficient 0 lets the signal pass
    // unchanged.
    if (ratio >= 1) return 0;
    float g = DecayCoefficient(length, time * ratio) / decay;
    // Squared into a power gain; the formula below solves (1 - c)^2 = g * (1 - 2 * c * cw + c * c)
    // for the one-pole coefficient c. It would divide by zero at g = 1, hence the early return,
    // and the cap of 0.98 keeps the pole clear of 1.
    g *= g;
    if (g >= 0.9999f) return 0;
    g = std::max(g, 0.001f);
    const float coefficient = (1 - g * cw - std::sqrt(2 * g * (1 - cw) - g * g * (1 - cw * cw))) / (1 - g);
    return std::min(coefficient, 0.98f);
}

float Fraction(float x) {
    return x - std::floor(x);
}

// The pan gains of the four lines at the given angles, turned towards a pan
// vector when it has a length.
void LinePanGains(const EffectParams& p, int word, const float (&angles)[4], float gain, float (*out)[2]) {
    const float vx = p.F(word), vy = p.F(word + 1), vz = p.F(word + 2);
    const float length = std::sqrt(vx * vx + vy * vy + vz * vz);
    for (int i = 0; i < 4; ++i) {
        const float a = angles[i];
        float x = std::sin(a);
        if (length > 1.1920929e-7f) {
            const float elevation = std::asin(std::clamp(vy / length, -1.0f, 1.0f));
            const float azimuth = std::atan2(vx, vz);
            // The length acts as strength: at 1 a line moves fully to the pan direction, at 0.5
            // half way. The early line at pi / 2 with a vector of (0, 0, 0.5) ends at pi / 4.
            const float s = std::min(length, 1.0f);
            const float theta = a + 2 * kEffectPi * (Fraction((azimuth - a) * s / (2 * kEffectPi) + 1.5f) - 0.5f);
            const float phi = 2 * kEffectPi * (Fraction(elevation * s / (2 * kEffectPi) + 1.5f) - 0.5f);
            x = std::sin(theta) * std::cos(phi);
        }
        PanGainsFromDirection(x, 0, 0, gain, out[i]);
    }
}

} // namespace

bool ALreverbState::DeviceUpdate() {
    uint32_t total = 0;
    // Takes the next stretch of the store. The size is strictly above samples, so a read that far
    // back does not hit the slot being written: 72 samples get 128.
    const auto lay = [&total](Line& line, int32_t samples) {
        const uint32_t size = NextPowerOfTwo(static_cast<uint32_t>(samples), true);
        line = {size - 1, total};
        total += size;
    };
    lay(modulation.line, Samples(0.2f) + 1);
    // 0.4 s is the longest sum of both delays; the extra 256 are needed because a whole block is
    // written before EarlyAndLate reads it.
    lay(initialDelay, Samples(0.4f) + 256);
    for (int i = 0; i < 4; ++i)
        lay(early.lines[i], early.offsets[i] = Samples(kEarlyLengths[i]));
    // 3038.4 is the longest decorrelator tap Update sets, at full density: 4 * 0.15 * 0.0211 * 5 *
    // 48000. The late lines below reserve the same stretch of 5.
    lay(decorrelator, static_cast<int32_t>(lrintf(3038.4f)) + 256);
    for (int i = 0; i < 4; ++i)
        lay(late.allPassLines[i], late.allPassOffsets[i] = Samples(kAllPassLengths[i]));
    for (int i = 0; i < 4; ++i)
        lay(late.lines[i], static_cast<int32_t>(lrintf(5 * kLateLengths[i] * kEffectRate)));
    lay(echo.allPassLine, echo.allPassOffset = static_cast<int32_t>(lrintf(638.4f)));
    lay(echo.line, Samples(0.25f));
    modulation.coefficient = std::pow(0.048f, 100000.0f / kEffectRate);
    if (store.size() != total) {
        // Frees the old memory before asking for the new, so both are not held at once. If that
        // fails, the store stays empty and Process adds nothing.
        std::vector<float>().swap(store);
        if (!ResizeLine(store, total)) return false;
    }
    std::fill(store.begin(), store.end(), 0.0f);
    return true;
}

void ALreverbState::Update(const EffectSlot& slot) {
    const EffectParams& p = slot.params;
    if (slot.effectType == AL_EFFECT_EAXREVERB) eax = true;
    if (slot.effectType == AL_EFFECT_REVERB) eax = false;

    const float hfGain = std::max(p.F(3), 0.0001f);
    highShelf.SetParams(HighShelf, hfGain, p.F(25) / kEffectRate, RcpQFromSlope(hfGain, 0.75f));
    const float lfGain = std::max(p.F(13), 0.0001f);
    lowShelf.SetParams(LowShelf, lfGain, p.F(26) / kEffectRate, RcpQFromSlope(lfGain, 0.75f));

    uint32_t range = static_cast<uint32_t>(Samples(p.F(23)));
    if (range == 0) range = 1;
    // Keeps the phase when the sweep length changes: 6000 of 12000 becomes 12000 of 24000. With
    // ranges up to 192000 the product can pass 32 bits.
    modulation.index = static_cast<uint32_t>(uint64_t{modulation.index} * range / modulation.range);
    modulation.range = range;
    // Half the sweep in samples: depth 1 and time 0.25 s give 300, so ProcessEax reads 1 to 601
    // samples back.
    modulation.depth = p.F(24) * 0.1f * p.F(23) * 0.5f * 0.5f * kEffectRate;

    taps[0] = Samples(p.F(7));
    taps[1] = static_cast<int32_t>(lrintf((p.F(9) + p.F(7)) * kEffectRate));

    early.gain = 0.5f * p.F(2) * p.F(6);
    // A late delay of 0 makes the exponent infinite and the coefficient 0, so the early lines stop
    // recirculating.
    for (int i = 0; i < 4; ++i)
        early.coefficients[i] = DecayCoefficient(kEarlyLengths[i], p.F(9));

    const float density = 4 * p.F(0) + 1;
    for (int k = 0; k < 3; ++k)
        decorrelatorTaps[k] = static_cast<int32_t>(lrintf(float(1 << k) * 0.15f * 0.0211f * density * kEffectRate));

    const float t = 1.0471976f * p.F(1);
    const float x = std::cos(t);
    // The mixing matrix is divided by x to get a unit diagonal; x returns through
    // late.lineCoefficients and late.gain. At full diffusion x is 0.5 and this is 1, and 0.25 + 3
    // * 0.25 = 1, so the mix itself neither adds nor takes energy.
    late.mixCoefficient = std::sin(t) / 1.7320508f / x;

    float ratio = p.F(5);
    // An absorption gain of 1 has logarithm 0, which the limit would divide by.
    if ((p.words[12] & 0xFF) != 0 && p.F(10) < 1) {
        // The limit can only lower the ratio: a gain of 0.994 with a 20 s decay gives about 0.167,
        // while 1.49 s gives about 2.24 and changes nothing.
        const float limit = 1.0f / (std::log10(p.F(10)) * p.F(4) / -3.0f * 343.3f);
        ratio = std::min(std::max(limit, 0.1f), ratio);
    }
    const float cw = std::cos(2 * kEffectPi * p.F(25) / kEffectRate);
    const float decayTime = p.F(4);

    late.gain = p.F(8) * p.F(2) * x * (1 - 0.5f * p.F(22) * (1 - p.F(1)));
    // 0.041575 is the mean of the four late lengths. densityGain weakens the input as the decay
    // gets longer, offsetting the energy that recirculation builds up.
    const float lateDecay = DecayCoefficient(density * 0.041575f, decayTime);
    late.densityGain = std::sqrt(1 - lateDecay * lateDecay);
    late.allPassFeed = p.F(1) * p.F(1) * 0.5f;
    for (int i = 0; i < 4; ++i) {
        late.allPassCoefficients[i] = DecayCoefficient(kAllPassLengths[i], decayTime);
        const float length = density * kLateLengths[i];
        late.lineOffsets[i] = Samples(length);
        const float d = DecayCoefficient(length, decayTime);
        late.lowPassCoefficients[i] = Damping(length, d, decayTime, ratio, cw);
        late.lineCoefficients[i] = d * x;
    }

    echo.offset = Samples(p.F(21));
    echo.coefficient = DecayCoefficient(p.F(21), decayTime);
    echo.densityGain = std::sqrt(1 - echo.coefficient * echo.coefficient);
    echo.allPassFeed = p.F(1) * p.F(1) * 0.5f;
    echo.allPassCoefficient = DecayCoefficient(0.0133f, decayTime);
    echo.lowPassCoefficient = Damping(p.F(21), echo.coefficient, decayTime, ratio, cw);
    echo.mixCoefficient = p.F(22) * p.F(2) * p.F(8);

    LinePanGains(p, 15, kEarlyAngles, slot.gain, early.panGains);
    LinePanGains(p, 18, kLateAngles, slot.gain, late.panGains);
}

// Expects the block's input in initialDelay already. earlyOut is overwritten and lateOut added to,
// so one buffer passed for both needs no clearing, while a separate lateOut has to be zeroed
// first.
void ALreverbState::EarlyAndLate(int n, float (*earlyOut)[4], float (*lateOut)[4]) {
    const uint32_t p0 = position;
    for (int j = 0; j < n; ++j) {
        const uint32_t t = p0 + static_cast<uint32_t>(j);
        float d[4];
        for (int i = 0; i < 4; ++i)
            d[i] = At(early.lines[i], t - static_cast<uint32_t>(early.offsets[i])) * early.coefficients[i];
        // Half the sum minus a line's own value mixes the four without loss; the decay comes from
        // the coefficients alone.
        const float v = (d[0] + d[1] + d[2] + d[3]) * 0.5f + At(initialDelay, t - static_cast<uint32_t>(taps[0]));
        for (int i = 0; i < 4; ++i) {
            At(early.lines[i], t) = v - d[i];
            earlyOut[j][i] = (v - d[i]) * early.gain;
        }
    }
    for (int j = 0; j < n; ++j) {
        const uint32_t t = p0 + static_cast<uint32_t>(j);
        At(decorrelator, t) = At(initialDelay, t - static_cast<uint32_t>(taps[1])) * late.densityGain;
    }
    // Each all-pass takes another line's signal, so energy moves between the lines even without
    // diffusion, when y is 0.
    constexpr int kAllPassInput[4] = {2, 0, 3, 1};
    const float feed = late.allPassFeed;
    const float y = late.mixCoefficient;
    for (int j = 0; j < n; ++j) {
        const uint32_t t = p0 + static_cast<uint32_t>(j);
        float f[4];
        for (int i = 0; i < 4; ++i) {
            const uint32_t tap = i == 0 ? 0 : static_cast<uint32_t>(decorrelatorTaps[i - 1]);
            const float e = At(late.lines[i], t - static_cast<uint32_t>(late.lineOffsets[i])) * late.lineCoefficients[i] +
                            At(decorrelator, t - tap);
            f[i] = late.lowPassSamples[i] = Lerp(e, late.lowPassSamples[i], late.lowPassCoefficients[i]);
        }
        float a[4];
        for (int k = 0; k < 4; ++k) {
            const float in = f[kAllPassInput[k]];
            float& slotAt = At(late.allPassLines[k], t);
            const float o = At(late.allPassLines[k], t - static_cast<uint32_t>(late.allPassOffsets[k]));
            slotAt = in + feed * (o - in * feed);
            a[k] = o * late.allPassCoefficients[k] - in * feed;
        }
        const float mixed[4] = {a[0] + y * (a[1] - a[2] + a[3]), a[1] + y * (-a[0] + a[2] + a[3]),
                                a[2] + y * (a[0] - a[1] + a[3]), a[3] + y * (-a[0] - a[1] - a[2])};
        for (int i = 0; i < 4; ++i) {
            lateOut[j][i] += late.gain * mixed[i];
            At(late.lines[i], t) = mixed[i];
        }
    }
}

void ALreverbState::ProcessStandard(int n, const float* input) {
    for (int j = 0; j < n; ++j)
        At(initialDelay, position + static_cast<uint32_t>(j)) = highShelf.ProcessSample(input[j]);
    // Early and late share one buffer and the late pan gains.
    EarlyAndLate(n, work, work);
    position += static_cast<uint32_t>(n);
}

void ALreverbState::ProcessEax(int n, const float* input) {
    for (int j = 0; j < n; ++j) {
        const uint32_t t = position + static_cast<uint32_t>(j);
        const float x = lowShelf.ProcessSample(highShelf.ProcessSample(input[j]));
        const float q = std::cos(2 * kEffectPi * static_cast<float>(modulation.index) / static_cast<float>(modulation.range));
        modulation.index = (modulation.index + 1) % modulation.range;
        // The depth glides to its target, so a parameter change does not make the read position
        // jump.
        modulation.filteredDepth = Lerp(modulation.filteredDepth, modulation.depth, modulation.coefficient);
        const float w = modulation.filteredDepth * (1 - q) + 1;
        // The 1 added to w keeps k at 1 or more, so both neighbours were written before this
        // sample; r blends between them.
        const auto k = static_cast<uint32_t>(w);
        const float r = w - static_cast<float>(k);
        const float a = At(modulation.line, t - k);
        const float b = At(modulation.line, t - k - 1);
        At(modulation.line, t) = x;
        At(initialDelay, t) = Lerp(a, b, r);
    }
    // Without this the late output would be added to the previous block's.
    for (int j = 0; j < n; ++j)
        std::fill(std::begin(work[j]), std::end(work[j]), 0.0f);
    EarlyAndLate(n, earlyWork, work);
    const float feed = echo.allPassFeed;
    for (int j = 0; j < n; ++j) {
        const uint32_t t = position + static_cast<uint32_t>(j);
        const float e = At(echo.line, t - static_cast<uint32_t>(echo.offset)) * echo.coefficient;
        for (int i = 0; i < 4; ++i)
            work[j][i] += echo.mixCoefficient * e;
        // The echo loop takes the late tap of initialDelay, damps it and smears it through the
        // all-pass before it returns to echo.line.
        const float f = echo.lowPassSample = Lerp(e + At(initialDelay, t - static_cast<uint32_t>(taps[1])) * echo.densityGain,
                                                  echo.lowPassSample, echo.lowPassCoefficient);
        const float o = At(echo.allPassLine, t - static_cast<uint32_t>(echo.allPassOffset));
        At(echo.allPassLine, t) = f + feed * (o - f * feed);
        At(echo.line, t) = o * echo.allPassCoefficient - f * feed;
    }
    position += static_cast<uint32_t>(n);
}

void ALreverbState::AddPanned(int n, const float (*buffer)[4], const float (*gains)[2], float* output, int channels) {
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < std::min(channels, 2); ++c) {
            const float gain = gains[i][c];
            if (std::fabs(gain) <= kSilentGain) continue;
            for (int j = 0; j < n; ++j)
                output[j * channels + c] += buffer[j][i] * gain;
        }
}

void ALreverbState::Process(int samples, const float* input, float* output, int channels) {
    if (store.empty()) return;
    for (int base = 0; base < samples; base += 256) {
        const int n = std::min(256, samples - base);
        float* out = output + base * channels;
        // The eax path keeps early reflections in earlyWork to pan them on their own; the standard
        // path has them in work already.
        if (eax) {
            ProcessEax(n, input + base);
            AddPanned(n, earlyWork, early.panGains, out, channels);
        } else {
            ProcessStandard(n, input + base);
        }
        AddPanned(n, work, late.panGains, out, channels);
    }
}
