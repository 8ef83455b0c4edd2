#include "platform/TMutex.h"

#include <SDL.h>

// SDL 2 mutexes are recursive already.
TMutex::TMutex() : handle_(SDL_CreateMutex()) {}

TMutex::~TMutex() {
    if (handle_ != nullptr) SDL_DestroyMutex(handle_);
    handle_ = nullptr;
}

void TMutex::Lock() {
    if (handle_ != nullptr) SDL_LockMutex(handle_);
}

void TMutex::Unlock() {
    if (handle_ != nullptr) SDL_UnlockMutex(handle_);
}

int TMutex::TryLock() {
    if (handle_ == nullptr) return 0;
    return SDL_TryLockMutex(handle_) == 0 ? 0 : 1;
}

TCondVar::TCondVar() : handle_(SDL_CreateSemaphore(0)) {}

TCondVar::~TCondVar() {
    if (handle_ != nullptr) SDL_DestroySemaphore(handle_);
}

void TCondVar::Signal() {
    if (handle_ != nullptr) SDL_SemPost(handle_);
}

void TCondVar::Wait() {
    if (handle_ != nullptr) SDL_SemWait(handle_);
}
