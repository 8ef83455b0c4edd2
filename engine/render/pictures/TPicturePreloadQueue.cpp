/*
 * Passes pictures to background decoding and back, with the preload state telling where each one
 * stands. Queue and QueueMany fill m_queued; TakeNext hands a picture out for decoding,
 * PushDecoded accepts it back, and CreateDecodedTextures moves the results to m_awaiting and loads
 * them within a time budget. m_queueMutex guards m_queued, while m_decodedMutex guards m_decoded
 * and m_orphans. m_awaiting has no lock, so CreateTexture, CreateDecodedTextures and Cancel must
 * run on one thread.
 */
#include "render/pictures/TPicturePreloadQueue.h"

#include "platform/Clock.h"
#include "platform/wxString.h"
#include "render/pictures/PictureProfiler.h"
#include "render/pictures/TPictureIO.h"
#include "render/pictures/TPicturePreloader.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace {

// An entry at or above this value does not displace the front one, but is still taken when it is
// at the front and nothing better waits.
constexpr int32_t kNeverPreferred = 9999999;
constexpr uint64_t kHandOverBudgetMs = 12;

bool Contains(const std::vector<TPictureIO*>& list, const TPictureIO* picture) {
    return std::find(list.begin(), list.end(), picture) != list.end();
}

void Erase(std::vector<TPictureIO*>& list, const TPictureIO* picture) {
    list.erase(std::remove(list.begin(), list.end(), picture), list.end());
}

bool InPreloader(int32_t state) {
    return state == kPreloadQueued || state == kPreloadDecoding || state == kPreloadDecoded;
}

} // namespace

TPicturePreloadQueue::TPicturePreloadQueue() = default;

TPicturePreloadQueue::~TPicturePreloadQueue() {
    // Every thread is told to stop before the wake-up signals go out, so a woken thread finds the
    // request already set.
    for (TPicturePreloader* thread : m_threads)
        thread->Stop();
    WakeThreads();
    for (TPicturePreloader* thread : m_threads) {
        thread->Wait();
        delete thread;
    }
    m_threads.clear();
    // With all threads finished nothing can still be decoding an orphan. The preloaders are
    // deleted, so the pointer to one is cleared first.
    for (TPictureIO* orphan : m_orphans) {
        orphan->SetPreloader(nullptr);
        orphan->SetPreloadState(kPreloadFinished);
        delete orphan;
    }
}

void TPicturePreloadQueue::StartThreads(int32_t count, int64_t poolSize) {
    for (int32_t index = count - 1; index >= 0; --index) {
        TPicturePreloader* thread = new TPicturePreloader(this, poolSize, index);
        m_threads.push_back(thread);
        thread->Create();
        thread->Run();
    }
}

void TPicturePreloadQueue::Queue(TPictureIO* picture) {
    if (picture->ReuseCachedSprite()) return;
    TMutexLocker lock(&m_queueMutex);
    picture->SetCancelRequested(false);
    picture->SetPreloadState(kPreloadQueued);
    // A picture already queued keeps its place and adds no signal.
    if (Contains(m_queued, picture)) return;
    m_queued.push_back(picture);
    m_work.Signal();
}

void TPicturePreloadQueue::QueueMany(const std::vector<TPictureIO*>& pictures) {
    // One lock covers the batch, so TakeNext chooses among all of it and not just the first few.
    TMutexLocker lock(&m_queueMutex);
    for (TPictureIO* picture : pictures) {
        if (picture->ReuseCachedSprite()) continue;
        picture->SetPriority(999);
        picture->SetCancelRequested(false);
        picture->SetPreloadState(kPreloadQueued);
        if (Contains(m_queued, picture)) continue;
        m_queued.push_back(picture);
        m_work.Signal();
    }
}

void TPicturePreloadQueue::MoveToFront(TPictureIO* picture) {
    TMutexLocker lock(&m_queueMutex);
    auto found = std::find(m_queued.begin(), m_queued.end(), picture);
    if (found == m_queued.end()) return;
    // Ranks ahead of -1. TakeNext replaces the front only by a strictly lower value, so the
    // picture moved last wins among equals.
    picture->SetPriority(-2);
    m_queued.erase(found);
    m_queued.insert(m_queued.begin(), picture);
}

void TPicturePreloadQueue::SetQueuedPriority(TPictureIO* picture, int32_t priority) {
    TMutexLocker lock(&m_queueMutex);
    picture->SetPriority(priority);
}

bool TPicturePreloadQueue::IsQueued(TPictureIO* picture) {
    TMutexLocker lock(&m_queueMutex);
    return Contains(m_queued, picture);
}

bool TPicturePreloadQueue::RemoveQueued(TPictureIO* picture) {
    TMutexLocker lock(&m_queueMutex);
    auto found = std::find(m_queued.begin(), m_queued.end(), picture);
    if (found == m_queued.end()) return false;
    m_queued.erase(found);
    return true;
}

void TPicturePreloadQueue::WaitForWork() {
    m_work.Wait();
}

void TPicturePreloadQueue::WakeThreads() {
    for (size_t i = 0; i < m_threads.size(); ++i)
        m_work.Signal();
}

TPictureIO* TPicturePreloadQueue::TakeNext() {
    if (m_suspended.load()) return nullptr;
    TMutexLocker lock(&m_queueMutex);
    // A wake-up does not promise a picture: Cancel and RemoveQueued take entries out without
    // taking back their signal.
    if (m_queued.empty()) return nullptr;
    auto chosen = m_queued.begin();
    // A front entry of -1 is taken without a search. Otherwise the lowest value wins, and the
    // earliest among equals: 5, 3, 3 gives the second entry.
    if ((*chosen)->GetPriority() != -1) {
        for (auto it = m_queued.begin() + 1; it != m_queued.end(); ++it)
            if ((*it)->GetPriority() < (*chosen)->GetPriority() && (*it)->GetPriority() < kNeverPreferred)
                chosen = it;
    }
    TPictureIO* picture = *chosen;
    m_queued.erase(chosen);
    // Set under the lock, so Cancel finds the picture either queued or decoding, not in between.
    picture->SetPreloadState(kPreloadDecoding);
    return picture;
}

void TPicturePreloadQueue::PushDecoded(TPictureIO* picture) {
    TMutexLocker lock(&m_decodedMutex);
    picture->SetPreloadState(kPreloadDecoded);
    m_decoded.push_back(picture);
}

std::vector<TPictureIO*> TPicturePreloadQueue::TakeAllDecoded() {
    std::vector<TPictureIO*> result, orphans;
    {
        TMutexLocker lock(&m_decodedMutex);
        result.swap(m_decoded);
        for (TPictureIO* picture : result)
            picture->SetPreloadState(kPreloadTaken);
        // Orphans are gathered first because erasing from result would upset a loop over it.
        for (TPictureIO* picture : result)
            if (Contains(m_orphans, picture)) orphans.push_back(picture);
        for (TPictureIO* orphan : orphans) {
            Erase(m_orphans, orphan);
            Erase(result, orphan);
        }
    }
    // The queue owns the orphans, so they end here, after the lock is dropped so that PushDecoded
    // need not wait.
    for (TPictureIO* orphan : orphans) {
        ReleaseResult(orphan);
        delete orphan;
    }
    return result;
}

void TPicturePreloadQueue::ReleaseResult(TPictureIO* picture) {
    if (TPicturePreloader* preloader = picture->GetPreloader()) preloader->ReleasePicture(picture);
    picture->SetPreloadState(kPreloadFinished);
}

// The stages are tried in the order a picture passes through them, so one that moves on between
// two checks is caught by the next.
void TPicturePreloadQueue::Cancel(TPictureIO* picture) {
    if (Contains(m_awaiting, picture)) {
        Erase(m_awaiting, picture);
        picture->SetPreloadState(kPreloadFinished);
        ReleaseResult(picture);
    }
    if (!InPreloader(picture->GetPreloadStateRaw())) return;
    {
        TMutexLocker lock(&m_queueMutex);
        if (picture->GetPreloadStateRaw() == kPreloadQueued) {
            Erase(m_queued, picture);
            picture->SetPreloadState(kPreloadFinished);
            return;
        }
    }
    // Blocks the caller, looking every 5 ms, until the decoding has ended; a result pushed
    // meanwhile is removed below.
    while (picture->GetPreloadStateRaw() == kPreloadDecoding) {
        picture->SetCancelRequested(true);
        SleepMs(5);
    }
    bool decoded = false;
    {
        TMutexLocker lock(&m_decodedMutex);
        if (picture->GetPreloadStateRaw() == kPreloadDecoded) {
            Erase(m_decoded, picture);
            decoded = true;
        }
    }
    if (decoded) ReleaseResult(picture);
}

// Unlike Cancel this does not wait. Pictures being decoded become orphans, owned by the queue and
// deleted by TakeAllDecoded or the destructor, and they vanish from the caller's vector: of two
// queued and one decoding, two come back.
void TPicturePreloadQueue::CancelMany(std::vector<TPictureIO*>& pictures) {
    if (std::none_of(pictures.begin(), pictures.end(),
                     [](TPictureIO* picture) { return InPreloader(picture->GetPreloadStateRaw()); }))
        return;
    {
        TMutexLocker lock(&m_queueMutex);
        for (TPictureIO* picture : pictures)
            if (picture->GetPreloadStateRaw() == kPreloadQueued) {
                Erase(m_queued, picture);
                picture->SetPreloadState(kPreloadFinished);
            }
    }
    // Under decodedMutex a picture cannot pass from decoding to decoded.
    TMutexLocker lock(&m_decodedMutex);
    std::vector<TPictureIO*> kept;
    for (TPictureIO* picture : pictures) {
        if (picture->GetPreloadStateRaw() == kPreloadDecoding)
            m_orphans.push_back(picture);
        else
            kept.push_back(picture);
    }
    pictures.swap(kept);
}

// The texture of the first waiting picture, in a zone that tells how far
// into its step the texture was started.
void TPicturePreloadQueue::CreateTexture(uint64_t elapsedMs) {
    // The list must not be empty here.
    TPictureIO* picture = m_awaiting.front();
    m_awaiting.erase(m_awaiting.begin());
    char elapsed[32];
    std::snprintf(elapsed, sizeof(elapsed), "%" PRIu64 " ", elapsedMs);
    // Declared before the zone, so the text outlives it.
    const std::string name = "create from preloader " + std::string(elapsed) + picture->GetPath().ToUtf8();
    TPictureZone zone(kZonePictureLoad, name.c_str(), -1);
    picture->Load(false);
}

void TPicturePreloadQueue::CreateFirstTexture() {
    CreateTexture(0);
}

void TPicturePreloadQueue::CreateDecodedTextures(uint64_t loopStart, const TClock& now) {
    std::vector<TPictureIO*> decoded = TakeAllDecoded();
    m_awaiting.insert(m_awaiting.end(), decoded.begin(), decoded.end());
    // The budget is checked before each texture and counts from loopStart: at 12 ms one more is
    // started, at 13 none. The rest stay in m_awaiting, ahead of later results.
    for (uint64_t elapsed; !m_awaiting.empty() && (elapsed = now() - loopStart) <= kHandOverBudgetMs;)
        CreateTexture(elapsed);
}

size_t TPicturePreloadQueue::QueuedCount() {
    TMutexLocker lock(&m_queueMutex);
    return m_queued.size();
}

size_t TPicturePreloadQueue::OrphanCount() {
    TMutexLocker lock(&m_decodedMutex);
    return m_orphans.size();
}
