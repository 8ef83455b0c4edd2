#pragma once

struct SDL_Thread;

// The base of every worker thread. The object must outlive its running thread:
// the owner calls Wait before deleting it (the destructor neither waits nor
// detaches). Stopping early is left to each subclass's Entry.
class wxThread {
public:
    virtual ~wxThread() = default;
    // The thread's body; its result is not used.
    virtual void* Entry() = 0;

    void Create() {}
    // Starts a thread named "wxThread" running Entry; false when it could not
    // start (no handle is left, and Entry does not run).
    bool Run();
    // Blocks until the thread has ended; call it at most once per Run. Returns
    // at once when Run was never called or failed.
    void Wait();

    static int EntryTrampoline(void* self);

private:
    SDL_Thread* handle_ = nullptr;
};

// Processors currently online.
int GetProcessorCount();
// Processors the calling thread may run on (a narrower affinity mask than the
// machine's counts); GetProcessorCount when the mask cannot be read.
int GetUsableProcessorCount();
