#pragma once

// What the mixer needs of the effect units: the parameter object an effect id
// names, and the state an effect slot runs on its wet signal every block. The
// null state does nothing, so the mixer works with it alone; the effect units
// add their parameter classes, states and factories beside it.

#include <cstdint>

struct EffectSlot;

// 27 four-byte words whose meaning depends on the effect type; unused words
// stay 0, so one layout serves every effect class.
struct EffectParams {
    uint32_t words[27] = {};
};

class ALeffect {
public:
    virtual ~ALeffect() = default;
    int32_t type = 0; // AL_EFFECT_TYPE
    EffectParams params;
};

class ALeffectState {
public:
    virtual ~ALeffectState() = default;
    // Readies the state's buffers for the 48000 Hz device; false without memory.
    virtual bool DeviceUpdate() { return true; }
    // Recomputes the state from the slot's type, parameters and gain.
    virtual void Update(const EffectSlot& slot) = 0;
    // Adds the effect of a mono input block to an interleaved output block.
    virtual void Process(int samples, const float* input, float* output, int channels) = 0;
    // The mix skips the null state's calls.
    virtual bool IsNull() const { return false; }
};

class ALnullState final : public ALeffectState {
public:
    void Update(const EffectSlot&) override {}
    void Process(int, const float*, float*, int) override {}
    bool IsNull() const override { return true; }
};
