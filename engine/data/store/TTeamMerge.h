// The records of a team-file merge: what a merge step reports when it stops
// at a conflict, and the id maps and the set of met objects with which the
// end of the merge puts merged objects in their member order. The steps
// themselves are members of the data root, its tables and its objects.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "data/store/TObjectId.h"
#include "platform/wxString.h"

class TTessarlineObject;

// One difference between two objects; field id -1 stands for the name.
struct TTeamConflict {
    int32_t fieldId = -1;
    wxString thisValue;
    wxString memberValue;
};

// Kept by the caller between the calls of one merge. Made with cursor and
// position -1; passed back unchanged apart from the resolution of a conflict.
struct TTeamMergeState {
    int32_t cursor = -1;   // table index to continue from; -1 at the start and at the end
    int32_t position = -1; // position in the member table of the object that stopped the step
    TTessarlineObject* thisObject = nullptr;
    TTessarlineObject* memberObject = nullptr;
    std::vector<TTeamConflict> conflicts;
    bool memberNewer = false;
};

// An object id record as one hash key (table index in the high word).
inline int64_t TeamIdKey(const TObjectId& id) {
    return (static_cast<int64_t>(id.tableIndex) << 32) | static_cast<uint32_t>(id.objectId);
}

// Between the ids of imported copies and the member root's ids.
class TTeamIdMap {
public:
    void Add(const TObjectId& from, const TObjectId& to) { m_map[TeamIdKey(from)] = to; }
    // The id the map gives, or id itself when it has none.
    TObjectId Translate(const TObjectId& id) const {
        auto it = m_map.find(TeamIdKey(id));
        return it == m_map.end() ? id : it->second;
    }

private:
    std::unordered_map<int64_t, TObjectId> m_map;
};

// The objects the merge met, in the order they were added.
class TTeamIdSet {
public:
    void Add(const TObjectId& id) {
        if (m_members.insert(TeamIdKey(id)).second) m_order.push_back(id);
    }
    bool Contains(const TObjectId& id) const { return m_members.count(TeamIdKey(id)) != 0; }
    // True when the id was in the set.
    bool Remove(const TObjectId& id) { return m_members.erase(TeamIdKey(id)) != 0; }
    bool Empty() const { return m_members.empty(); }
    // The first id still in the set, left in it; false when it is empty.
    bool First(TObjectId& id) {
        for (; m_next < m_order.size(); ++m_next)
            if (Contains(m_order[m_next])) {
                id = m_order[m_next];
                return true;
            }
        return false;
    }

private:
    std::unordered_set<int64_t> m_members;
    std::vector<TObjectId> m_order;
    size_t m_next = 0;
};
