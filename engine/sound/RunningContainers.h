#pragma once

// The voices of the audio containers that play, and of those that finished
// and wait to be deleted by the main thread, each list with its own lock.
// Lock order: the sound system's lock, then the running list's, then the
// finished list's.

#include "platform/TMutex.h"
#include "sound/bus/BusVoice.h"

#include <cstdint>
#include <memory>
#include <vector>

struct ContainerVoices {
    TMutex lock;
    std::vector<std::unique_ptr<soundengine::BusVoice>> voices;
};

ContainerVoices& RunningContainers();
ContainerVoices& FinishedContainers();

// Under both locks: the voice at that place of the running list moves to the
// finished list.
void FinishRunningContainer(size_t index);
// Under the running list's lock: the voice joins the list and the audio
// thread is woken for its first step.
void AddRunningContainer(std::unique_ptr<soundengine::BusVoice> voice);

// The audio thread rests while no sound item and no container voice is
// there to step. Whatever adds one wakes it, so that the new voice takes its
// first step (its gain, its output strip) at once, not at the rest's end.
void WakeAudioThread();
// Until woken, or at most that long.
void RestAudioThread(int32_t ms);
