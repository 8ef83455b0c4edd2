#include "ui/toolkit/PostedEvents.h"

#include "platform/TMutex.h"
#include "ui/toolkit/Event.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <memory>
#include <vector>

namespace {

struct PostedEntry {
    std::unique_ptr<Event> event;
    EventHandler* target = nullptr; // not owned
};

struct PostedQueue {
    TMutex mutex;
    std::deque<PostedEntry> entries;
    // The entries' count, written under the mutex: a page's thousands of
    // widgets mostly go while nothing is queued, and then take no lock.
    std::atomic<size_t> queued{0};
};

// Made on first use and never destroyed: handlers destroyed during static
// destruction still find it.
PostedQueue& Queue() {
    static PostedQueue* queue = new PostedQueue;
    return *queue;
}

std::atomic<void (*)()>& Waker() {
    static std::atomic<void (*)()> waker{nullptr};
    return waker;
}

} // namespace

void SetPostedEventWaker(void (*waker)()) {
    Waker().store(waker);
}

void PostEvent(EventHandler* target, const Event& event) {
    std::unique_ptr<Event> clone(event.Clone());
    PostedQueue& queue = Queue();
    {
        TMutexLocker lock(&queue.mutex);
        queue.entries.push_back({std::move(clone), target});
        queue.queued.store(queue.entries.size(), std::memory_order_release);
    }
    if (void (*waker)() = Waker().load()) waker();
}

bool DispatchPostedEvents() {
    PostedQueue& queue = Queue();
    for (bool delivered = false;; delivered = true) {
        PostedEntry entry;
        {
            TMutexLocker lock(&queue.mutex);
            if (queue.entries.empty()) return delivered;
            entry = std::move(queue.entries.front());
            queue.entries.pop_front();
            queue.queued.store(queue.entries.size(), std::memory_order_release);
        }
        // The entry is off the queue: a target destroyed in its own delivery
        // cannot free this event a second time.
        if (entry.target != nullptr) entry.target->HandleEvent(entry.event.get());
    }
}

EventHandler::~EventHandler() {
    PostedQueue& queue = Queue();
    if (queue.queued.load(std::memory_order_acquire) == 0) return;
    std::vector<PostedEntry> dropped;
    {
        TMutexLocker lock(&queue.mutex);
        auto& entries = queue.entries;
        auto keep = std::stable_partition(entries.begin(), entries.end(),
                                          [this](const PostedEntry& entry) { return entry.target != this; });
        for (auto it = keep; it != entries.end(); ++it)
            dropped.push_back(std::move(*it));
        entries.erase(keep, entries.end());
        queue.queued.store(entries.size(), std::memory_order_release);
    }
    // Freed outside the lock: an event's destructor may post.
}
