#include "datalayer/TDataLink.h"

#include "datalayer/LinkRegistry.h"
#include "datalayer/TTesObjFilter.h"

TDataLink::~TDataLink() { FreeFilter(); }

void TDataLink::FreeFilter() {
    delete filter;
    filter = nullptr;
}

void TDataLink::Relist() {
    TLinkRegistry& registry = TLinkRegistry::Get();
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
    if (inObjectMap) TLinkRegistry::Get().RemoveObject(this);
    table = kNoTables;
    object = newObject;
    field = newField;
    FreeFilter();
    Relist();
}

void TDataLink::SetTable(int32_t newTable, TTesObjFilter* newFilter) {
    if (newTable == table && object.IsEmpty() && field == -1) return;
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
