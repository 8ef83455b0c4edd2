/*
 * Starts copies of a source in the shared running list and later ends just those. The addresses in
 * voices may belong to voices already freed, so one is looked up in the running list, under its
 * lock, before it is used.
 */
#include "fieldcontrols/PreviewVoices.h"

#include "sound/RunningContainers.h"
#include "sound/bus/AudioSourceBus.h"
#include "sound/bus/BusVoice.h"

#include <algorithm>
#include <memory>

namespace {

bool IsRunning(const soundengine::BusVoice* voice) {
    const auto& running = RunningContainers().voices;
    return std::any_of(running.begin(), running.end(), [voice](const auto& other) { return other.get() == voice; });
}

} // namespace

void PreviewVoices::Prune() {
    voices.erase(std::remove_if(voices.begin(), voices.end(),
                                [](const soundengine::BusVoice* voice) { return !IsRunning(voice); }),
                 voices.end());
}

soundengine::BusVoice* PreviewVoices::Play(const soundengine::AudioSourceBus& source, int64_t startFrame) {
    std::unique_ptr<soundengine::AudioBus> copy = source.Clone();
    const int rate = copy->sampleRate;
    auto voice = std::make_unique<soundengine::BusVoice>(std::move(copy));
    // Seek takes milliseconds: frame 66150 at a rate of 44100 becomes 1500.
    if (startFrame > 0 && rate > 0) voice->Seek(int(startFrame * 1000 / rate));
    if (!voice->Start()) return nullptr;
    TMutexLocker lock(&RunningContainers().lock);
    // Pruned before the new voice is listed: its memory may be that of an ended voice, whose old
    // entry would then count as running and stand here twice.
    Prune();
    soundengine::BusVoice* started = voice.get();
    voices.push_back(started);
    AddRunningContainer(std::move(voice));
    return started;
}

void PreviewVoices::StopAll() {
    TMutexLocker lock(&RunningContainers().lock);
    auto& running = RunningContainers().voices;
    for (soundengine::BusVoice* voice : voices) {
        const auto found =
            std::find_if(running.begin(), running.end(), [voice](const auto& other) { return other.get() == voice; });
        if (found == running.end()) continue;
        (*found)->Stop();
        // The list owns the voice, so this frees it.
        running.erase(found);
    }
    voices.clear();
}

size_t PreviewVoices::Playing() const {
    TMutexLocker lock(&RunningContainers().lock);
    return size_t(std::count_if(voices.begin(), voices.end(), IsRunning));
}
