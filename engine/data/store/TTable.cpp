/*
 * Keeps the objects in an array sorted by id, with an index from id to array position and a name
 * index that is built on first use. Creation takes an id, appends the object, then queues its
 * name; a lookup by name sorts the queue in first. Removal leaves a null slot, so loops over the
 * array must skip nulls or call Compact beforehand. Positions held in the id index have to follow
 * each shift in the array. Order among siblings is separate from all this: it lives in the
 * objects' sort indexes, and the Move methods leave the array alone.
 */
#include "data/store/TTable.h"

#include <algorithm>

#include "data/store/TProjectFileWriter.h"
#include "data/store/TTesObjRef.h"
#include "data/store/TTessarline.h"
#include "data/store/TTessarlineObject.h"
#include "data/store/TTypeGroup.h"
#include "data/store/XmlNames.h"
#include "platform/Log.h"

namespace {

// The order of the name index. The binary searches below compare GetName() directly, so they work
// only while that comparison agrees with this one.
bool NameLess(const TTessarlineObject* a, const TTessarlineObject* b) {
    return CompareObjectsByName(a, b);
}

} // namespace

// The group goes into a unique_ptr: the table deletes it, so the caller must not.
TTable::TTable(TTessarline* root, int32_t classId, int32_t tableIndex, const wxString& className,
               int32_t rootSerial, TTypeGroup* group, int32_t activeLinkField, bool creationFlag)
    : m_tableIndex(tableIndex), m_classId(classId), m_className(className), m_group(group),
      m_activeLinkField(activeLinkField), m_creationFlag(creationFlag), m_rootSerial(rootSerial),
      m_root(root) {}

TTable::~TTable() {
    // Runs while the members still exist: the pool and the type group are destroyed after this
    // body, so the objects go before them.
    Clear();
}

void TTable::Clear() {
    m_nextId = 0;
    m_baseline = -1;
    std::vector<TTessarlineObject*> objects;
    // The array is emptied before the first Remove call, so a call that comes back into the table
    // finds no object and cannot disturb the loop below.
    objects.swap(m_objects);
    m_holes = 0;
    m_index.Clear();
    m_nameIndex.clear();
    m_pendingNames.clear();
    m_nameIndexBuilt = false;
    m_touched.clear();
    for (TTessarlineObject* object : objects)
        if (object) object->Remove(false, false);
}

TTableContents TTable::TakeContents() {
    // Closing the holes first leaves m_holes at 0 for the emptied table and gives RestoreContents
    // an array without nulls, which it dereferences unchecked.
    Compact();
    TTableContents contents;
    contents.objects.swap(m_objects);
    contents.nextId = m_nextId;
    contents.baseline = m_baseline;
    m_nextId = 0;
    m_baseline = -1;
    m_index.Clear();
    m_nameIndex.clear();
    m_pendingNames.clear();
    m_nameIndexBuilt = false;
    return contents;
}

void TTable::RestoreContents(TTableContents contents) {
    Clear();
    m_objects = std::move(contents.objects);
    for (size_t i = 0; i < m_objects.size(); ++i)
        m_index.Set(m_objects[i]->GetObjectId(), static_cast<int32_t>(i), m_objects[i]);
    // Set after Clear, which resets both counters. The name index stays unbuilt until the next
    // lookup by name.
    m_nextId = contents.nextId;
    m_baseline = contents.baseline;
}

bool TTable::ReplaceObject(TTessarlineObject* current, TTessarlineObject* replacement) {
    int32_t position = m_index.Find(current->GetObjectId());
    // The id alone is not enough: another object with the same id may stand in the table, so the
    // pointer must match as well.
    if (position < 0 || m_objects[static_cast<size_t>(position)] != current) return false;
    m_objects[static_cast<size_t>(position)] = replacement;
    m_index.Set(replacement->GetObjectId(), position, replacement);
    // The name index holds objects, not ids: it is built again when asked.
    m_nameIndex.clear();
    m_pendingNames.clear();
    m_nameIndexBuilt = false;
    return true;
}

void TTable::ClearIfStorageClass1() {
    if (IsStorageClass1()) Clear();
}

bool TTable::IsStorageClass1() const {
    return m_group->GetStorageClass() == kStorageSavegame;
}

bool TTable::GetTypeGroup(int32_t& classId, TTypeGroup*& group) const {
    classId = m_classId;
    group = m_group.get();
    return true;
}

bool TTable::GetObjectAt(int32_t position, TTessarlineObject*& out) {
    // Positions count live objects, as GetObjectCount does. With a hole left in the array, a
    // position in range could give null or the wrong object.
    Compact();
    if (position < 0 || position >= GetObjectCount()) return false;
    out = m_objects[static_cast<size_t>(position)];
    return true;
}

int64_t TTable::GetMemorySize() {
    int64_t sum = 0;
    for (TTessarlineObject* object : m_objects)
        if (object) sum += object->GetMemorySize();
    return sum;
}

int32_t TTable::TakeNextId() {
    // Handing out id 8,388,607 (0x7FFFFF) leaves 0x800000 in the counter. The next call sees the
    // top bit and starts again from 0.
    if (m_nextId & kIdTopBit) {
        if (GetLogLevel() >= 2) Log(2, L"table %d index resetted", m_tableIndex);
        m_nextId = 0;
    }
    // After a restart the counter walks over ids still in use: skip them
    // rather than give two objects one id.
    int32_t id = m_index.Find(m_nextId) < 0 ? m_nextId : m_index.FindFreeId(m_nextId);
    if (id < 0) {
        if (GetLogLevel() >= 0) Log(0, L"table %d has no free object id", m_tableIndex);
        return -1;
    }
    // Continues behind the id really used: if the counter stood at 5 and the first free id was 9,
    // the next call starts at 10.
    m_nextId = (id + 1) & kIdMask;
    return id;
}

// Inline: loads append one object after another.
[[gnu::always_inline]] inline void TTable::Append(TTessarlineObject* object) {
    // The last slot is never a hole, because RemoveObject trims nulls from the end, so back() can
    // be dereferenced. Only an object whose id is below the last one takes the slow path.
    if (!m_objects.empty() && m_objects.back()->GetObjectId() > object->GetObjectId()) {
        InsertInOrder(object);
        return;
    }
    m_objects.push_back(object);
    m_index.Set(object->GetObjectId(), static_cast<int32_t>(m_objects.size() - 1), object);
}

void TTable::InsertInOrder(TTessarlineObject* object) {
    // The binary search dereferences the entries it meets, so no nulls may remain.
    Compact();
    auto at = std::upper_bound(m_objects.begin(), m_objects.end(), object, CompareObjectsById);
    // Worked out before the insert, which invalidates the iterator. Putting id 4 into 2, 5, 9
    // gives position 1; ids 5 and 9 move to 2 and 3 and have their index positions corrected
    // below.
    size_t position = static_cast<size_t>(at - m_objects.begin());
    m_objects.insert(at, object);
    m_index.Set(object->GetObjectId(), static_cast<int32_t>(position), object);
    for (size_t i = position + 1; i < m_objects.size(); ++i)
        m_index.SetPosition(m_objects[i]->GetObjectId(), static_cast<int32_t>(i));
}

// Slides the live objects forward in one pass, keeping their order. From A, null, B, null, C, A
// stays at 0, B goes from 2 to 1, C from 4 to 2, and the array shrinks to 3.
void TTable::Compact() {
    if (m_holes == 0) return;
    size_t to = 0;
    for (size_t from = 0; from < m_objects.size(); ++from) {
        TTessarlineObject* object = m_objects[from];
        if (!object) continue;
        if (to != from) m_index.SetPosition(object->GetObjectId(), static_cast<int32_t>(to));
        m_objects[to++] = object;
    }
    m_objects.resize(to);
    m_holes = 0;
}

void TTable::AddPendingName(TTessarlineObject* object) {
    // Before the index is built there is nothing to queue, since the first build walks the whole
    // array.
    if (m_nameIndexBuilt) m_pendingNames.push_back(object);
}

TTessarlineObject* TTable::CreateObject(TTessarlineObject* parent, int32_t parentField, bool applyDefaults,
                                        bool complete) {
    int32_t id = TakeNextId();
    if (id < 0) return nullptr;
    // A sort index defaults to the id. Under a link list the object goes last instead: if the
    // highest sibling has 4, this one gets 5.
    int32_t sortIndex = id;
    if (parent && parent->GetFieldType(parentField) == kTypeLinkList)
        sortIndex = parent->GetMaxLinkedSortIndex(parentField) + 1;
    TTessarlineObject* object =
        TTessarlineObject::Create(id, sortIndex, m_tableIndex, m_group.get(), &m_pool);
    Append(object);
    // Queued before it has its final name, which does no harm: the queue is sorted when a lookup
    // merges it, by the names the objects have then.
    AddPendingName(object);
    // Defaults may depend on where the object goes (an action under a
    // character takes another name than one under a scene object), so the
    // handlers already see the parent; the parent's owning link follows them.
    object->SetParentField(parentField);
    if (parent) object->SetParentRef(parent->GetRef());
    if (applyDefaults) {
        m_group->CallDefaultsHandler(object);
        if (complete) m_group->CallCompletedHandler(object);
    }
    object->SetParent(parent, parentField, complete);
    return object;
}

TTessarlineObject* TTable::CreateObjectWithId(int32_t objectId, int32_t sortIndex, int32_t stamp) {
    if (!TObjectIdIndex::IsValidId(objectId) || FindObject(objectId)) {
        if (GetLogLevel() >= 0) Log(0, L"table %d cannot hold an object with id %d", m_tableIndex, objectId);
        return nullptr;
    }
    TTessarlineObject* object =
        TTessarlineObject::Create(objectId, sortIndex, m_tableIndex, m_group.get(), &m_pool, stamp);
    Append(object);
    AddPendingName(object);
    return object;
}

TTessarlineObject* TTable::InsertObjectWithId(const TObjectId& id, int32_t sortIndex) {
    if (!TObjectIdIndex::IsValidId(id.objectId) || FindObject(id.objectId)) return nullptr;
    // Keeps the counter ahead of the given id, so inserting id 40 while the counter is at 10 moves
    // it to 41. A counter already higher is left alone.
    RaiseNextId(id.objectId);
    TTessarlineObject* object =
        TTessarlineObject::Create(id.objectId, sortIndex, m_tableIndex, m_group.get(), &m_pool);
    Append(object);
    AddPendingName(object);
    return object;
}

TTessarlineObject* TTable::DuplicateObject(TTessarlineObject* source, const TObjectId& parentId,
                                           int32_t parentField) {
    if (!source || source->IsEmpty()) return nullptr;
    int32_t id = TakeNextId();
    if (id < 0) return nullptr;
    TTessarlineObject* copy =
        TTessarlineObject::Create(id, source->GetSortIndex(), m_tableIndex, m_group.get(), &m_pool);
    // Values are copied first, so that the parent and sort index set below are not overwritten by
    // those of the source.
    copy->CopyValues(source, true, nullptr);
    if (parentId.IsEmpty()) {
        copy->SetParentField(source->GetParentField());
        copy->SetParentRef(source->GetParentRef());
    } else {
        copy->SetParentField(parentField);
        // Marks the place as undecided. LinkDuplicates looks for -1 and puts such a copy last when
        // the parent's field is a link list.
        copy->SetSortIndex(-1);
        copy->SetParentRef(parentId);
    }
    Append(copy);
    AddPendingName(copy);
    return copy;
}

// Runs the defaults handler but not the completed one. Without an active link field it logs a
// warning and still returns the new object, unlinked.
TTessarlineObject* TTable::CreateActiveObject(const TObjectId& dataObject) {
    TTessarlineObject* object = CreateObject(nullptr, -1, true, false);
    if (!object) return nullptr;
    if (m_activeLinkField == -1) {
        if (GetLogLevel() >= 1)
            Log(1, L"TTable::CreateActiveObject: table %s (id: %d) does not store active objects",
                GetXmlNameString(m_classId).wc_str(), m_classId);
    } else if (!dataObject.IsEmpty()) {
        object->SetLinkFieldEx(m_activeLinkField, dataObject, false);
    }
    return object;
}

TTessarlineObject* TTable::GetActiveObject(const TObjectId& dataObject) const {
    if (m_activeLinkField == -1) {
        if (GetLogLevel() >= 1)
            Log(1, L"TTable::GetActiveObject: table %s (id: %d) does not store active objects",
                GetXmlNameString(m_classId).wc_str(), m_classId);
        return nullptr;
    }
    // A walk over the whole table; if several objects link to the same data object, the one with
    // the lowest id is returned.
    for (TTessarlineObject* object : m_objects) {
        if (!object) continue;
        TTessarlineObject* data = object->GetLink(m_activeLinkField);
        if (data && data->GetRef() == dataObject) return object;
    }
    return nullptr;
}

bool TTable::GetObjectRef(const TObjectId& id, TTesObjRef& out, bool quiet) const {
    if (TTessarlineObject* object = FindObject(id)) {
        out.Assign(object);
        return true;
    }
    if (!quiet && GetLogLevel() >= 1)
        Log(1, L"Can't find object %ld in table %s", static_cast<long>(id.objectId),
            GetXmlNameString(m_classId).wc_str());
    return false;
}

// The first call sorts all objects, which covers the queued ones too. Later calls insert just the
// queue, each object at its place by binary search.
void TTable::MergePendingNames() {
    if (!m_nameIndexBuilt) {
        m_nameIndex.clear();
        for (TTessarlineObject* object : m_objects)
            if (object) m_nameIndex.push_back(object);
        std::stable_sort(m_nameIndex.begin(), m_nameIndex.end(), NameLess);
        m_pendingNames.clear();
        m_nameIndexBuilt = true;
        return;
    }
    std::stable_sort(m_pendingNames.begin(), m_pendingNames.end(), NameLess);
    for (TTessarlineObject* object : m_pendingNames)
        m_nameIndex.insert(std::lower_bound(m_nameIndex.begin(), m_nameIndex.end(), object, NameLess),
                           object);
    m_pendingNames.clear();
}

bool TTable::FindObjectByName(const wxString& name, TTesObjRef& out) {
    MergePendingNames();
    TUtf8String wanted(name);
    auto at = std::lower_bound(
        m_nameIndex.begin(), m_nameIndex.end(), wanted,
        [](const TTessarlineObject* o, const TUtf8String& n) { return o->GetName().Compare(n) < 0; });
    // The search stops at the first name not below the wanted one. Looking for Bob among Ann, Carl
    // and Eve stops at Carl, hence the second test.
    if (at == m_nameIndex.end() || (*at)->GetName().Compare(wanted) != 0) return false;
    out.Assign(*at);
    return true;
}

bool TTable::FindNameIndexEntry(const TUtf8String& name, int32_t objectId, int64_t& position) const {
    auto at = std::lower_bound(
        m_nameIndex.begin(), m_nameIndex.end(), name,
        [](const TTessarlineObject* o, const TUtf8String& n) { return o->GetName().Compare(n) < 0; });
    // Names may repeat, so the run of equal names is walked until the id matches. Objects still in
    // the queue are not found here.
    for (; at != m_nameIndex.end() && (*at)->GetName().Compare(name) == 0; ++at)
        if ((*at)->GetObjectId() == objectId) {
            position = at - m_nameIndex.begin();
            return true;
        }
    return false;
}

void TTable::UpdateNameIndex(TTessarlineObject* object, int32_t hint) {
    // An unbuilt index or a queued object needs no work: the name is read when the index is built
    // or merged.
    if (!m_nameIndexBuilt ||
        std::find(m_pendingNames.begin(), m_pendingNames.end(), object) != m_pendingNames.end())
        return;
    // The hint is the object's expected position in the name index; it is used only if the object
    // really is there.
    if (hint >= 0 && static_cast<size_t>(hint) < m_nameIndex.size() && m_nameIndex[hint] == object) {
        m_nameIndex.erase(m_nameIndex.begin() + hint);
    } else {
        // Searched by id from front to back, because after a name change the object may no longer
        // stand where a binary search for its name would look.
        auto it = std::find_if(m_nameIndex.begin(), m_nameIndex.end(), [object](const TTessarlineObject* o) {
            return o->GetObjectId() == object->GetObjectId();
        });
        if (it != m_nameIndex.end()) m_nameIndex.erase(it);
    }
    m_nameIndex.insert(std::lower_bound(m_nameIndex.begin(), m_nameIndex.end(), object, NameLess), object);
}

bool TTable::GetObjects(TObjectVector& out, bool sorted) const {
    out.clear();
    out.reserve(m_objects.size() - m_holes);
    for (TTessarlineObject* object : m_objects)
        if (object) out.emplace_back(object);
    if (!sorted) return true;
    const auto bySortIndex = [](const TTesObjRef& a, const TTesObjRef& b) {
        return CompareObjectsBySortIndex(a.Get(), b.Get());
    };
    // Objects mostly lie in their sort order already: one pass tells.
    if (!std::is_sorted(out.begin(), out.end(), bySortIndex)) std::stable_sort(out.begin(), out.end(), bySortIndex);
    return true;
}

// Takes the object out of both indexes and the array. With release false the table's reference is
// not given up here and passes to the caller.
bool TTable::RemoveObject(TTessarlineObject* object, bool release) {
    int32_t id = object->GetObjectId();
    int32_t position = m_index.Find(id);
    if (position < 0 || m_objects[static_cast<size_t>(position)] != object) return false;
    int64_t namePosition;
    if (FindNameIndexEntry(object->GetName(), id, namePosition))
        m_nameIndex.erase(m_nameIndex.begin() + namePosition);
    else if (auto it = std::find(m_pendingNames.begin(), m_pendingNames.end(), object);
             it != m_pendingNames.end())
        m_pendingNames.erase(it);
    m_index.Erase(id);
    // A null instead of an erase keeps the positions of all other objects valid.
    m_objects[static_cast<size_t>(position)] = nullptr;
    ++m_holes;
    // Append and its order check rely on the last slot holding an object.
    while (!m_objects.empty() && !m_objects.back()) {
        m_objects.pop_back();
        --m_holes;
    }
    // Waits until more than half the slots are holes: with 10 slots, 5 holes stay and a sixth
    // closes them all. The cost of a pass is thus spread over many removals.
    if (m_holes * 2 > m_objects.size()) Compact();
    object->DropOwnBackReferences();
    // Out of the table before the reference goes: a dying object must not be
    // found through it.
    if (release) object->Release();
    return true;
}

// Fills the list of objects under the same parent field and gives the object's place in it. The
// Move methods take neighbours in this list as neighbours in order. Fails for an object without a
// parent.
bool TTable::SiblingsOf(TTessarlineObject* object, TObjectVector& siblings, size_t& position) const {
    TTessarlineObject* parent = object->GetParent();
    if (!parent) return false;
    parent->GetLinks(object->GetParentField(), 1, siblings);
    // Place holders have no sort index to exchange.
    siblings.erase(
        std::remove_if(siblings.begin(), siblings.end(), [](const TTesObjRef& r) { return !r.Get(); }),
        siblings.end());
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [object](const TTesObjRef& r) { return r.Get() == object; });
    if (it == siblings.end()) return false;
    position = static_cast<size_t>(it - siblings.begin());
    return true;
}

namespace {

bool ExchangeSortIndexes(TTessarlineObject* a, TTessarlineObject* b) {
    if (a->GetSortIndex() == b->GetSortIndex() && GetLogLevel() >= 0)
        Log(0, L"Object order is identical. Moving will not have any effect.");
    int32_t sortIndex = a->GetSortIndex();
    a->SetSortIndex(b->GetSortIndex());
    b->SetSortIndex(sortIndex);
    return true;
}

} // namespace

bool TTable::MoveUp(TTessarlineObject* object) {
    TObjectVector s;
    size_t at;
    if (!SiblingsOf(object, s, at) || at == 0) return false;
    return ExchangeSortIndexes(s[at - 1].Get(), object);
}

bool TTable::MoveDown(TTessarlineObject* object) {
    TObjectVector s;
    size_t at;
    if (!SiblingsOf(object, s, at) || at + 1 >= s.size()) return false;
    return ExchangeSortIndexes(s[at + 1].Get(), object);
}

bool TTable::MoveToFront(TTessarlineObject* object) {
    TObjectVector s;
    size_t at;
    if (!SiblingsOf(object, s, at) || at == 0) return false;
    int32_t first = s[0]->GetSortIndex();
    // Each sibling ahead takes the index of the one behind it, so the set of indexes stays the
    // same. Moving the third of 1, 4, 7, 9 gives the first two 4 and 7 and the object 1. Going
    // upwards reads each index before it is overwritten.
    for (size_t i = 0; i < at; ++i)
        s[i]->SetSortIndex(s[i + 1]->GetSortIndex());
    object->SetSortIndex(first);
    return true;
}

bool TTable::MoveToBack(TTessarlineObject* object) {
    TObjectVector s;
    size_t at;
    if (!SiblingsOf(object, s, at) || at + 1 >= s.size()) return false;
    int32_t last = s.back()->GetSortIndex();
    // Runs from the end down for the same reason as the upward loop in MoveToFront. Moving the
    // second of 1, 4, 7, 9 gives the last two 4 and 7 and the object 9.
    for (size_t i = s.size() - 1; i > at; --i)
        s[i]->SetSortIndex(s[i - 1]->GetSortIndex());
    object->SetSortIndex(last);
    return true;
}

bool TTable::WriteTo(TProjectFileWriter& writer) {
    // A group left out of this file counts as success, with nothing written.
    if (!m_group->IsIncludedInFile(writer)) return true;
    m_group->CollectFields(writer.GetFlag(), false, false);
    writer.OpenTag(m_classId);
    // The shifts extend the sign of the 24-bit counter: 5 stays 5, while 0x800000 is written as
    // -8388608. SetNextId masks to 24 bits, which turns that back into 0x800000.
    writer.WriteAttribute(builtinxml::kNewId, (m_nextId << 8) >> 8);
    writer.WriteAttribute(builtinxml::kVersionedId, m_baseline);
    writer.WriteAttribute(builtinxml::kTableId, m_tableIndex);
    writer.EndLine(true);
    for (TTessarlineObject* object : m_objects)
        if (object && !object->IsMarked()) object->WriteTo(writer);
    writer.CloseOpenTag(m_classId);
    return true;
}

void TTable::AllocOutOfLineFields() {
    // Only groups stored both ways allocate here; FreeOutOfLineFields makes no such distinction.
    if (m_group->GetStorageClass() != kStorageBoth) return;
    for (TTessarlineObject* object : m_objects)
        if (object) object->AllocOutOfLineFields();
}

void TTable::FreeOutOfLineFields() {
    for (TTessarlineObject* object : m_objects)
        if (object) object->FreeOutOfLineFields();
}

void TTable::LinkDuplicates(bool notify) {
    // Works on the objects behind the count noted by RecordObjectCount; -1 means none was noted.
    if (m_recordedCount >= 0 && m_recordedCount < GetObjectCount()) {
        // The recorded count is one of live objects, so it serves as an array position only once
        // the holes are closed.
        Compact();
        TObjectVector added;
        for (size_t i = static_cast<size_t>(m_recordedCount); i < m_objects.size(); ++i)
            added.emplace_back(m_objects[i]);
        for (const TTesObjRef& ref : added) {
            TTessarlineObject* object = ref.Get();
            TObjectId copy = m_root->FindDuplicate(object->GetParentRef());
            if (!copy.IsEmpty()) {
                // The parent was duplicated as well, so the object is pointed at the parent's
                // copy. Otherwise it is linked into the existing parent, if there is one.
                object->SetParentRef(copy);
            } else if (TTessarlineObject* parent = m_root->FindObject(object->GetParentRef())) {
                int32_t field = object->GetParentField();
                if (parent->GetFieldType(field) == kTypeLinkList && object->GetSortIndex() == -1)
                    object->SetSortIndex(parent->GetMaxLinkedSortIndex(field) + 1);
                parent->LinkObject(field, object->GetRef(), notify);
            }
            // Runs for each added object, whether or not a parent was found.
            object->RemapLinks();
        }
    }
    // Ends the recording, so a second call does nothing until a count is recorded again.
    m_recordedCount = -1;
}
