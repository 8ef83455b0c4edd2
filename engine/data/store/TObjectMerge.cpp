// What a data object does in a team-file merge: listing how it differs from
// its counterpart in the member root, and taking its place among its siblings
// in the member's order once the merge is done.
#include <algorithm>
#include <unordered_map>

#include "data/store/TTeamMerge.h"
#include "data/store/TTesObjRef.h"
#include "data/store/TTessarline.h"
#include "data/store/TTessarlineObject.h"

namespace {

constexpr int32_t kTextsTable = 14;
constexpr int32_t kTextLanguagesTable = 19;

bool IsOwningLinkField(int32_t type, const void* slot) {
    if (type == kTypeLink) return static_cast<const TLink*>(slot)->IsOwning();
    const TLinkList& list = *static_cast<const TLinkList*>(slot);
    return !list.empty() && list.front().IsOwning();
}

// Owned children are merged as objects of their own, never as a field.
bool SkipsComparison(int32_t type, const void* ours, const void* theirs) {
    if (type == kTypeLink) return IsOwningLinkField(type, ours) || IsOwningLinkField(type, theirs);
    if (type != kTypeLinkList) return false;
    const TLinkList& list = *static_cast<const TLinkList*>(ours);
    return list.empty() ? IsOwningLinkField(type, theirs) : list.front().IsOwning();
}

// While merging, the member's links to objects it made name their imported
// copies here: compared as such, as the copy of the values would store them.
void Translate(const TTessarline& root, TLink& link) {
    TObjectId copy = root.FindDuplicate(link.target);
    if (!copy.IsEmpty()) link.target = copy;
}

int CompareAsMerged(const TTessarline& root, int32_t type, const void* ours, const void* theirs) {
    if (!root.IsMerging() || (type != kTypeLink && type != kTypeLinkList))
        return CompareValues(type, ours, theirs);
    if (type == kTypeLink) {
        TLink link = *static_cast<const TLink*>(theirs);
        Translate(root, link);
        return CompareValues(type, ours, &link);
    }
    TLinkList list = *static_cast<const TLinkList*>(theirs);
    for (TLink& link : list)
        Translate(root, link);
    return CompareValues(type, ours, &list);
}

void SortSiblings(std::vector<TTessarlineObject*>& objects) {
    std::stable_sort(objects.begin(), objects.end(), CompareObjectsBySortIndex);
}

std::vector<TTessarlineObject*> LinkedObjects(TTessarlineObject* parent, int32_t field) {
    TObjectVector refs;
    parent->GetLinks(field, 1, refs);
    std::vector<TTessarlineObject*> objects;
    objects.reserve(refs.size());
    for (const TTesObjRef& ref : refs)
        if (ref.Get()) objects.push_back(ref.Get());
    return objects;
}

// The member's order of the counterpart's siblings, by member id.
std::unordered_map<int64_t, TTessarlineObject*>
MemberPredecessors(TTessarline& member, const TObjectId& counterpartId, int32_t field) {
    std::unordered_map<int64_t, TTessarlineObject*> before;
    TTessarlineObject* counterpart = member.FindObject(counterpartId);
    TTessarlineObject* parent = counterpart ? counterpart->GetParent() : nullptr;
    if (!parent || parent->GetFieldType(field) != kTypeLinkList) return before;
    std::vector<TTessarlineObject*> siblings = LinkedObjects(parent, field);
    for (size_t i = 0; i < siblings.size(); ++i)
        before.emplace(TeamIdKey(siblings[i]->GetRef()), i == 0 ? nullptr : siblings[i - 1]);
    return before;
}

// Gives y sort index k; every other sibling at k or above moves up by one.
// siblings is in sort order and stays so.
void InsertAt(std::vector<TTessarlineObject*>& siblings, TTessarlineObject* y, int32_t k) {
    siblings.erase(std::find(siblings.begin(), siblings.end(), y));
    auto at = std::lower_bound(siblings.begin(), siblings.end(), k,
                               [](const TTessarlineObject* o, int32_t v) { return o->GetSortIndex() < v; });
    for (auto it = at; it != siblings.end(); ++it)
        (*it)->SetSortIndex((*it)->GetSortIndex() + 1);
    y->SetSortIndex(k);
    siblings.insert(at, y);
}

} // namespace

bool TTessarlineObject::CompareFields(int32_t kind, TTessarlineObject* other, TTeamMergeState& state) {
    if (kind != 5 || !other || IsEmpty() || other->IsEmpty()) return true;
    if (m_name.Compare(other->m_name) != 0)
        state.conflicts.push_back(TTeamConflict{-1, m_name.ToWx(), other->m_name.ToWx()});
    for (const TFieldDef* def : m_typeGroup->GetFieldListAddr()) {
        const TFieldDef* theirDef = other->m_typeGroup->HasField(def->fieldId);
        void* ours = GetFieldAddress(def);
        void* theirs = theirDef && theirDef->type == def->type ? other->GetFieldAddress(theirDef) : nullptr;
        if (!ours || !theirs || SkipsComparison(def->type, ours, theirs)) continue;
        if (CompareAsMerged(*GetRoot(), def->type, ours, theirs) == 0) continue;
        state.conflicts.push_back(TTeamConflict{def->fieldId, ValueToText(def->type, ours, GetRoot()),
                                                ValueToText(def->type, theirs, other->GetRoot())});
    }
    return true;
}

void TTessarlineObject::PlaceInMergedOrder(TTessarline& member, const TTeamIdMap& copyToMember,
                                           const TTeamIdMap& memberToCopy, TTeamIdSet& touched) {
    TTessarlineObject* parent = GetParent();
    int32_t field = m_parentField;
    if (!parent || parent->IsEmpty() || parent->GetFieldType(field) != kTypeLinkList) return;
    if (m_id.tableIndex == kTextsTable || m_id.tableIndex == kTextLanguagesTable) {
        m_sortIndex = m_id.objectId;
        return;
    }
    std::unordered_map<int64_t, TTessarlineObject*> memberBefore =
        MemberPredecessors(member, copyToMember.Translate(m_id), field);
    std::vector<TTessarlineObject*> siblings = LinkedObjects(parent, field);
    std::unordered_map<int64_t, TTessarlineObject*> byId;
    std::vector<TTessarlineObject*> merged;
    int32_t count = static_cast<int32_t>(siblings.size());
    for (int32_t i = 0; i < count; ++i) {
        TTessarlineObject* sibling = siblings[i];
        sibling->m_sortIndex = i;
        byId.emplace(TeamIdKey(sibling->m_id), sibling);
        if (sibling->HasScratchMark() || touched.Remove(sibling->m_id)) merged.push_back(sibling);
    }
    // The merged ones go behind all others, keeping their order, and then
    // one by one to their member place.
    for (size_t i = 0; i < merged.size(); ++i)
        merged[i]->m_sortIndex = count + static_cast<int32_t>(i);
    SortSiblings(siblings);
    for (TTessarlineObject* y : merged) {
        auto entry = memberBefore.find(TeamIdKey(copyToMember.Translate(y->m_id)));
        TTessarlineObject* q = entry == memberBefore.end() ? nullptr : entry->second;
        int32_t k = 0;
        if (q) {
            auto local = byId.find(TeamIdKey(memberToCopy.Translate(q->m_id)));
            k = (local == byId.end() ? q : local->second)->m_sortIndex + 1;
        }
        InsertAt(siblings, y, k);
    }
    for (TTessarlineObject* sibling : siblings)
        sibling->SetScratchMark(false);
}
