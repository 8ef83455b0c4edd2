#pragma once

// The knobs of an effect on the Audio page: one per parameter of the
// effect's type, each writing its parameter into the live effect and then
// storing the page. Reading a parameter that the effect lacks gives it its
// default, so a new effect holds every parameter its knobs show.

#include <cstdint>
#include <functional>

class Container;

namespace soundengine {
class AudioEffect;
}

// Every record of the id gets the value, or one is appended; a playing
// preview's effect follows at once.
void SetEffectParam(soundengine::AudioEffect* effect, int32_t id, float value);
// The first record's value; a missing one is set to the default first.
float GetEffectParam(soundengine::AudioEffect* effect, int32_t id, float fallback);

// The knob panel of the effect's type, appended to the list; each knob move
// sets its parameter and calls apply with 0.
void BuildEffectKnobs(Container& list, soundengine::AudioEffect& effect, const std::function<void(int32_t)>& apply);
