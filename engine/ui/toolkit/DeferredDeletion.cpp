#include "ui/toolkit/DeferredDeletion.h"

#include "ui/toolkit/Component.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<Component*>& Pending() {
    static std::vector<Component*> pending;
    return pending;
}

} // namespace

void DeleteLater(Component* c) {
    if (c == nullptr || IsDeleteLaterPending(c)) return;
    Pending().push_back(c);
}

bool IsDeleteLaterPending(const Component* c) {
    const std::vector<Component*>& pending = Pending();
    return std::find(pending.begin(), pending.end(), c) != pending.end();
}

void RunDeferredDeletions(const std::function<void(Component*)>& beforeDelete) {
    std::vector<Component*>& pending = Pending();
    // One at a time off the front: deleting one may delete another that is
    // also scheduled, which then leaves the list by itself.
    while (!pending.empty()) {
        Component* c = pending.front();
        pending.erase(pending.begin());
        if (beforeDelete) beforeDelete(c);
        delete c;
    }
}

void ForgetDeferredDeletion(const Component* c) {
    std::vector<Component*>& pending = Pending();
    if (pending.empty()) return;
    pending.erase(std::remove(pending.begin(), pending.end(), c), pending.end());
}
