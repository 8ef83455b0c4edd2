#include "sound/RunningContainers.h"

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
    running.erase(running.begin() + static_cast<ptrdiff_t>(index));
}
