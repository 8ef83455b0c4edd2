#pragma once

// Echo, chorus and flanger: circular delay lines of a power-of-two size at the
// device's 48000 Hz. Chorus and flanger are one algorithm with other line
// sizes and ranges. Lines are cleared only by DeviceUpdate, so a parameter
// change keeps the tail.

#include "sound/filters/BiquadFilter.h"
#include "sound/mixer/ALeffect.h"

#include <vector>

class ALechoState final : public ALeffectState {
public:
    bool DeviceUpdate() override;
    void Update(const EffectSlot& slot) override;
    void Process(int samples, const float* input, float* output, int channels) override;

    std::vector<float> line;
    uint32_t size = 0;
    uint32_t tap0 = 0, tap1 = 0; // delays in samples
    uint32_t position = 0;
    float tap0Gains[2] = {}, tap1Gains[2] = {};
    float feedback = 0;
    BiquadFilter damping;
};

// lineSeconds: the longest delay the type accepts; each line holds three times it.
class ALmodulatedDelayState : public ALeffectState {
public:
    explicit ALmodulatedDelayState(float lineSeconds) : lineSeconds(lineSeconds) {}
    bool DeviceUpdate() override;
    void Update(const EffectSlot& slot) override;
    void Process(int samples, const float* input, float* output, int channels) override;

    std::vector<float> lines; // the left line, then the right
    uint32_t size = 0;
    uint32_t position = 0;
    uint32_t lfoRange = 1;
    float lfoScale = 0;
    int32_t lfoOffset = 0;
    float leftGains[2] = {}, rightGains[2] = {};
    int32_t waveform = 1; // 0 sine, 1 triangle
    int32_t delay = 0;
    float depth = 0;
    float feedback = 0;

private:
    float Lfo(uint32_t k) const;
    float lineSeconds;
};

class ALchorusState final : public ALmodulatedDelayState {
public:
    ALchorusState() : ALmodulatedDelayState(0.016f) {}
};

class ALflangerState final : public ALmodulatedDelayState {
public:
    ALflangerState() : ALmodulatedDelayState(0.004f) {}
};
