/*
 * Computes the effective values of a tree of mixer strips and loads effect strips into the
 * software mixer's effect objects. RefreshValues reads the bound game values, and UpdateParameters
 * then writes them into the strip's fields and combines those with the parent's results, so it has
 * to run from the root down. For an effect strip, Apply translates author numbers into the mixer's
 * parameter ids and attaches the effect to its slot last, because a slot takes over the effect's
 * parameters at the moment of attachment.
 */
#include "sound/bus/AudioMixer.h"

#include "sound/bus/EffectSlots.h"
#include "sound/mixer/AlMixer.h"
#include "sound/mixer/EfxParams.h"

#include <algorithm>
#include <cmath>

namespace soundengine {

namespace {

// The EAX reverb's author numbers in the order of the mixer's ids 1 to 23;
// -1 marks the two pan vectors, which go as a whole.
constexpr int32_t kEaxNumbers[] = {0, 1, 2, 3, 13, 4, 5, 14, 6, 7, -1, 8, 9, -1, 21, 22, 23, 24, 10, 25, 26, 11, 12};

// The other kinds share one numbering: the first author number of each kind
// and its count of parameters.
struct NumberRange {
    int32_t first, count;
};
// The ranges join without gaps from 27 to 65, and ids restart at 1 in each of them.
constexpr NumberRange kSharedRanges[] = {{27, 6}, {33, 5}, {38, 5}, {43, 6}, {49, 3}, {52, 4}, {56, 10}};

// The id is the position in the table plus one: number 13 stands at index 4 and gives 5. A number
// that is not listed gives 0.
int32_t EaxParameterId(int32_t number) {
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kEaxNumbers)); ++i)
        if (kEaxNumbers[i] == number) return i + 1;
    return 0;
}

// Number 45 lies in the range starting at 43 and gives 45 - 43 + 1 = 3; a number outside the
// ranges gives 0.
int32_t SharedParameterId(int32_t number) {
    for (const NumberRange& range : kSharedRanges)
        if (number >= range.first && number < range.first + range.count) return number - range.first + 1;
    return 0;
}

// These numbers are integer parameters and must go through alEffecti instead of alEffectf.
bool IsSharedInteger(int32_t number) {
    return number == 27 || number == 28 || number == 43 || number == 44 || number == 51;
}

// Each pan vector is sent only when its third component arrives, so 15 and 16 must come before 17
// in the list, and 18 and 19 before 20. A component that has not come by then is sent as 0.
void ApplyEax(uint32_t effect, const std::vector<std::pair<int32_t, float>>& parameters) {
    float reflections[3] = {}, late[3] = {};
    for (const auto& [number, value] : parameters) {
        if (number >= 15 && number <= 20) {
            float* vector = number < 18 ? reflections : late;
            vector[(number - 15) % 3] = value;
            if (number == 17) alEffectfv(effect, AL_EAXREVERB_REFLECTIONS_PAN, reflections);
            if (number == 20) alEffectfv(effect, AL_EAXREVERB_LATE_REVERB_PAN, late);
        } else if (number == 12) {
            alEffecti(effect, AL_EAXREVERB_DECAY_HFLIMIT, static_cast<ALint>(value));
        } else {
            alEffectf(effect, EaxParameterId(number), value);
        }
    }
}

} // namespace

int32_t MixerEffectType(int32_t kind) {
    constexpr int32_t kTypes[] = {AL_EFFECT_REVERB,   AL_EFFECT_EAXREVERB,       AL_EFFECT_CHORUS,
                                  AL_EFFECT_DISTORTION, AL_EFFECT_ECHO,           AL_EFFECT_FLANGER,
                                  AL_EFFECT_RING_MODULATOR, AL_EFFECT_AUTOWAH,    AL_EFFECT_COMPRESSOR,
                                  AL_EFFECT_EQUALIZER};
    // The kind is an index into the table, so the order of the entries is fixed by the authors'
    // numbering.
    return kind >= 0 && kind < static_cast<int32_t>(std::size(kTypes)) ? kTypes[kind] : AL_EFFECT_NULL;
}

void AudioMixer::AddChild(std::unique_ptr<AudioMixer> child) {
    // The child must not be null, unlike in AudioBus::AddChild.
    child->parent = this;
    children.push_back(std::move(child));
}

void AudioMixer::Automate(const AutomationRecord& record) {
    const float value = record.Transformed();
    // Targets 8 to 11 and 12 to 15 both start at a multiple of 4, so the remainder is the send's
    // index: 13 sets the scale of send 1. An index past the strip's sends is ignored.
    const auto sendIndex = static_cast<size_t>(record.t % 4);
    switch (record.t) {
    case 0:
        // The value is a linear gain, stored as dB: 0.5 becomes about -6. A value of 0 becomes
        // minus infinity, which UpdateParameters turns back into a gain of 0.
        volume = 20.0f * std::log10(std::clamp(value, 0.0f, 2.0f));
        break;
    case 1:
        pan = std::clamp(value, -1.0f, 1.0f);
        break;
    case 2:
        pitch = std::clamp(value, -24.0f, 24.0f);
        break;
    case 3:
        lpf = std::clamp(value, 0.0f, 100.0f);
        break;
    case 4:
        hpf = std::clamp(value, 0.0f, 100.0f);
        break;
    case 8: case 9: case 10: case 11:
        if (sendIndex < sends.size()) sends[sendIndex].level = std::clamp(value, 0.0f, 1.0f);
        break;
    case 12: case 13: case 14: case 15:
        if (sendIndex < sends.size()) sends[sendIndex].scale = std::clamp(value, 0.0f, 1.0f);
        break;
    default:
        break;
    }
}

// Pan is the strip's own; gain multiplies, pitch adds and the filters take the
// strongest setting on the way down.
void AudioMixer::UpdateParameters() {
    // Automation overwrites the strip's own fields, so it must run before the effective values are
    // derived from them.
    for (const AutomationRecord& record : automations)
        Automate(record);
    effectiveGain = std::pow(10.0f, volume / 20.0f);
    effectivePitch = pitch;
    effectiveLowPass = lpf;
    effectiveHighPass = hpf;
    // Two nested strips at -20 dB give 0.1 * 0.1 = 0.01, while low-pass settings of 30 and 50 give
    // 50.
    if (parent != nullptr) {
        effectiveGain *= parent->effectiveGain;
        effectivePitch += parent->effectivePitch;
        effectiveLowPass = std::max(effectiveLowPass, parent->effectiveLowPass);
        effectiveHighPass = std::max(effectiveHighPass, parent->effectiveHighPass);
    }
    // The children read this strip's effective values, so they come last.
    for (auto& child : children)
        child->UpdateParameters();
}

void AudioMixer::RefreshValues() {
    for (AutomationRecord& record : automations)
        record.Refresh();
    for (auto& child : children)
        child->RefreshValues();
}

AudioEffect::AudioEffect() {
    alGenEffects(1, &effect);
}

AudioEffect::~AudioEffect() {
    alDeleteEffects(1, &effect);
}

float AudioEffect::GetParameter(int32_t number, float fallback) const {
    for (const auto& [n, value] : parameters)
        if (n == number) return value;
    return fallback;
}

// Setting the type makes the mixer's effect anew: only a new kind does, so
// that a parameter change of a playing effect allocates nothing.
void AudioEffect::Apply() {
    // The type must be set before the parameters, since an effect accepts only those of its
    // current type. As loadedKind starts at -1, the first Apply loads kind 0 too.
    if (loadedKind != kind) {
        alEffecti(effect, AL_EFFECT_TYPE, MixerEffectType(kind));
        loadedKind = kind;
    }
    if (kind == 1) {
        ApplyEax(effect, parameters);
    } else if (kind == 0) {
        for (const auto& [number, value] : parameters) {
            // For this kind the id is the number plus one, and numbers outside 0 to 12 have no
            // counterpart.
            if (number < 0 || number > 12) continue;
            if (number == 12) alEffecti(effect, AL_REVERB_DECAY_HFLIMIT, static_cast<ALint>(value));
            else alEffectf(effect, number + 1, value);
        }
    } else {
        for (const auto& [number, value] : parameters) {
            if (IsSharedInteger(number)) alEffecti(effect, SharedParameterId(number), static_cast<ALint>(value));
            else alEffectf(effect, SharedParameterId(number), value);
        }
    }
    // The table, not the remembered id: a slot purged meanwhile may have
    // given its id to another effect.
    if (const uint32_t slot = HeldSlotOf(*this); slot != 0)
        alAuxiliaryEffectSloti(slot, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(effect));
}

int32_t AudioEffect::AcquireEffectSlot() {
    return AcquireSlotOf(*this);
}

} // namespace soundengine
