#include "platform/wxThread.h"

#include <SDL.h>
#include <sched.h>
#include <unistd.h>

bool wxThread::Run() {
    handle_ = SDL_CreateThread(&wxThread::EntryTrampoline, "wxThread", this);
    return handle_ != nullptr;
}

void wxThread::Wait() {
    if (handle_ == nullptr) return;
    SDL_WaitThread(handle_, nullptr);
}

int wxThread::EntryTrampoline(void* self) {
    // Nothing may touch the object after Entry: its owner may delete it as soon
    // as the thread has ended.
    static_cast<wxThread*>(self)->Entry();
    return 0;
}

int GetProcessorCount() {
    return static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
}

int GetUsableProcessorCount() {
    cpu_set_t mask;
    if (sched_getaffinity(0, sizeof(mask), &mask) != 0) return GetProcessorCount();
    return CPU_COUNT(&mask);
}
