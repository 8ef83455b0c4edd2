#pragma once

// The effects without long lines: autowah, compressor, distortion, equalizer
// and ring modulator. Each adds its mono result to both channels with the
// slot gain times 0.70710677; histories, gain controls and the modulator's
// phase survive Update.

#include "sound/filters/BiquadFilter.h"
#include "sound/mixer/ALeffect.h"

class ALfilterEffectState : public ALeffectState {
public:
    void Process(int samples, const float* input, float* output, int channels) final;
    float gains[2] = {};

protected:
    void SetGains(const EffectSlot& slot);
    // Processes at most 256 samples of the input into out.
    virtual void Run(int samples, const float* input, float* out) = 0;
};

class ALautowahState final : public ALfilterEffectState {
public:
    bool DeviceUpdate() override;
    void Update(const EffectSlot& slot) override;
    float attackRate = 1, releaseRate = 1, resonance = 2, peakGain = 1, gainControl = 1, frequency = 0;
    BiquadFilter lowPass;

private:
    void Run(int samples, const float* input, float* out) override;
};

class ALcompressorState final : public ALfilterEffectState {
public:
    bool DeviceUpdate() override;
    void Update(const EffectSlot& slot) override;
    bool enabled = true;
    float attackRate = 0, releaseRate = 0, gainControl = 1;

private:
    void Run(int samples, const float* input, float* out) override;
};

class ALdistortionState final : public ALfilterEffectState {
public:
    void Update(const EffectSlot& slot) override;
    BiquadFilter lowPass, bandPass;
    float attenuation = 0, edgeCoefficient = 0;

private:
    void Run(int samples, const float* input, float* out) override;
};

class ALequalizerState final : public ALfilterEffectState {
public:
    void Update(const EffectSlot& slot) override;
    BiquadFilter filters[4]; // low shelf, mid 1, mid 2, high shelf

private:
    void Run(int samples, const float* input, float* out) override;
};

class ALmodulatorState final : public ALfilterEffectState {
public:
    void Update(const EffectSlot& slot) override;
    uint32_t waveform = 0; // 0 sine, 1 sawtooth, 2 square
    uint32_t index = 0;    // 24 bits of a cycle
    uint32_t step = 1;
    BiquadFilter highPass;

private:
    void Run(int samples, const float* input, float* out) override;
};
