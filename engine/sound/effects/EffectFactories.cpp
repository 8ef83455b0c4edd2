// The factories that make an effect slot's state of an effect type; they are
// stateless and live as long as the program.

#include "sound/effects/DelayEffects.h"
#include "sound/effects/FilterEffects.h"
#include "sound/effects/ReverbState.h"
#include "sound/mixer/EfxParams.h"

namespace {

template <class State>
class TStateFactory final : public AlEffectFactory {
public:
    // Each call builds a new state that the caller owns; the factory keeps no link to it.
    std::unique_ptr<ALeffectState> Create() const override { return std::make_unique<State>(); }
};

using ALnullStateFactory = TStateFactory<ALnullState>;
using ALreverbStateFactory = TStateFactory<ALreverbState>;
using ALchorusStateFactory = TStateFactory<ALchorusState>;
using ALflangerStateFactory = TStateFactory<ALflangerState>;
using ALechoStateFactory = TStateFactory<ALechoState>;
using ALdistortionStateFactory = TStateFactory<ALdistortionState>;
using ALmodulatorStateFactory = TStateFactory<ALmodulatorState>;
using ALautowahStateFactory = TStateFactory<ALautowahState>;
using ALcompressorStateFactory = TStateFactory<ALcompressorState>;
using ALequalizerStateFactory = TStateFactory<ALequalizerState>;

} // namespace

// The statics are built together on the first call and then reused. Both reverb types share one
// state class, which picks its mode in Update from the slot's effectType. A type without a case
// gets the null factory, so callers need no check for a missing one.
const AlEffectFactory& FactoryForEffectType(int32_t type) {
    static const ALnullStateFactory null;
    static const ALreverbStateFactory reverb;
    static const ALchorusStateFactory chorus;
    static const ALflangerStateFactory flanger;
    static const ALechoStateFactory echo;
    static const ALdistortionStateFactory distortion;
    static const ALmodulatorStateFactory modulator;
    static const ALautowahStateFactory autowah;
    static const ALcompressorStateFactory compressor;
    static const ALequalizerStateFactory equalizer;
    switch (type) {
    case AL_EFFECT_REVERB:
    case AL_EFFECT_EAXREVERB: return reverb;
    case AL_EFFECT_CHORUS: return chorus;
    case AL_EFFECT_FLANGER: return flanger;
    case AL_EFFECT_ECHO: return echo;
    case AL_EFFECT_DISTORTION: return distortion;
    case AL_EFFECT_RING_MODULATOR: return modulator;
    case AL_EFFECT_AUTOWAH: return autowah;
    case AL_EFFECT_COMPRESSOR: return compressor;
    case AL_EFFECT_EQUALIZER: return equalizer;
    default: return null;
    }
}

// The two constants multiply to 0.5, so the gains are gain * (0.5 - x / 2) and gain * (0.5 + x /
// 2): x = -1 sends everything to out[0], x = 0.5 splits 0.25 to 0.75. They add up to gain; the
// other two coordinates have no influence.
void PanGainsFromDirection(float x, float, float, float gain, float out[2]) {
    const float side = 0.28867513f * (-1.7320508f * x);
    out[0] = gain * (0.5f + side);
    out[1] = gain * (0.5f - side);
}
