// The audio containers of the sound system: started by their data objects
// into the running list, stopped by fades, and kept in step with a scene's
// list of containers. Bus trees are built outside the list's lock.

#include "data/schema/GameXmlIds.h"
#include "sound/RunningContainers.h"
#include "sound/TSoundFFMPEG.h"
#include "sound/bus/BusBuilder.h"

namespace {

using soundengine::BusVoice;

// Two empty references do not count as a match, so a voice without a container is not found by any
// lookup.
bool Plays(const BusVoice& voice, const TTesObjRef& container) {
    return !container.IsEmpty() && !voice.container.IsEmpty() && voice.container.GetRef() == container.GetRef();
}

} // namespace

// A voice over the container's tree, fading in through its output strip;
// null when the object yields no tree.
static std::unique_ptr<BusVoice> ContainerVoice(const TSoundFFMPEG& sound, const TTesObjRef& container, int32_t curve,
                                                int32_t ms) {
    std::unique_ptr<soundengine::AudioBus> root = soundengine::CreateDefaultBus(container);
    if (!root) return nullptr;
    auto voice = std::make_unique<BusVoice>(std::move(root));
    // FindMixer gives null when the link is empty or names no loaded strip, and the voice then
    // gets no strip.
    voice->SetOutputMixer(sound.FindMixer(container.GetLink(xn::AudioBusOutputBus)));
    // Plays compares this reference; without it the stop functions and the scene comparison could
    // not find the voice.
    voice->container = container;
    voice->StartFadeIn(ms, curve);
    return voice;
}

void TSoundFFMPEG::StartBus(const TTesObjRef& container, int32_t curve, int32_t ms) {
    if (soundOff || container.IsEmpty()) return;
    {
        TMutexLocker lock(&RunningContainers().lock);
        // A container that already runs is not started again, unless its root is a random bus:
        // those may overlap themselves.
        for (const auto& voice : RunningContainers().voices)
            if (Plays(*voice, container) && voice->Root()->kind != soundengine::kRandomBus) return;
    }
    std::unique_ptr<BusVoice> voice = ContainerVoice(*this, container, curve, ms);
    if (!voice) return;
    TMutexLocker lock(&RunningContainers().lock);
    AddRunningContainer(std::move(voice));
}

void TSoundFFMPEG::StopBus(const TTesObjRef& container, int32_t curve, int32_t ms) {
    TMutexLocker lock(&RunningContainers().lock);
    // New voices join at the end, so the first match is the one started earliest. It stays in the
    // list while it fades; StopAllBusInstances treats every match this way.
    for (const auto& voice : RunningContainers().voices)
        if (Plays(*voice, container)) {
            voice->StartFadeOut(ms, curve);
            return;
        }
}

void TSoundFFMPEG::StopAllBusInstances(const TTesObjRef& container, int32_t curve, int32_t ms) {
    TMutexLocker lock(&RunningContainers().lock);
    for (const auto& voice : RunningContainers().voices)
        if (Plays(*voice, container)) voice->StartFadeOut(ms, curve);
}

void TSoundFFMPEG::SetSceneContainers(const std::vector<TTesObjRef>& containers) {
    if (soundOff) return;
    constexpr int32_t kSceneFadeMs = 400;
    // A working copy from which each running voice strikes one entry; what is left has to be
    // started. With A and B listed while A and C run, A is struck, C fades out and B remains.
    // Duplicates count singly: A listed twice but running once leaves one A to start.
    std::vector<TTesObjRef> missing = containers;
    {
        TMutexLocker lock(&RunningContainers().lock);
        for (const auto& voice : RunningContainers().voices) {
            const auto listed = std::find_if(missing.begin(), missing.end(),
                                             [&voice](const TTesObjRef& c) { return Plays(*voice, c); });
            if (listed != missing.end())
                missing.erase(listed);
            else if (!voice->fadingOut)
                voice->StartFadeOut(kSceneFadeMs, BusVoice::kLinear);
        }
    }
    std::vector<std::unique_ptr<BusVoice>> started;
    for (const TTesObjRef& container : missing) {
        std::unique_ptr<BusVoice> voice = ContainerVoice(*this, container, BusVoice::kLinear, kSceneFadeMs);
        if (!voice) continue;
        // UpdateContainers does this for voices already in the list. Here it happens before
        // joining, so the audio thread does not step a tree whose values were never refreshed.
        voice->Root()->RefreshValues();
        started.push_back(std::move(voice));
    }
    // One lock spans the whole loop: the audio thread needs it to step the list, so the scene's
    // new voices join together.
    TMutexLocker lock(&RunningContainers().lock);
    for (auto& voice : started)
        AddRunningContainer(std::move(voice));
}
