#pragma once

#include <mutex>
#include <semaphore>

// A recursive mutex: the holder may lock it again and must unlock it as often.
// With no platform handle (creation failed, or used during static start-up
// before construction) every operation does nothing.
class TMutex {
public:
    TMutex();
    ~TMutex();
    TMutex(const TMutex&) = delete;
    TMutex& operator=(const TMutex&) = delete;

    void Lock();
    void Unlock();
    // 0 when taken, 1 when another thread holds it.
    int TryLock();
    // The platform mutex itself, for code that hands it to other calls (a
    // std::unique_lock, a condition variable); null when it could not be
    // made.
    std::recursive_mutex* GetHandle() const { return handle_; }

private:
    std::recursive_mutex* handle_ = nullptr;
};

// Holds a mutex for the scope of a local object.
class TMutexLocker {
public:
    explicit TMutexLocker(TMutex* mutex) : mutex_(mutex) { mutex_->Lock(); }
    ~TMutexLocker() { mutex_->Unlock(); }
    TMutexLocker(const TMutexLocker&) = delete;
    TMutexLocker& operator=(const TMutexLocker&) = delete;

private:
    TMutex* mutex_;
};

// A counting semaphore starting at 0: a Signal given before the Wait is kept.
class TCondVar {
public:
    TCondVar();
    ~TCondVar();
    TCondVar(const TCondVar&) = delete;
    TCondVar& operator=(const TCondVar&) = delete;

    void Signal();
    // Blocks without a time limit until a signal is available, then takes it.
    void Wait();

private:
    std::counting_semaphore<>* handle_ = nullptr;
};
