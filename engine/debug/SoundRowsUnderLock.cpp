/*
 * Turns the sound system's items, containers and strips into rows, appended to the caller's list
 * in that order; empty pointers and containers without a root are skipped, and existing rows stay.
 */
#include "debug/SoundRowsUnderLock.h"

#include "sound/TFFMPEGSoundItem.h"
#include "sound/TSoundFFMPEG.h"
#include "sound/bus/AudioMixer.h"
#include "sound/bus/BusVoice.h"

void FormatSoundRowsUnderLock(TSoundFFMPEG& sound, std::vector<SoundRow>& rows) {
    sound.VisitUnderLock([&rows](const auto& items, const auto& containers, const auto& strips) {
        for (const auto& item : items)
            if (item) rows.push_back(SoundItemRow(*item));
        for (const auto& voice : containers)
            if (voice && voice->Root() != nullptr) AppendBusRows(*voice->Root(), 0, rows);
        for (const auto& strip : strips)
            if (strip) AppendMixerRows(*strip, 0, rows);
    });
}
