/*
 * Runs plain functions and wxThread objects on POSIX threads and counts processors. StartThread
 * passes a heap handle to RunThread, which prepares the new thread and calls the body; WaitThread
 * joins and frees the handle. wxThread goes through the same pair, with itself as the data.
 */
#include "platform/wxThread.h"

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <new>

struct TThreadHandle {
    pthread_t id{};
    int (*body)(void*) = nullptr;
    void* data = nullptr;
    char name[16] = {};
};

namespace {

void* RunThread(void* handle) {
    auto* thread = static_cast<TThreadHandle*>(handle);
    pthread_setname_np(pthread_self(), thread->name);
    sigset_t blocked;
    sigemptyset(&blocked);
    for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGALRM, SIGTERM, SIGCHLD, SIGWINCH, SIGVTALRM, SIGPROF})
        sigaddset(&blocked, signal);
    pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
    thread->body(thread->data);
    return nullptr;
}

} // namespace

TThreadHandle* StartThread(int (*body)(void*), const char* name, void* data) {
    auto* thread = new (std::nothrow) TThreadHandle;
    if (thread == nullptr) {
        errno = ENOMEM;
        return nullptr;
    }
    thread->body = body;
    thread->data = data;
    // At most 15 bytes are copied into the zeroed array, so the name stays terminated and fits the
    // 16-byte limit of Linux thread names.
    std::strncpy(thread->name, name, sizeof thread->name - 1);
    const int failed = pthread_create(&thread->id, nullptr, &RunThread, thread);
    if (failed == 0) return thread;
    delete thread;
    // pthread_create returns its error instead of setting errno. It is stored after the delete, so
    // freeing cannot overwrite it.
    errno = failed;
    return nullptr;
}

void WaitThread(TThreadHandle* thread) {
    if (thread == nullptr) return;
    pthread_join(thread->id, nullptr);
    // RunThread reads the handle, so it may be freed only after the join.
    delete thread;
}

bool wxThread::Run() {
    handle_ = StartThread(&wxThread::EntryTrampoline, "wxThread", this);
    return handle_ != nullptr;
}

void wxThread::Wait() {
    WaitThread(handle_);
    handle_ = nullptr;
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
