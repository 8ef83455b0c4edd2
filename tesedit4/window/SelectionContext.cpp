#include "window/SelectionContext.h"

#include "datalayer/LinkNotifications.h"
#include "ui/toolkit/Event.h"

#include <algorithm>

SelectionContext::~SelectionContext() {
    for (std::vector<Entry>& bucket : buckets)
        for (const Entry& entry : bucket)
            entry.context->Remove(this);
}

size_t SelectionContext::BucketOf(const SelectionContext* context) {
    return reinterpret_cast<uintptr_t>(context) % kBuckets;
}

void SelectionContext::Enter(SelectionContext* other, bool propagate) {
    std::vector<Entry>& bucket = buckets[BucketOf(other)];
    for (Entry& entry : bucket)
        if (entry.context == other) {
            entry.propagate = propagate;
            return;
        }
    bucket.push_back({other, propagate});
    ++count;
}

void SelectionContext::Remove(const SelectionContext* other) {
    std::vector<Entry>& bucket = buckets[BucketOf(other)];
    const auto at = std::find_if(bucket.begin(), bucket.end(), [other](const Entry& e) { return e.context == other; });
    if (at == bucket.end()) return;
    bucket.erase(at);
    --count;
}

bool SelectionContext::IsLinkedTo(const SelectionContext* other, bool* flag) const {
    for (const Entry& entry : buckets[BucketOf(other)])
        if (entry.context == other) {
            if (flag != nullptr) *flag = entry.propagate;
            return true;
        }
    return false;
}

void SelectionContext::SetItem(SelectionContext* a, SelectionContext* b, bool bToA, bool aToB) {
    if (a == nullptr || b == nullptr || a == b) return;
    a->Enter(b, aToB);
    if (aToB) b->Select(a->current);
    b->Enter(a, bToA);
    if (bToA) a->Select(b->current);
}

bool SelectionContext::GetCurrent(TTesObjRef& out) const {
    out = current;
    return !current.IsEmpty();
}

std::vector<SelectionContext*> SelectionContext::Targets() const {
    std::vector<SelectionContext*> targets;
    for (const std::vector<Entry>& bucket : buckets)
        for (const Entry& entry : bucket)
            if (entry.propagate) targets.push_back(entry.context);
    return targets;
}

void SelectionContext::Receive(const TTesObjRef& object, int32_t kind) {
    if (owner == nullptr) return;
    TesLinkEvent event;
    event.kind = kind;
    event.object = object;
    owner->HandleEvent(&event);
}

void SelectionContext::Select(const TTesObjRef& object) {
    current = object;
    for (SelectionContext* target : Targets()) {
        // A handler run for an earlier target may have destroyed this one.
        if (!IsLinkedTo(target)) continue;
        target->current = object;
        target->Receive(object, ON_SELECTED);
    }
}

void SelectionContext::Deselect(const TTesObjRef& object) {
    const TTesObjRef gone = object;
    if (current == gone) current.Reset();
    for (SelectionContext* target : Targets()) {
        if (!IsLinkedTo(target)) continue;
        if (target->current == gone) target->current.Reset();
        target->Receive(gone, kLinkDeselected);
    }
}
