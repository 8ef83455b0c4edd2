/*
 * Keeps a table with one OpenAL effect slot per effect object and counts the uses of each.
 * AcquireSlotOf adds a use and ReleaseEffectSlot takes one away; at zero the entry goes through
 * DeleteEntry, at once or, in the player, when PurgeEffectSlots finds it old enough. The voice
 * mutex guards the table and must be recursive, since DeleteEntry walks the mixer cache, which
 * locks it again.
 */
#include "sound/bus/EffectSlots.h"

#include "data/store/PlayerFlag.h"
#include "platform/Clock.h"
#include "platform/TMutex.h"
#include "sound/bus/AudioMixer.h"
#include "sound/bus/MixerBuilder.h"
#include "sound/bus/VoiceMutex.h"
#include "sound/mixer/AlMixer.h"

#include <vector>

namespace soundengine {

namespace {

constexpr int64_t kGraceMs = 2000;

struct SlotEntry {
    int32_t objectId = 0;
    int32_t count = 0;
    int64_t releaseTime = 0; // 0 while in use
    uint32_t slot = 0;
};

std::vector<SlotEntry>& Slots() {
    static std::vector<SlotEntry> table;
    return table;
}

// The caller holds the voice mutex. Cached effects of this object get effectSlot -1, so none keeps
// the number of a deleted slot; the erase moves later entries down by one.
void DeleteEntry(size_t i) {
    std::vector<SlotEntry>& table = Slots();
    ForEachCachedMixer([objectId = table[i].objectId](AudioMixer& mixer) {
        if (auto* effect = dynamic_cast<AudioEffect*>(&mixer); effect != nullptr && effect->objectId == objectId)
            effect->effectSlot = -1;
    });
    alDeleteAuxiliaryEffectSlots(1, &table[i].slot);
    table.erase(table.begin() + static_cast<ptrdiff_t>(i));
}

} // namespace

int32_t AcquireSlotOf(AudioEffect& effect) {
    TMutexLocker lock(&VoiceMutex());
    for (SlotEntry& entry : Slots())
        if (entry.objectId == effect.objectId) {
            // This also takes up a slot in its grace period: the count rises from 0 to 1, which
            // keeps the purge away.
            ++entry.count;
            entry.releaseTime = 0;
            effect.effectSlot = static_cast<int32_t>(entry.slot);
            return effect.effectSlot;
        }
    SlotEntry entry{effect.objectId, 1, 0, 0};
    alGenAuxiliaryEffectSlots(1, &entry.slot);
    Slots().push_back(entry);
    effect.effectSlot = static_cast<int32_t>(entry.slot);
    alAuxiliaryEffectSloti(entry.slot, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(effect.effect));
    return effect.effectSlot;
}

uint32_t HeldSlotOf(const AudioEffect& effect) {
    TMutexLocker lock(&VoiceMutex());
    for (const SlotEntry& entry : Slots())
        if (entry.objectId == effect.objectId) return entry.slot;
    return 0;
}

void ReleaseEffectSlot(const AudioEffect* effect) {
    if (effect == nullptr) return;
    TMutexLocker lock(&VoiceMutex());
    std::vector<SlotEntry>& table = Slots();
    for (size_t i = 0; i < table.size();) {
        SlotEntry& entry = table[i];
        // The tests run in order, so a count already at zero is not lowered again. A count of 2
        // drops to 1 and stays; 1 drops to 0 and goes on below.
        if (entry.objectId != effect->objectId || entry.count <= 0 || --entry.count > 0) {
            ++i;
            continue;
        }
        if (GetPlayerFlag()) {
            entry.releaseTime = static_cast<int64_t>(GetTicksMs());
            ++i;
            continue;
        }
        // i stays, as the next entry has moved into its place.
        DeleteEntry(i);
    }
}

void PurgeEffectSlots() {
    TMutexLocker lock(&VoiceMutex());
    const auto now = static_cast<int64_t>(GetTicksMs());
    std::vector<SlotEntry>& table = Slots();
    for (size_t i = 0; i < table.size();) {
        const SlotEntry& entry = table[i];
        // A slot released at 10000 ms goes in the first call after 12000.
        if (entry.count == 0 && entry.slot != 0 && entry.releaseTime + kGraceMs < now)
            DeleteEntry(i);
        else
            ++i;
    }
}

void ClearEffectSlots() {
    TMutexLocker lock(&VoiceMutex());
    while (!Slots().empty())
        DeleteEntry(Slots().size() - 1);
}

int EffectSlotCount() {
    TMutexLocker lock(&VoiceMutex());
    return static_cast<int>(Slots().size());
}

} // namespace soundengine
