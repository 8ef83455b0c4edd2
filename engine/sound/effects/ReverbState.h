#pragma once

// The state of both reverbs: a feedback delay network at 48000 Hz with an
// input filter, an initial delay, four early-reflection lines, a decorrelator
// and four late lines with damping, all-pass diffusion and a mixing matrix;
// the EAX reverb adds a modulated input and an echo line. All lines live in
// one store made by DeviceUpdate; Update never clears them, so a parameter
// change keeps the tail.

#include "sound/filters/BiquadFilter.h"
#include "sound/mixer/ALeffect.h"

#include <vector>

class ALreverbState final : public ALeffectState {
public:
    struct Line {
        uint32_t mask = 0;
        uint32_t start = 0;
    };

    bool DeviceUpdate() override;
    void Update(const EffectSlot& slot) override;
    void Process(int samples, const float* input, float* output, int channels) override;

    bool eax = false;
    std::vector<float> store;
    BiquadFilter highShelf, lowShelf;

    struct {
        Line line;
        uint32_t index = 0, range = 1;
        float depth = 0, coefficient = 0, filteredDepth = 0;
    } modulation;

    Line initialDelay;
    int32_t taps[2] = {};

    struct {
        float gain = 0;
        float coefficients[4] = {};
        Line lines[4];
        int32_t offsets[4] = {};
        float panGains[4][2] = {};
    } early;

    Line decorrelator;
    int32_t decorrelatorTaps[3] = {};

    struct {
        float gain = 0, densityGain = 0, allPassFeed = 0, mixCoefficient = 0;
        float allPassCoefficients[4] = {};
        Line allPassLines[4];
        int32_t allPassOffsets[4] = {};
        float lineCoefficients[4] = {};
        Line lines[4];
        int32_t lineOffsets[4] = {};
        float lowPassCoefficients[4] = {};
        float lowPassSamples[4] = {};
        float panGains[4][2] = {};
    } late;

    struct {
        float densityGain = 0;
        Line line, allPassLine;
        float coefficient = 0, allPassFeed = 0, allPassCoefficient = 0;
        int32_t offset = 0, allPassOffset = 0;
        float lowPassCoefficient = 0, lowPassSample = 0, mixCoefficient = 0;
    } echo;

    uint32_t position = 0;

private:
    float& At(const Line& line, uint32_t k) { return store[line.start + (k & line.mask)]; }
    void EarlyAndLate(int n, float (*earlyOut)[4], float (*lateOut)[4]);
    void ProcessEax(int n, const float* input);
    void ProcessStandard(int n, const float* input);
    static void AddPanned(int n, const float (*work)[4], const float (*gains)[2], float* output, int channels);

    float work[256][4] = {};
    float earlyWork[256][4] = {};
};
