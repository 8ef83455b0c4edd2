#pragma once

// The background road of pictures: the renderer's preload queue with its
// preloader threads, which open, read and decode queued pictures into their
// own pixel pools, and the hand-over of decoded pictures to the main thread,
// which alone makes textures (at most 12 ms of each frame).
//
// A picture's preload state, always changed under the preload-state mutex:
// 0 none → 1 queued → 2 decoding → 3 decoded → 4 handed over → 5 finished.
// 5 is also reached from 1 to 4 when the picture is cancelled, and goes back
// to 0 when a picture with a sprite lets it go or its failure is forgotten.
//
// Locks: queueMutex guards the queue, decodedMutex the decoded list and the
// orphans; either may be held while the state mutex is taken. A preloader
// holds its own mutex while it pushes a decoded picture; the main thread
// never holds decodedMutex while it takes a preloader's.

#include "platform/TMutex.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

class TPictureIO;
class TPicturePreloader;

class TPicturePreloadQueue {
public:
    // Created suspended.
    TPicturePreloadQueue();
    // Stops and waits for the threads, then deletes the orphans.
    ~TPicturePreloadQueue();
    TPicturePreloadQueue(const TPicturePreloadQueue&) = delete;
    TPicturePreloadQueue& operator=(const TPicturePreloadQueue&) = delete;

    // count threads numbered count − 1 down to 0, each with a pool of poolSize bytes.
    void StartThreads(int32_t count, int64_t poolSize);
    bool HasThreads() const { return !m_threads.empty(); }
    size_t ThreadCount() const { return m_threads.size(); }
    void Suspend() { m_suspended.store(true); }
    void Resume() {
        m_suspended.store(false);
        WakeThreads();
    }
    bool IsSuspended() const { return m_suspended.load(); }

    // Main thread.
    void Queue(TPictureIO* picture);
    void QueueMany(const std::vector<TPictureIO*>& pictures);
    void MoveToFront(TPictureIO* picture);
    // Changes a picture's priority under the queue's lock, so the threads
    // never read it half written.
    void SetQueuedPriority(TPictureIO* picture, int32_t priority);
    bool IsQueued(TPictureIO* picture);
    bool RemoveQueued(TPictureIO* picture);
    void Cancel(TPictureIO* picture);
    // Pictures still being decoded leave the list and become the queue's, to
    // be deleted when their decode ends; decoded ones stay for their owner.
    void CancelMany(std::vector<TPictureIO*>& pictures);
    std::vector<TPictureIO*> TakeAllDecoded();
    void ReleaseResult(TPictureIO* picture);

    // Preloader threads.
    TPictureIO* TakeNext();
    // Blocks until a picture was queued, the queue resumed or the threads
    // told to stop since the last wait: an idle thread takes no processor
    // time, as polling the queue every 2 ms did.
    void WaitForWork();
    // Wakes each thread once (after a resume, to stop them).
    void WakeThreads();
    void PushDecoded(TPictureIO* picture);

    // The hand-over list: decoded pictures taken from the queue that wait for
    // their texture (main thread only).
    std::vector<TPictureIO*>& PicturesAwaitingTexture() { return m_awaiting; }
    // The main loop's last step: takes the decoded pictures and makes their
    // textures while no more than 12 ms have passed since loopStart.
    using TClock = std::function<uint64_t()>;
    void CreateDecodedTextures(uint64_t loopStart, const TClock& now);
    // Makes the texture of the first waiting picture and drops it from the list.
    void CreateFirstTexture();

    // Counts for tests and statistics.
    size_t QueuedCount();
    size_t OrphanCount();

private:
    void CreateTexture(uint64_t elapsedMs);

    std::vector<TPictureIO*> m_queued;
    std::vector<TPictureIO*> m_decoded;
    std::vector<TPictureIO*> m_orphans;
    std::vector<TPictureIO*> m_awaiting;
    TMutex m_queueMutex;
    TMutex m_decodedMutex;
    // One signal for each picture queued and for each thread at a resume
    // or a stop.
    TCondVar m_work;
    std::vector<TPicturePreloader*> m_threads;
    std::atomic<bool> m_suspended{true};
};
