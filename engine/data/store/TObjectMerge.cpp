// What a data object does in a team-file merge: listing how it differs from
// its counterpart in the member root, and taking its place among its siblings
// in the member's order once the merge is done.
#include <algorithm>
#include <vector>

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

std::vector<TTessarlineObject*> LinkedObjects(TTessarlineObject* parent, int32_t field) {
    TObjectVector refs;
    parent->GetLinks(field, 1, refs);
    std::vector<TTessarlineObject*> objects;
    objects.reserve(refs.size());
    for (const TTesObjRef& ref : refs)
        if (ref.Get()) objects.push_back(ref.Get());
    return objects;
}

// Values by object id, sorted once: one allocation for a whole sibling list,
// where a hash map makes one per entry. For an id met twice the first value
// counts.
template <class T> class TById {
public:
    explicit TById(size_t count) { m_items.reserve(count); }
    void Add(const TObjectId& id, T value) { m_items.push_back({TeamIdKey(id), value}); }
    void Sort() {
        std::stable_sort(m_items.begin(), m_items.end(),
                         [](const TItem& a, const TItem& b) { return a.key < b.key; });
    }
    // After Sort; null when the id has no value.
    T* Find(const TObjectId& id) {
        const int64_t key = TeamIdKey(id);
        auto at = std::lower_bound(m_items.begin(), m_items.end(), key,
                                   [](const TItem& item, int64_t k) { return item.key < k; });
        return at != m_items.end() && at->key == key ? &at->value : nullptr;
    }

private:
    struct TItem {
        int64_t key;
        T value;
    };
    std::vector<TItem> m_items;
};

// The member's order of the counterpart's siblings: each one's predecessor
// (null for the first), by member id.
TById<TTessarlineObject*> MemberPredecessors(TTessarline& member, const TObjectId& counterpartId, int32_t field) {
    TTessarlineObject* counterpart = member.FindObject(counterpartId);
    TTessarlineObject* parent = counterpart ? counterpart->GetParent() : nullptr;
    if (!parent || parent->GetFieldType(field) != kTypeLinkList) return TById<TTessarlineObject*>(0);
    std::vector<TTessarlineObject*> siblings = LinkedObjects(parent, field);
    TById<TTessarlineObject*> before(siblings.size());
    for (size_t i = 0; i < siblings.size(); ++i)
        before.Add(siblings[i]->GetRef(), i == 0 ? nullptr : siblings[i - 1]);
    before.Sort();
    return before;
}

// The siblings in sort order with the places left behind: sort indexes are
// places in this list, so that putting an object at place k (every place from
// k on moving up by one) is linking one entry in, not renumbering the list.
// A place an object leaves stays empty, as its sort index stays unused; an
// entry may also follow a run of empty places (a sort index beyond the end).
class TMergedOrder {
public:
    explicit TMergedOrder(size_t capacity) { m_entries.reserve(capacity + 1); }
    // A place at the end, empty or holding the object; its entry.
    int32_t Append(TTessarlineObject* object) { return LinkAfter(m_last, object, 0); }
    void Vacate(int32_t entry) { At(entry).object = nullptr; }
    // The object right after the entry's place; its entry.
    int32_t InsertAfter(int32_t entry, TTessarlineObject* object) { return LinkAfter(entry, object, 0); }
    // The object at place k (at most 0: the first place); its entry. Only
    // this walks the list.
    int32_t InsertAt(int32_t k, TTessarlineObject* object) {
        int32_t before = kHead;
        int64_t place = 0; // the places before the next entry's run
        for (int32_t next = At(before).next; next >= 0; before = next, next = At(next).next) {
            TEntry& entry = At(next);
            if (k <= place + entry.gap) {
                const int32_t gap = static_cast<int32_t>(std::max<int64_t>(0, k - place));
                entry.gap -= gap;
                return LinkAfter(before, object, gap);
            }
            place += entry.gap + 1;
        }
        return LinkAfter(before, object, static_cast<int32_t>(std::max<int64_t>(0, k - place)));
    }
    // Every object gets its place as sort index.
    void Number() {
        int64_t place = 0;
        for (int32_t e = At(kHead).next; e >= 0; e = At(e).next, ++place) {
            place += At(e).gap;
            if (TTessarlineObject* object = At(e).object) object->SetSortIndex(static_cast<int32_t>(place));
        }
    }

private:
    static constexpr int32_t kHead = 0;
    struct TEntry {
        TTessarlineObject* object;
        int32_t next;
        int32_t gap; // empty places right before this one
    };
    TEntry& At(int32_t entry) { return m_entries[static_cast<size_t>(entry)]; }
    int32_t LinkAfter(int32_t before, TTessarlineObject* object, int32_t gap) {
        const auto entry = static_cast<int32_t>(m_entries.size());
        m_entries.push_back({object, At(before).next, gap});
        At(before).next = entry;
        if (before == m_last) m_last = entry;
        return entry;
    }

    std::vector<TEntry> m_entries{{nullptr, -1, 0}};
    int32_t m_last = kHead;
};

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
    TById<TTessarlineObject*> memberBefore = MemberPredecessors(member, copyToMember.Translate(m_id), field);
    std::vector<TTessarlineObject*> siblings = LinkedObjects(parent, field);
    // Each sibling's entry in the order.
    TById<int32_t> entryOf(siblings.size());
    std::vector<TTessarlineObject*> merged;
    merged.reserve(siblings.size());
    TMergedOrder order(2 * siblings.size());
    for (TTessarlineObject* sibling : siblings) {
        const bool moves = sibling->HasScratchMark() || touched.Remove(sibling->m_id);
        if (moves) merged.push_back(sibling);
        entryOf.Add(sibling->m_id, order.Append(moves ? nullptr : sibling));
    }
    entryOf.Sort();
    // The merged ones go behind all others, keeping their order, and then
    // one by one right after their predecessor in the member's order.
    for (TTessarlineObject* y : merged)
        *entryOf.Find(y->m_id) = order.Append(y);
    for (TTessarlineObject* y : merged) {
        int32_t& entry = *entryOf.Find(y->m_id);
        order.Vacate(entry);
        TTessarlineObject* const* before = memberBefore.Find(copyToMember.Translate(y->m_id));
        TTessarlineObject* q = before ? *before : nullptr;
        const int32_t* local = q ? entryOf.Find(memberToCopy.Translate(q->m_id)) : nullptr;
        if (local)
            entry = order.InsertAfter(*local, y);
        else // no predecessor, or one this list does not hold: by its member sort index
            entry = order.InsertAt(q ? q->m_sortIndex + 1 : 0, y);
    }
    order.Number();
    for (TTessarlineObject* sibling : siblings)
        sibling->SetScratchMark(false);
}
