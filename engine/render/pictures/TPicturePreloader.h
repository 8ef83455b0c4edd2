#pragma once

// One preloader thread: takes queued pictures, decodes them into its own
// pool and hands them to the queue's decoded list. Its pool is rewound only
// when every picture it decoded has given its space back; a picture that
// does not fit waits (blocked) until then.

#include "platform/TMutex.h"
#include "platform/wxThread.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class TPictureIO;
class TPicturePreloadQueue;
struct TPixelPool;

class TPicturePreloader : public wxThread {
public:
    TPicturePreloader(TPicturePreloadQueue* queue, int64_t poolSize, int32_t index);
    ~TPicturePreloader() override;

    void* Entry() override;
    // Ends the thread's loop (after its current picture) and lets go of the pool's pictures.
    void Stop();
    void ReleasePicture(TPictureIO* picture);
    int32_t IsBlocked() const { return m_blocked.load(); }
    int32_t GetIndex() const { return m_index; }
    TPixelPool* GetPool() const { return m_pool.get(); }

private:
    // One picture taken from the queue.
    void Preload(TPictureIO* picture);
    // False when the picture was cancelled while its pool was full.
    bool WaitForRoom(TPictureIO* picture, int64_t bytes);
    void HandOver(TPictureIO* picture);

    std::atomic<int32_t> m_blocked{0};
    int32_t m_index;
    TPicturePreloadQueue* m_queue;
    std::atomic<bool> m_stop{false};
    std::unique_ptr<TPixelPool> m_pool;
    TMutex m_mutex;
    std::vector<TPictureIO*> m_inPool;
};
