// The sound system's clockwork: the audio thread that keeps every voice fed,
// the main thread's per-frame Update (finished sounds, fades, volume strips)
// and the service of the audio containers after a frame is drawn.

#include "platform/Clock.h"
#include "sound/RunningContainers.h"
#include "sound/TFFMPEGSoundItem.h"
#include "sound/TSoundFFMPEG.h"
#include "sound/bus/EffectSlots.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace {

// Between steps while something plays, and the longest rest while nothing
// does: waking 500 times a second for no sound cost an idle editor more
// than all of its drawing.
constexpr int32_t kStepMs = 2;
constexpr int32_t kIdleRestMs = 250;

} // namespace

int TSoundFFMPEG::AudioThreadMain(void* data) {
    auto* record = static_cast<AudioThreadRecord*>(data);
    SDL_SetThreadPriority(SDL_THREAD_PRIORITY_HIGH);
    while (record->running) {
        bool idle = false;
        {
            TMutexLocker lock(record->soundLock);
            record->system->StepItemVoices();
            TMutexLocker containers(&RunningContainers().lock);
            auto& running = RunningContainers().voices;
            for (size_t i = 0; i < running.size();) {
                if (running[i]->HasGenerator() || running[i]->Update()) {
                    ++i;
                    continue;
                }
                FinishRunningContainer(i);
            }
            idle = record->system->items.empty() && running.empty();
        }
        if (idle)
            RestAudioThread(kIdleRestMs);
        else
            SDL_Delay(kStepMs);
    }
    TMutexLocker containers(&RunningContainers().lock);
    RunningContainers().voices.clear();
    return 0;
}

// A voice whose source ran dry while its sound goes on is started again.
void TSoundFFMPEG::StepItemVoices() {
    for (auto& item : items)
        if (item->voice && !item->voice->Update() && !item->voice->IsPlaying()) item->voice->Start();
}

void TSoundFFMPEG::Update() {
    TMutexLocker lock(&soundLock);
    // Sounds marked in the previous frame go now: lookups skipped them since.
    for (soundengine::BusVoice* voice : finishedVoices) {
        const auto owner = std::find_if(items.begin(), items.end(),
                                        [voice](const auto& item) { return item->voice.get() == voice; });
        if (owner != items.end()) items.erase(owner);
    }
    finishedVoices.clear();
    CollectFinishedSoundItems();
    if (dataRoot != nullptr) UpdateVolumeMixers();
    const int32_t elapsed = static_cast<int32_t>(frameWatch.Time().GetValue());
    frameWatch.Start();
    AdvanceFades(elapsed);
}

// Marked now, erased in the next frame's Update: a lookup in between skips them.
void TSoundFFMPEG::CollectFinishedSoundItems() {
    for (auto& item : items)
        if (item->voice && !item->keepLoaded && item->voice->HasEnded()) {
            item->removed = true;
            finishedVoices.push_back(item->voice.get());
        }
}

// A strip's pitch reaches the sound through the bus's own parameter update,
// which adds the strip's effective pitch: it is not copied into the bus, so
// it shifts the sound once.
void TSoundFFMPEG::AdvanceFades(int32_t elapsedMs) {
    for (size_t i = 0; i < items.size();) {
        TFFMPEGSoundItem& item = *items[i];
        if (!item.voice) {
            ++i;
            continue;
        }
        if (item.outputMixer != nullptr) {
            item.voice->Root()->lpf = item.outputMixer->effectiveLowPass;
            item.voice->Root()->hpf = item.outputMixer->effectiveHighPass;
        }
        if (!item.fading) {
            item.ApplyGain();
            ++i;
            continue;
        }
        item.fadeElapsed += elapsedMs;
        if (item.fadeElapsed < item.fadeDuration) {
            const double progress = double(item.fadeElapsed) / item.fadeDuration;
            item.SetFadeFactor(static_cast<float>(progress * (item.fadeEnd - item.fadeStart) + item.fadeStart));
            ++i;
            continue;
        }
        item.SetFadeFactor(item.fadeEnd);
        if (item.fadeSetsVolume) {
            item.volumePercent *= item.fadeEnd;
            item.fadeFactor = 1.0f;
        }
        item.fading = false;
        if (item.fadeEnd > 0.0001f) {
            ++i;
            continue;
        }
        item.Stop();
        std::erase(finishedVoices, item.voice.get());
        items.erase(items.begin() + static_cast<ptrdiff_t>(i));
    }
}

// 10 ln(v / 100) dB: half the volume is about -6.93 dB, none is silence.
void TSoundFFMPEG::UpdateVolumeMixers() {
    const int32_t percents[4] = {GetMusicVolume(), GetSoundVolume(), GetSpeechVolume(), GetMovieVolume()};
    for (int i = 0; i < 4; ++i)
        if (volumeMixers[i] != nullptr) volumeMixers[i]->volume = 10.0f * std::log(percents[i] / 100.0f);
    for (auto& root : mixerRoots) {
        root->UpdateParameters();
        root->RefreshValues();
    }
    soundengine::PurgeEffectSlots();
}

void TSoundFFMPEG::UpdateContainers() {
    soundengine::PurgeEffectSlots();
    {
        TMutexLocker lock(&RunningContainers().lock);
        for (auto& voice : RunningContainers().voices)
            if (voice->Root() != nullptr) voice->Root()->RefreshValues();
    }
    TMutexLocker lock(&FinishedContainers().lock);
    FinishedContainers().voices.clear();
}

// Generators run script code, which belongs to the main thread.
void TSoundFFMPEG::CollectGeneratorContainers() {
    TMutexLocker lock(&RunningContainers().lock);
    auto& running = RunningContainers().voices;
    for (size_t i = 0; i < running.size();) {
        if (!running[i]->HasGenerator() || running[i]->Update()) {
            ++i;
            continue;
        }
        FinishRunningContainer(i);
    }
}
