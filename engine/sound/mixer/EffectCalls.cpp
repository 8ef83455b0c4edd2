// The effect calls of the mixer: filling an effect's parameters and attaching
// an effect to a slot, which copies the parameters and fits the slot's state
// to the effect's type.

#include "sound/mixer/AlMixer.h"
#include "sound/mixer/MixerState.h"

namespace {

template <class F>
void WithEffect(ALuint id, F f) {
    TMutexLocker lock(&AudioMutex);
    if (ALeffect* effect = Mixer().effects.Find(id)) f(*effect);
}

void Attach(EffectSlot& slot, const ALeffect& effect) {
    if (effect.type == slot.effectType) {
        slot.params = effect.params;
        slot.needsUpdate = 1;
        return;
    }
    slot.state = FactoryForEffectType(effect.type).Create();
    slot.params = effect.params;
    slot.effectType = effect.type;
    if (slot.state->IsNull()) return;
    slot.state->DeviceUpdate();
    slot.state->Update(slot);
}

} // namespace

void alEffecti(ALuint id, ALenum param, ALint value) {
    TMutexLocker lock(&AudioMutex);
    ALeffect* effect = Mixer().effects.Find(id);
    if (effect == nullptr) return;
    // A new type resets every parameter, even the same type again.
    if (param == AL_EFFECT_TYPE) {
        SetEffectType(Mixer().effects.places[id - 1], value);
        return;
    }
    effect->SetParami(param, value);
}

void alEffectf(ALuint id, ALenum param, ALfloat value) {
    WithEffect(id, [&](ALeffect& effect) { effect.SetParamf(param, value); });
}

void alEffectfv(ALuint id, ALenum param, const ALfloat* values) {
    WithEffect(id, [&](ALeffect& effect) { effect.SetParamfv(param, values); });
}

void alAuxiliaryEffectSloti(ALuint slotId, ALenum param, ALint effectId) {
    if (param != AL_EFFECTSLOT_EFFECT) return;
    TMutexLocker lock(&AudioMutex);
    EffectSlot* slot = Mixer().slots.Find(slotId);
    const ALeffect* effect = Mixer().effects.Find(static_cast<uint32_t>(effectId));
    if (slot != nullptr && effect != nullptr) Attach(*slot, *effect);
}
