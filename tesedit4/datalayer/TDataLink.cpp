/*
 * Keeps each link's binding in step with its listing in the registry, and recycles the memory of
 * released links. SetObject and SetTable take the link out under its old binding, write the new
 * one and call Relist, which compares the watching flag with the two listing flags and enters or
 * removes the link where they differ. ClearObject and Unregister end without a binding and so do
 * their removals directly.
 */
#include "datalayer/TDataLink.h"

#include "datalayer/LinkRegistry.h"
#include "datalayer/TTesObjFilter.h"
#include "platform/AddressSanitizer.h"

#include <new>

namespace {

// A kept block holds the next one. The rest of it stays marked unusable
// until it is handed out again, so that a use after the release is still
// reported; the link to the next block stays readable, or the leak check
// would not follow the chain and would report the kept blocks.
struct TKeptLink {
    // Null in the last block of the chain.
    TKeptLink* next;
};
// The block released last is reused first. Nothing here gives blocks back to the heap.
TKeptLink* keptLinks = nullptr;

constexpr std::size_t kMarkedFrom = sizeof(TKeptLink);
constexpr std::size_t kMarkedSize = sizeof(TDataLink) - sizeof(TKeptLink);

} // namespace

void* TDataLink::operator new(std::size_t size) {
    TKeptLink* block = keptLinks;
    // The size matters only for a fresh block: the class is final, so a kept block fits the next
    // link.
    if (block == nullptr) return ::operator new (size, std::align_val_t{alignof(TDataLink)});
    // Read before the block is handed out, because the new link's fields will overwrite it.
    keptLinks = block->next;
    TES_UNPOISON(reinterpret_cast<char*>(block) + kMarkedFrom, kMarkedSize);
    return block;
}

void TDataLink::operator delete(void* block) {
    if (block == nullptr) return;
    // The link's destructor has already run, so its first bytes are free to hold the chain.
    keptLinks = new (block) TKeptLink{keptLinks};
    TES_POISON(static_cast<char*>(block) + kMarkedFrom, kMarkedSize);
}

TDataLink::~TDataLink() { FreeFilter(); }

void TDataLink::FreeFilter() {
    delete filter;
    filter = nullptr;
}

void TDataLink::Relist() {
    TLinkRegistry& registry = TLinkRegistry::Get();
    // An object takes precedence over the table: the table lists are considered only for a link
    // without one.
    if (object.IsEmpty()) {
        if (inObjectMap) registry.RemoveObject(this);
        if (table == kNoTables) {
            registry.RemoveTable(this);
        } else if (watching != inTableList) {
            if (watching)
                registry.EnterTable(this);
            else
                registry.RemoveTable(this);
        }
        return;
    }
    if (inTableList) registry.RemoveTable(this);
    if (watching != inObjectMap) {
        if (watching)
            registry.EnterObject(this);
        else
            registry.RemoveObject(this);
    }
}

void TDataLink::SetObject(const TTesObjRef& newObject, int32_t newField) {
    if (table == kNoTables && object == newObject && field == newField) return;
    // Must happen before the binding changes. Relist only compares flags, so a watching link still
    // marked as listed would stay under its old object.
    if (inObjectMap) TLinkRegistry::Get().RemoveObject(this);
    table = kNoTables;
    object = newObject;
    field = newField;
    FreeFilter();
    Relist();
}

void TDataLink::SetTable(int32_t newTable, TTesObjFilter* newFilter) {
    // On this return the new filter is not taken: it remains the caller's, and the link keeps the
    // filter it has.
    if (newTable == table && object.IsEmpty() && field == -1) return;
    // Taken out first for the same reason as in SetObject: going from table 3 to table 5, Relist
    // would otherwise see a listed, watching link and leave it under 3.
    TLinkRegistry::Get().RemoveTable(this);
    table = newTable;
    object.Reset();
    field = -1;
    FreeFilter();
    filter = newFilter;
    Relist();
}

void TDataLink::SetWatching(bool on) {
    watching = on;
    Relist();
}

void TDataLink::SetHandler(EventHandler* handler) {
    newGameHandler = renameHandler = changeHandler = fieldChangeHandler = handler;
    deleteHandler = addHandler = removeHandler = moveHandler = handler;
    watching = true;
    Relist();
}

void TDataLink::ClearObject() {
    TLinkRegistry& registry = TLinkRegistry::Get();
    registry.RemoveTable(this);
    if (inObjectMap) registry.RemoveObject(this);
    table = kNoTables;
    object.Reset();
    field = -1;
    FreeFilter();
}

void TDataLink::Unregister() {
    if (inObjectMap) TLinkRegistry::Get().RemoveObject(this);
    table = kNoTables;
    object.Reset();
    field = -1;
}

void TDataLink::Delete(TDataLink* link) {
    if (link) TLinkRegistry::Get().Release(link);
}

void RemoveLinkList(const TObjectId& key) { TLinkRegistry::Get().RemoveEntry(key); }

// Zero means either no entry or an entry without links; HasLinkList tells the two apart.
size_t CountObjectLinks(const TObjectId& key) {
    const TLinkRegistry::TObjectLinks* links = TLinkRegistry::Get().ObjectLinks(key);
    return links ? links->all.size() : 0;
}

bool HasLinkList(const TObjectId& key) { return TLinkRegistry::Get().ObjectLinks(key) != nullptr; }

size_t CountTableLinks() {
    size_t count = 0;
    for (const auto* array : TLinkRegistry::Get().AllTableArrays()) count += array->size();
    return count;
}
