#pragma once

// The effect slots that voices share: one slot of the software mixer per
// effect object, counted by the voices that play into it. In the player a
// slot that falls out of use stays two seconds for reuse; in the editor it
// goes at once. Everything here works under the voice mutex.

#include <cstdint>

namespace soundengine {

class AudioEffect;

// The slot of the effect's object, made and attached on first use.
int32_t AcquireSlotOf(AudioEffect& effect);
// The slot of the effect's object if one is held, else 0.
uint32_t HeldSlotOf(const AudioEffect& effect);
// One use of the effect's slot less.
void ReleaseEffectSlot(const AudioEffect* effect);
// Deletes the slots whose two seconds of grace are over; once per frame.
void PurgeEffectSlots();
// Deletes every slot (the game whose objects they serve goes away).
void ClearEffectSlots();
// How many slots the table holds (for tests and the debug view).
int EffectSlotCount();

} // namespace soundengine
