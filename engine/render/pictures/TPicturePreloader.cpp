/*
 * Each thread takes a picture, opens it, waits for space in its pool, reads the pixels and hands
 * the picture to the queue. Pictures handed over stay in m_inPool, guarded by m_mutex, until
 * ReleasePicture or Stop removes them. Only when that list is empty may WaitForRoom rewind the
 * pool.
 */
#include "render/pictures/TPicturePreloader.h"

#include "platform/Clock.h"
#include "render/pictures/PictureProfiler.h"
#include "render/pictures/TPictureIO.h"
#include "render/pictures/TPicturePreloadQueue.h"
#include "render/pictures/TPixelPool.h"

#include <algorithm>

namespace {

constexpr int kBlockedSleepMs = 2;

} // namespace

TPicturePreloader::TPicturePreloader(TPicturePreloadQueue* queue, int64_t poolSize, int32_t index)
    : m_index(index), m_queue(queue), m_pool(std::make_unique<TPixelPool>(poolSize)) {}

TPicturePreloader::~TPicturePreloader() = default;

// Sets the flag but wakes nobody: a thread idle in WaitForWork also needs the queue's WakeThreads
// to see it.
void TPicturePreloader::Stop() {
    m_stop.store(true);
    TMutexLocker lock(&m_mutex);
    m_inPool.clear();
}

void TPicturePreloader::ReleasePicture(TPictureIO* picture) {
    TMutexLocker lock(&m_mutex);
    auto found = std::find(m_inPool.begin(), m_inPool.end(), picture);
    if (found != m_inPool.end()) m_inPool.erase(found);
}

void* TPicturePreloader::Entry() {
    while (!m_stop.load()) {
        TPictureIO* picture = m_queue->TakeNext();
        if (picture != nullptr) {
            Preload(picture);
            continue;
        }
        TPictureZone zone(kZonePreloadWait, "Wait", m_index);
        m_queue->WaitForWork();
    }
    return nullptr;
}

void TPicturePreloader::HandOver(TPictureIO* picture) {
    // One lock covers both pushes. If the picture could be released before it is listed, its late
    // entry would stay and keep the pool from being rewound.
    TMutexLocker lock(&m_mutex);
    m_inPool.push_back(picture);
    m_queue->PushDecoded(picture);
}

bool TPicturePreloader::WaitForRoom(TPictureIO* picture, int64_t bytes) {
    if (bytes < 0 || m_pool->Room() >= bytes) return true;
    m_blocked.store(1);
    while (!picture->IsCancelRequested() && !m_stop.load()) {
        {
            TMutexLocker lock(&m_mutex);
            // Rewinding any earlier would let new pixels overwrite a picture still in use.
            if (m_inPool.empty()) {
                m_pool->used = 0;
                m_blocked.store(0);
                return true;
            }
        }
        TPictureZone zone(kZonePreloadBlocked, "Blocked", m_index);
        SleepMs(kBlockedSleepMs);
    }
    m_blocked.store(0);
    return false;
}

void TPicturePreloader::Preload(TPictureIO* picture) {
    const wxString path = picture->GetPath();
    int64_t size;
    {
        const std::string name = "Reading: " + path.ToUtf8();
        TPictureZone zone(kZonePreloadRead, name.c_str(), m_index);
        picture->FreePixels();
        picture->SetPixelData(m_pool.get());
        picture->SetPreloader(this);
        size = picture->OpenForPreload(path);
    }
    // A picture that failed to open still goes through the decoded list, with no pixels read.
    if (size < 0) {
        HandOver(picture);
        return;
    }
    // The size packs one side in the low 32 bits and the other in the high ones.
    const int64_t bytes = PictureByteSize(size & 0xFFFFFFFF, size >> 32, 4);
    if (!WaitForRoom(picture, bytes)) {
        picture->CloseSource();
        picture->SetPreloadState(kPreloadFinished);
        return;
    }
    picture->ReadPixels(m_index);
    if (picture->GetPixelData() != nullptr) m_pool->used += bytes;
    HandOver(picture);
}
