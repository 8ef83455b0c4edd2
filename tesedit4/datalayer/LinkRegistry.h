// The link registry behind TDataLink and DispatchLinkEvents (not for other
// libraries). Table links are kept per table, each list in the order the
// links were entered, so a notification walks only the lists of its
// subject's table and of all tables. While a delivery run is in progress
// (deferring), removals leave null slots in the arrays being walked and
// entries go to pending lists that join after the run.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/store/TObjectId.h"

class TDataLink;

struct TObjectIdHash {
    size_t operator()(const TObjectId& id) const { return std::hash<int64_t>()(id.ToKey()); }
};

class TLinkRegistry {
public:
    using TLinkArray = std::vector<TDataLink*>;

    static TLinkRegistry& Get();

    void EnterTable(TDataLink* link);
    void RemoveTable(TDataLink* link);
    void EnterObject(TDataLink* link);
    void RemoveObject(TDataLink* link);
    void RemoveEntry(const TObjectId& key);

    // Release of a link: at once, or after the run when one is going on and
    // the link is listed.
    void Release(TDataLink* link);
    static void Free(TDataLink* link);

    // The arrays a delivery walks; null when there is none.
    TLinkArray* TableArray(int32_t table);
    TLinkArray* ObjectArray(const TObjectId& key);
    std::vector<TLinkArray*> AllTableArrays();
    // The end of a run: pending entries join, released links are freed.
    void FinishRun();

    bool deferring = false;
    bool running = false;

    std::unordered_map<TObjectId, TLinkArray, TObjectIdHash> objectMap;
    std::unordered_map<int32_t, TLinkArray> tableLists;

private:
    void Unlist(TDataLink* link);

    TLinkArray m_pendingTables;
    std::vector<std::pair<TObjectId, TLinkArray>> m_pendingObjects;
    std::unordered_map<TObjectId, size_t, TObjectIdHash> m_pendingIndex;
    std::vector<TDataLink*> m_released;
    // Where the run left null slots.
    std::vector<int32_t> m_dirtyTables;
    std::vector<TObjectId> m_dirtyObjects;
    uint64_t m_nextOrder = 1;
};
