#include "platform/TMutex.h"

#include <new>

// The C++ library's own: the programs that open no window or sound device
// (the script tool) lock without loading the media library.
TMutex::TMutex() : handle_(new (std::nothrow) std::recursive_mutex()) {}

TMutex::~TMutex() {
    delete handle_;
    handle_ = nullptr;
}

void TMutex::Lock() {
    if (handle_ != nullptr) handle_->lock();
}

void TMutex::Unlock() {
    if (handle_ != nullptr) handle_->unlock();
}

int TMutex::TryLock() {
    if (handle_ == nullptr) return 0;
    return handle_->try_lock() ? 0 : 1;
}

TCondVar::TCondVar() : handle_(new (std::nothrow) std::counting_semaphore<>(0)) {}

TCondVar::~TCondVar() {
    delete handle_;
}

void TCondVar::Signal() {
    if (handle_ != nullptr) handle_->release();
}

void TCondVar::Wait() {
    if (handle_ != nullptr) handle_->acquire();
}
