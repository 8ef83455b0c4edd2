// The per-table steps of a team-file merge: listing new, missing and changed
// objects, counting objects changed on both sides, copying a member table's
// new objects into this root and the resumable merge of changed objects.
#include <unordered_map>

#include "data/store/TTable.h"
#include "data/store/TTeamMerge.h"
#include "data/store/TTesObjRef.h"
#include "data/store/TTessarline.h"
#include "data/store/TTessarlineObject.h"

namespace {

bool IsOld(const TTessarlineObject* object, int32_t baseline) {
    return object->GetObjectId() <= baseline;
}

bool IsChanged(const TTessarlineObject* object, const TTessarline* root) {
    return object->GetStamp() >= root->GetRevision();
}

// Positions of the children in a member parent's list, in sort order; built
// once per parent and field, since many new objects share a parent.
class TMemberPositions {
public:
    // -1 when the child is not in the list.
    int32_t Find(TTessarlineObject* parent, int32_t field, const TObjectId& child) {
        int64_t key = TeamIdKey(parent->GetRef()) * 1024 + field;
        auto built = m_lists.find(key);
        if (built == m_lists.end()) built = m_lists.emplace(key, Build(parent, field)).first;
        auto at = built->second.find(TeamIdKey(child));
        return at == built->second.end() ? -1 : at->second;
    }

private:
    std::unordered_map<int64_t, int32_t> Build(TTessarlineObject* parent, int32_t field) const {
        TObjectVector siblings;
        parent->GetLinks(field, 1, siblings);
        std::unordered_map<int64_t, int32_t> positions;
        for (size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i].Get())
                positions.emplace(TeamIdKey(siblings[i]->GetRef()), static_cast<int32_t>(i));
        return positions;
    }

    std::unordered_map<int64_t, std::unordered_map<int64_t, int32_t>> m_lists;
};

} // namespace

void TTable::CollectNewObjects(TObjectVector& out) const {
    for (size_t i = FirstNewPosition(); i < m_objects.size(); ++i) {
        TTessarlineObject* object = m_objects[i];
        if (!object) continue;
        const TObjectId& parent = object->GetParentRef();
        TTable* parentTable = parent.tableIndex == -1 ? nullptr : m_root->GetTable(parent.tableIndex);
        if (parent.tableIndex == -1 || (parentTable && parent.objectId <= parentTable->GetBaseline()))
            out.emplace_back(object);
    }
}

void TTable::CollectMissingObjects(const TTable& other, TObjectVector& out) const {
    // The other table's old objects are its ids up to our baseline. Where
    // they are about as many as those ids, the two id indexes are compared
    // id by id: two arrays read front to back and no object. The objects lie
    // in id order, so the missing ones come out in the other table's order
    // either way. Ids spread thin over a long range are cheaper walked.
    const size_t ids = m_baseline < 0 ? 0 : static_cast<size_t>(m_baseline) + 1;
    if (ids > kScanDensity * (other.m_objects.size() - other.m_holes)) {
        for (TTessarlineObject* object : other.m_objects)
            if (object && IsOld(object, m_baseline) && !FindObject(object->GetObjectId()))
                out.emplace_back(object);
        return;
    }
    for (int32_t id = 0; id <= m_baseline; ++id) {
        TTessarlineObject* object = other.FindObject(id);
        if (object && !FindObject(id)) out.emplace_back(object);
    }
}

void TTable::CollectChangedObjects(TObjectVector& out) const {
    for (TTessarlineObject* object : m_objects)
        if (object && IsOld(object, m_baseline) && IsChanged(object, m_root)) out.emplace_back(object);
}

int32_t TTable::CountBothChanged(const TTable& other) const {
    int32_t count = 0;
    for (TTessarlineObject* object : m_objects) {
        if (!object || !IsOld(object, other.m_baseline) || !IsChanged(object, other.m_root)) continue;
        TTessarlineObject* namesake = other.FindObject(object->GetObjectId());
        if (namesake && IsChanged(namesake, other.m_root)) ++count;
    }
    return count;
}

size_t TTable::FirstNewPosition() const {
    // A hole counts as the first object after it (or as new when none
    // follows), so that the old objects stay one run at the front.
    size_t low = 0, high = m_objects.size();
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        size_t probe = middle;
        while (probe < high && !m_objects[probe])
            ++probe;
        if (probe < high && IsOld(m_objects[probe], m_baseline))
            low = probe + 1;
        else
            high = middle;
    }
    return low;
}

void TTable::ImportNewObjects(const TTable& member, std::vector<TDuplicatePair>& imported) {
    const TTessarline& memberRoot = *member.m_root;
    TMemberPositions positions;
    for (TTessarlineObject* source : member.m_objects) {
        if (!source || IsOld(source, member.m_baseline)) continue;
        TObjectId parent = source->GetParentRef();
        int32_t field = source->GetParentField();
        // A new parent is imported too: the copy keeps the member's parent id
        // until the links are remapped.
        TTable* parentTable = m_root->GetTable(parent.tableIndex);
        if (parentTable && parent.objectId > parentTable->GetBaseline()) {
            parent = TObjectId();
            field = -1;
        }
        TTessarlineObject* copy = m_root->DuplicateRawObject(source, parent, field);
        if (!copy) continue;
        imported.push_back(TDuplicatePair{source->GetRef(), copy->GetRef()});
        if (parent.IsEmpty()) continue;
        TTessarlineObject* memberParent = memberRoot.FindObject(parent);
        if (!memberParent) continue;
        if (memberParent->GetFieldType(field) != kTypeLinkList) {
            copy->SetSortIndex(copy->GetObjectId());
            continue;
        }
        copy->SetSortIndex(positions.Find(memberParent, field, source->GetRef()));
        copy->SetScratchMark(true);
    }
}

void TTable::MergeStep(const TTable& member, TTeamMergeState& state) {
    int32_t memberRevision = member.m_root->GetRevision();
    size_t start = state.position < 0 ? 0 : static_cast<size_t>(state.position) + 1;
    for (size_t i = start; i < member.m_objects.size(); ++i) {
        TTessarlineObject* theirs = member.m_objects[i];
        if (!theirs || !IsOld(theirs, member.m_baseline) || theirs->GetStamp() < memberRevision) continue;
        TTessarlineObject* ours = FindObject(theirs->GetObjectId());
        if (!ours) continue; // deleted here
        m_touched.push_back(ours->GetRef());
        if (ours->GetStamp() < memberRevision) {
            ours->CopyFieldsFrom(theirs, true, nullptr);
            continue;
        }
        ours->CompareFields(5, theirs, state);
        if (state.conflicts.empty()) continue;
        state.position = static_cast<int32_t>(i);
        state.thisObject = ours;
        state.memberObject = theirs;
        state.memberNewer = theirs->GetStamp() >= ours->GetStamp();
        return;
    }
    state.position = -1;
}
