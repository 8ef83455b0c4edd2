/*
 * Keeps the registered link in one atomic pointer, so registering and fetching need no lock.
 */
#include "platform/DebugLink.h"

#include <atomic>

namespace {

std::atomic<TDebugLink*> registeredLink{nullptr};

} // namespace

void SetDebugLink(TDebugLink* link) {
    registeredLink.store(link);
}

TDebugLink* GetDebugLink() {
    return registeredLink.load();
}
