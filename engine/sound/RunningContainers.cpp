/*
 * Hands container voices from the running list to the finished list and lets the audio thread
 * sleep until there is work. Neither list function takes the running list's lock, so callers hold
 * it across their own loop and the call. The bell has a separate mutex, held just to change or
 * test its flag.
 */
#include "sound/RunningContainers.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

struct AudioThreadBell {
    std::mutex lock;
    std::condition_variable rung;
    bool pending = false;
};

AudioThreadBell& Bell() {
    static AudioThreadBell bell;
    return bell;
}

} // namespace

ContainerVoices& RunningContainers() {
    static ContainerVoices running;
    return running;
}

ContainerVoices& FinishedContainers() {
    static ContainerVoices finished;
    return finished;
}

void FinishRunningContainer(size_t index) {
    auto& running = RunningContainers().voices;
    TMutexLocker lock(&FinishedContainers().lock);
    FinishedContainers().voices.push_back(std::move(running[index]));
    // Later voices move down one place, so a loop looks at the same index again.
    running.erase(running.begin() + static_cast<ptrdiff_t>(index));
}

void AddRunningContainer(std::unique_ptr<soundengine::BusVoice> voice) {
    RunningContainers().voices.push_back(std::move(voice));
    WakeAudioThread();
}

void WakeAudioThread() {
    AudioThreadBell& bell = Bell();
    {
        std::lock_guard<std::mutex> hold(bell.lock);
        // The flag keeps a ring that comes before the wait: RestAudioThread then returns at once.
        // Several rings before a rest count as one.
        bell.pending = true;
    }
    bell.rung.notify_all();
}

void RestAudioThread(int32_t ms) {
    AudioThreadBell& bell = Bell();
    std::unique_lock<std::mutex> hold(bell.lock);
    bell.rung.wait_for(hold, std::chrono::milliseconds(ms), [&bell] { return bell.pending; });
    bell.pending = false;
}
