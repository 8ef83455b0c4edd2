#pragma once

// The effect units' three sides as the mixer sees them: the parameter object an
// effect id names (one class per effect type, all of one layout, filled by the
// call layer), the state an effect slot runs on its wet signal every block,
// and the factory that makes a state of a type. The null state does nothing,
// so the mixer works with it alone.

#include <cstdint>
#include <memory>
#include <span>

struct EffectSlot;

// 27 four-byte words whose meaning depends on the effect type; unused words
// stay 0, so one layout serves every effect class.
struct EffectParams {
    uint32_t words[27] = {};
    float F(int word) const;
    void SetF(int word, float value);
    int32_t I(int word) const { return static_cast<int32_t>(words[word]); }
    void SetI(int word, int32_t value) { words[word] = static_cast<uint32_t>(value); }
};

// One parameter of an effect class: its id, its word, whether it is set as an
// integer, its accepted range and its default.
struct EffectParamSpec {
    int32_t id;
    int32_t word;
    bool integer;
    float min, max, def;
};

class ALeffect {
public:
    virtual ~ALeffect() = default;
    // Values outside a parameter's range are ignored; the stored value stays.
    virtual void SetParami(int32_t param, int32_t value);
    virtual void SetParamiv(int32_t param, const int32_t* values) { SetParami(param, values[0]); }
    virtual void SetParamf(int32_t param, float value);
    virtual void SetParamfv(int32_t param, const float* values) { SetParamf(param, values[0]); }
    virtual void GetParami(int32_t param, int32_t* value) const;
    virtual void GetParamiv(int32_t param, int32_t* values) const { GetParami(param, values); }
    virtual void GetParamf(int32_t param, float* value) const;
    virtual void GetParamfv(int32_t param, float* values) const { GetParamf(param, values); }

    int32_t type = 0; // AL_EFFECT_TYPE
    EffectParams params;

protected:
    virtual std::span<const EffectParamSpec> Specs() const { return {}; }
    const EffectParamSpec* Find(int32_t param, bool integer) const;

    friend void SetEffectType(std::unique_ptr<ALeffect>& effect, int32_t type);
};

// Replaces the effect by a new one of the parameter class of the type (the
// null class for a type without one) with that class's defaults; the type is
// kept as given.
void SetEffectType(std::unique_ptr<ALeffect>& effect, int32_t type);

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

class AlEffectFactory {
public:
    virtual ~AlEffectFactory() = default;
    virtual std::unique_ptr<ALeffectState> Create() const = 0;
};

// The factory of the type's state (the null one for a type without one).
const AlEffectFactory& FactoryForEffectType(int32_t type);

// Stereo gains of a direction for the echo, chorus, flanger and reverb: only x
// counts, -1 is left and 1 is right.
void PanGainsFromDirection(float x, float y, float z, float gain, float out[2]);
