#include "window/TypedEntry.h"

namespace {

TypedEntry* openEntry = nullptr;

} // namespace

TypedEntry::~TypedEntry() {
    if (openEntry == this) openEntry = nullptr;
}

void TypedEntry::Begin() {
    if (open) return;
    if (openEntry != nullptr) openEntry->End();
    open = true;
    openEntry = this;
}

void TypedEntry::End() {
    open = false;
    writes.Forget();
    if (openEntry == this) openEntry = nullptr;
}

void TypedEntry::TakeBack() {
    CommandStep taken = writes;
    End();
    // While the entry's writes are the newest step they go; after anything
    // else was done or undone they are no longer the entry's to take.
    CommandGroup back(&taken);
    back.Cancel();
}

void EndOpenTypedEntry() {
    TypedEntry* entry = openEntry;
    if (entry == nullptr) return;
    entry->End();
    if (entry->onEndedByStep) entry->onEndedByStep();
}
