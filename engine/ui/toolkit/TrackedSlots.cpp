/*
 * Keeps a process-wide set of raw pointers to text caches so that one call can mark them all
 * stale. The set owns nothing.
 */
#include "ui/toolkit/TrackedSlots.h"

#include "render/backend/TBuffer.h"
#include "text/GLCharBuffer.h"

#include <unordered_set>

namespace {

std::unordered_set<TrackedSlot*>& Registry() {
    static std::unordered_set<TrackedSlot*> registry;
    return registry;
}

} // namespace

void TrackedPointerRegister(TrackedSlot& slot) {
    slot.count = 0;
    Registry().insert(&slot);
    slot.buffer.reset();
}

// Must run before a registered slot is destroyed, or InvalidateTrackedSlots would write through a
// dangling pointer.
void TrackedPointerUnregister(TrackedSlot& slot) {
    Registry().erase(&slot);
    slot.buffer.reset();
}

void InvalidateTrackedSlots() {
    for (TrackedSlot* slot : Registry())
        slot->count = 0;
}

std::unique_ptr<TrackedSlot> NewTrackedBuffer() {
    auto slot = std::make_unique<TrackedSlot>();
    TrackedPointerRegister(*slot);
    return slot;
}

void ReleaseTrackedBuffer(std::unique_ptr<TrackedSlot>& slot) {
    if (!slot) return;
    TrackedPointerUnregister(*slot);
    slot.reset();
}
