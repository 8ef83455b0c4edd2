#pragma once

struct TThreadHandle;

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
    TThreadHandle* handle_ = nullptr;
};

// A thread of a plain function: body(data) runs on a thread named name (its
// first 15 bytes), on which the signals that stop the program or tell of a
// child or a resized terminal are blocked, so that they reach the main
// thread. Null when it could not start, errno telling why.
TThreadHandle* StartThread(int (*body)(void*), const char* name, void* data);
// Blocks until the thread has ended and frees its handle; call it once for
// each started thread. Null returns at once.
void WaitThread(TThreadHandle* thread);

// Processors currently online.
int GetProcessorCount();
// Processors the calling thread may run on (a narrower affinity mask than the
// machine's counts); GetProcessorCount when the mask cannot be read.
int GetUsableProcessorCount();
