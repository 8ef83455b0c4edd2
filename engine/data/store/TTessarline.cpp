/*
 * Holds one set of game data: tables of objects addressed by table index and object id, a separate
 * game object, and an index of which object links to which. ReserveTables makes the slots that
 * AddTable fills; after that, lookups, creation, moves and deletion find the table by index and
 * pass the work to it. DeleteObject goes through the parent's link, takes owned objects along and
 * refuses while m_clearing is on. The back-reference list is binary searched, so unsorted appends
 * have to be followed by SortBackReferences. Duplicated objects are recorded as pairs until
 * RemapDuplicatedLinks has used them.
 */
#include "data/store/TTessarline.h"

#include <algorithm>
#include <stdexcept>

#include "data/store/TTable.h"
#include "data/store/TTessarlineObject.h"
#include "platform/Log.h"

namespace {

int32_t s_liveRoots = 0;
int32_t s_nextSerial = 1;
// Shared by all roots: while it is on, no root records or removes single back references.
bool s_loading = false;

// Orders by target first, so the links to one object lie side by side and FindReferencesTo can
// read them as one run: target (3,5) comes before (3,9), and both before (4,1), whatever their
// sources. Source and field only break ties.
bool BackRefLess(const TBackRef& a, const TBackRef& b) {
    if (a.target.tableIndex != b.target.tableIndex) return a.target.tableIndex < b.target.tableIndex;
    if (a.target.objectId != b.target.objectId) return a.target.objectId < b.target.objectId;
    if (a.source.tableIndex != b.source.tableIndex) return a.source.tableIndex < b.source.tableIndex;
    if (a.source.objectId != b.source.objectId) return a.source.objectId < b.source.objectId;
    return a.fieldId < b.fieldId;
}

bool SameBackRef(const TBackRef& a, const TBackRef& b) {
    return a.source == b.source && a.target == b.target && a.fieldId == b.fieldId;
}

// Must agree with the target part of BackRefLess, because FindReferencesTo searches that list with
// this comparison.
bool IdLess(const TObjectId& a, const TObjectId& b) {
    return a.tableIndex != b.tableIndex ? a.tableIndex < b.tableIndex : a.objectId < b.objectId;
}

// Ignores the copy, so two copies of one original compare equal; the stable sorts then keep them
// in the order they were made.
bool PairLess(const TDuplicatePair& a, const TDuplicatePair& b) {
    return IdLess(a.original, b.original);
}

bool Warn(bool warn) {
    return warn && GetLogLevel() > 0;
}

} // namespace

bool CompareObjectsBySortIndex(const TTessarlineObject* a, const TTessarlineObject* b) {
    return a && b && a->GetSortIndex() < b->GetSortIndex();
}

TTessarline::TTessarline(TTypeGroup* gameGroup, int32_t dataVersion)
    : m_serial(s_nextSerial++), m_dataVersion(dataVersion), m_gameGroup(gameGroup) {
    ++s_liveRoots;
    if (m_gameGroup) m_gameGroup->BindRoot(this);
    // The empty and the any-object are created with a pointer to this group, so it has to exist
    // first. The game object is not made here; ClearData makes it when there is none.
    m_rootGroup = std::make_unique<TTypeGroup>(this, -1, kTableCount, kStorageBoth, -1, -1, -1, -1);
    m_rootGroup->BindRoot(this);
    m_emptyObject = TTessarlineObject::Create(-1, -1, -1, m_rootGroup.get());
    m_anyObject = TTessarlineObject::CreateEmpty(true, m_rootGroup.get());
}

TTessarline::~TTessarline() {
    m_destroying = true;
    // DeleteObject refuses while this is on, so nothing reached from the clearing below can delete
    // objects singly through their parents.
    m_clearing = true;
    --s_liveRoots;
    ResetGameFields();
    EmptyTables();
    m_backRefs.clear();
    for (size_t i = 0; i < m_tables.size(); ++i) {
        delete m_tables[i];
        m_tables[i] = nullptr;
        if (i < m_tableSlots.size()) m_tableSlots[i] = nullptr;
    }
    m_tables.clear();
    m_tablesInOrder.clear();
    m_tableNames.clear();
    // The objects outside the tables go last, while the type groups they were made with still
    // exist: the groups are members and are destroyed after this body.
    for (TTessarlineObject** object : {&m_gameObject, &m_emptyObject, &m_anyObject})
        if (*object) {
            (*object)->Remove(false, false);
            *object = nullptr;
        }
}

void TTessarline::PrepareFieldDirectory(int32_t size) {
    std::vector<TFieldDirectoryEntry>& entries = m_fieldDirectory.entries;
    // size counts only while the directory is empty; later calls keep its length and just reset
    // the entries. A negative size gives no entries.
    if (entries.empty()) entries.resize(static_cast<size_t>(std::max(size, 0)));
    for (size_t id = 0; id < entries.size(); ++id) {
        TFieldDirectoryEntry& entry = entries[id];
        if (entry.holder) entry.holder->Unplan(static_cast<int32_t>(id));
        entry.declared = 0;
        entry.holder = nullptr;
    }
}

void TTessarline::ReserveTables(int32_t count) {
    // Checked before the cast, which would turn -1 into a huge size.
    if (count < 0) throw std::length_error("vector::reserve");
    m_tables.reserve(m_tables.size() + static_cast<size_t>(count));
    m_tablesInOrder.reserve(m_tablesInOrder.size() + static_cast<size_t>(count));
    // count is added to what is there: 10 and then 5 make 15 empty slots, indexes 0 to 14.
    // m_tablesInOrder gets capacity but no elements, since it lists just the tables that were
    // added.
    m_tables.resize(m_tables.size() + static_cast<size_t>(count), nullptr);
    m_tableNames.resize(m_tableNames.size() + static_cast<size_t>(count));
}

bool TTessarline::AddTable(int32_t classId, int32_t tableIndex, const wxString& className,
                           const wxString& singularName, const wxString& pluralName, TTypeGroup* group,
                           int32_t activeLinkField, bool creationFlag) {
    // Takes the group over at once, so a refused call frees it too; the caller must not use the
    // pointer after a false result. It must not be null, as BindRoot is called on it.
    std::unique_ptr<TTypeGroup> owned(group);
    if (!ValidIndex(tableIndex) || m_tables[tableIndex]) {
        if (GetLogLevel() >= 0)
            Log(0, L"TTessarline::AddTable: table '%s' (id: %d) already exists", className.wc_str(),
                tableIndex);
        return false;
    }
    owned->BindRoot(this);
    TTable* table = new TTable(this, classId, tableIndex, className, m_serial, owned.release(),
                               activeLinkField, creationFlag);
    m_tables[tableIndex] = table;
    // The slots and index views cover the indexes below kTableCount; a table at a higher index is
    // added without them.
    if (tableIndex < kTableCount) {
        m_tableSlots[tableIndex] = table;
        table->PublishIdIndex(&m_indexViews[tableIndex]);
    }
    m_tablesInOrder.push_back(table);
    auto names = std::make_unique<TTableNames>();
    names->className = className.ToUtf8();
    names->singularName = singularName.ToUtf8();
    names->pluralName = pluralName.ToUtf8();
    m_classNames[names->className] = tableIndex;
    m_singularNames[names->singularName] = tableIndex;
    m_pluralNames[names->pluralName] = tableIndex;
    m_tableNames[tableIndex] = std::move(names);
    return true;
}

int32_t TTessarline::LookupName(const NameMap& map, const wxString& name, bool warn,
                                const wchar_t* kind) const {
    auto it = map.find(name.ToUtf8());
    if (it != map.end()) return it->second;
    if (Warn(warn)) Log(1, L"Invalid table name (%s): %s", kind, name.wc_str());
    // An unknown name gives -2 because -1 already stands for the game itself.
    return -2;
}

int32_t TTessarline::GetTableIndexByClassName(const wxString& name, bool warn) const {
    // Tested ahead of the map: the game is not a table and has no entry of its own there.
    if (name.ToUtf8() == "eGame") return -1;
    return LookupName(m_classNames, name, warn, L"tes");
}

int32_t TTessarline::GetTableIndexByPluralName(const wxString& name, bool warn) const {
    if (name.ToUtf8() == "Game") return -1;
    return LookupName(m_pluralNames, name, warn, L"plural");
}

int32_t TTessarline::GetTableIndexBySingularName(const wxString& name, bool warn) const {
    if (name.ToUtf8() == "Game") return -1;
    return LookupName(m_singularNames, name, warn, L"singular");
}

int32_t TTessarline::GetTableByClassId(int32_t classId, bool warn) const {
    // Scans in index order and skips empty slots; of two tables with the same class id the lower
    // index wins.
    for (TTable* table : m_tables)
        if (table && table->GetClassId() == classId) return table->GetTableIndex();
    if (Warn(warn)) Log(1, L"Invalid table description: %d", classId);
    return -2;
}

const TTableNames* TTessarline::NamesAt(int32_t tableIndex, bool warn) const {
    if (ValidIndex(tableIndex) && m_tableNames[tableIndex]) return m_tableNames[tableIndex].get();
    if (Warn(warn)) Log(1, L"Invalid identifier: %d", tableIndex);
    return nullptr;
}

std::string TTessarline::GetClassNameE(int32_t tableIndex, bool warn) const {
    if (tableIndex == -1) return "eGame";
    const TTableNames* names = NamesAt(tableIndex, warn);
    return names ? names->className : std::string();
}

std::string TTessarline::GetSingularName(int32_t tableIndex, bool warn) const {
    if (tableIndex == -1) return "Game";
    const TTableNames* names = NamesAt(tableIndex, warn);
    return names ? names->singularName : std::string();
}

std::string TTessarline::GetPluralName(int32_t tableIndex, bool warn) const {
    if (tableIndex == -1) return "Game";
    const TTableNames* names = NamesAt(tableIndex, warn);
    return names ? names->pluralName : std::string();
}

wxString TTessarline::GetTableNameWx(int32_t tableIndex) const {
    return wxString::FromStdString(GetPluralName(tableIndex, false));
}

bool TTessarline::GetTable(int32_t tableIndex, TTable*& table) const {
    // True says that the index is in range, not that a table is there: an empty slot gives true
    // with table null. On false, table is not written.
    if (!ValidIndex(tableIndex)) return false;
    table = m_tables[tableIndex];
    return true;
}

TTable* TTessarline::GetTable(int32_t tableIndex) const {
    return TableAt(tableIndex);
}

TTypeGroup* TTessarline::GetTableSchema(int32_t tableIndex) const {
    if (tableIndex == -1) return m_gameGroup.get();
    if (TTable* table = TableAt(tableIndex)) return table->GetSchema();
    // Shared by every root and kept for the process: it must not point at the
    // root that happened to ask first, which may be gone by the next call.
    static TTypeGroup dummy(nullptr, 0, -2, kStorageProject, -1, -1, -1, -1);
    return &dummy;
}

TTypeGroup* TTessarline::GetTypeGroup(int32_t tableIndex, int32_t& classId) const {
    if (TTable* table = TableAt(tableIndex)) {
        classId = table->GetClassId();
        return table->GetSchema();
    }
    if (GetLogLevel() >= 0) Log(0, L"catastrophic error TTessarline::GetTypeGroup");
    return nullptr;
}

bool TTessarline::LookupObject(const TObjectId& id, TTesObjRef& out, bool report) const {
    // The game object is in no table, so it is matched by its own id first. For other ids the
    // table does the lookup, and its last argument is the reverse of report.
    if (m_gameObject && id == m_gameObject->GetRef()) {
        out.Assign(m_gameObject);
        return true;
    }
    TTable* table = TableAt(id.tableIndex);
    return table && table->GetObjectRef(id, out, !report);
}

TTesObjRef TTessarline::CreateObject(int32_t tableIndex, const TTesObjRef& parent, int32_t parentField,
                                     bool complete) {
    TTable* table = TableAt(tableIndex);
    if (!table) return TTesObjRef();
    m_modified = true;
    return TTesObjRef(table->CreateObject(parent.Get(), parentField, true, complete));
}

TTesObjRef TTessarline::CreateActiveObject(int32_t tableIndex, const TTesObjRef& dataObject) {
    TTable* table = TableAt(tableIndex);
    return TTesObjRef(table ? table->CreateActiveObject(dataObject.GetRef()) : nullptr);
}

TTesObjRef TTessarline::GetActiveObject(int32_t tableIndex, const TObjectId& dataObject) const {
    TTable* table = TableAt(tableIndex);
    return TTesObjRef(table ? table->GetActiveObject(dataObject) : nullptr);
}

bool TTessarline::GetObjects(int32_t tableIndex, TObjectVector& out, bool sorted) const {
    TTable* table = TableAt(tableIndex);
    return table && table->GetObjects(out, sorted);
}

TTessarlineObject* TTessarline::FindObjectOutsideSlots(const TObjectId& id) const {
    // Table index -1 belongs to the game object, and the object id must match too; such an id does
    // not go on to the tables.
    if (id.tableIndex == -1) return m_gameObject && id == m_gameObject->GetRef() ? m_gameObject : nullptr;
    TTable* table = TableAt(id.tableIndex);
    return table ? table->FindObject(id.objectId) : nullptr;
}

bool TTessarline::FindObjectByName(TTesObjRef& out, int32_t tableIndex, const wxString& name) const {
    TTable* table = TableAt(tableIndex);
    return table && table->FindObjectByName(name, out);
}

int32_t TTessarline::GetObjectCount(int32_t tableIndex) const {
    TTable* table = TableAt(tableIndex);
    return table ? table->GetObjectCount() : -1;
}

int64_t TTessarline::GetTableMemorySize(int32_t tableIndex) const {
    TTable* table = TableAt(tableIndex);
    return table ? table->GetMemorySize() : -1;
}

void TTessarline::ClearTable(int32_t tableIndex) {
    TTable* table = TableAt(tableIndex);
    if (table == nullptr || !table->IsStorageClass1()) return;
    // The table's links leave the back-reference index in one pass: one
    // erase per link would make clearing a large table quadratic.
    std::erase_if(m_backRefs, [tableIndex](const TBackRef& ref) { return ref.source.tableIndex == tableIndex; });
    // Links of other tables into this one are dropped object by object.
    if (std::any_of(m_backRefs.begin(), m_backRefs.end(),
                    [tableIndex](const TBackRef& ref) { return ref.target.tableIndex == tableIndex; })) {
        table->Clear();
        return;
    }
    // No recorded link points into the table now, so its objects need no deletion link by link.
    // The old value is put back instead of false, so a call made during a larger clear leaves the
    // flag on for the rest of it.
    const bool clearing = m_clearing;
    m_clearing = true;
    table->Clear();
    m_clearing = clearing;
}

bool TTessarline::RemoveObject(const TTesObjRef& object) {
    if (object.IsEmpty()) return false;
    TTable* table = TableAt(object->GetTableIndex());
    return table && table->RemoveObject(object.Get(), true);
}

bool TTessarline::MoveObject(const TTesObjRef& object, int32_t direction) {
    // IsEmpty comes first because it covers the null handle, which -> would dereference. An object
    // without a parent is not moved.
    if (object.IsEmpty() || !object->GetParent()) return false;
    TTable* table = TableAt(object->GetTableIndex());
    if (!table) return false;
    bool moved = false;
    switch (direction) {
    case kMoveUp:
        moved = table->MoveUp(object.Get());
        break;
    case kMoveDown:
        moved = table->MoveDown(object.Get());
        break;
    case kMoveToFront:
        moved = table->MoveToFront(object.Get());
        break;
    case kMoveToBack:
        moved = table->MoveToBack(object.Get());
        break;
    default:
        return false;
    }
    if (moved) m_modified = true;
    return moved;
}

int32_t TTessarline::MoveObjectSteps(const TTesObjRef& object, int32_t direction, int32_t steps) {
    if (object.IsEmpty() || !object->GetParent() || (direction != kMoveUp && direction != kMoveDown)) return 0;
    TTable* table = TableAt(object->GetTableIndex());
    if (!table) return 0;
    // Can be fewer than steps, and the data counts as modified from the first move on.
    const int32_t moves = table->MoveSteps(object.Get(), direction == kMoveUp, steps);
    if (moves > 0) m_modified = true;
    return moves;
}

TTesObjRef TTessarline::CloneObjectWithId(const TTesObjRef& source, bool link) {
    if (source.IsEmpty()) return TTesObjRef();
    TTessarlineObject* from = source.Get();
    TTable* table = TableAt(from->GetTableIndex());
    // The clone carries the source's own id and sort index instead of new ones, and a null result
    // from the table ends the call.
    TTessarlineObject* clone =
        table ? table->InsertObjectWithId(from->GetRef(), from->GetSortIndex()) : nullptr;
    if (!clone) return TTesObjRef();
    clone->SetParentRef(from->GetParentRef());
    clone->SetParentField(from->GetParentField());
    clone->CopyValues(from, true, nullptr);
    if (link)
        if (TTessarlineObject* parent = FindObject(from->GetParentRef()))
            parent->LinkObject(from->GetParentField(), clone->GetRef(), false);
    return TTesObjRef(clone);
}

TTesObjRef TTessarline::CopyObjectInto(const TTesObjRef& source, const TTesObjRef& newParent,
                                       int32_t parentField) {
    if (source.IsEmpty() || newParent.IsEmpty()) return TTesObjRef();
    return TTesObjRef(CopyObjectTree(source.Get(), newParent.Get(), parentField, false));
}

TTessarlineObject* TTessarline::CopyObjectTree(TTessarlineObject* source, TTessarlineObject* newParent,
                                               int32_t parentField, bool keepSortIndex) {
    TTable* table = TableAt(source->GetTableIndex());
    if (!table) return nullptr;
    TTessarlineObject* copy = table->CreateObject(newParent, parentField, false, false);
    if (!copy) return nullptr;
    if (keepSortIndex) copy->SetSortIndex(source->GetSortIndex());
    copy->CopyFieldsFrom(source, true, nullptr);
    TObjectVector children;
    source->GetOwnedObjects(children);
    // Children keep their sort index, so their order among themselves survives: two with 4 and 7
    // have 4 and 7 under the copy as well. The top object of a CopyObjectInto call does not take
    // its source's index. Each child goes under the same parent field as before.
    for (const TTesObjRef& child : children)
        CopyObjectTree(child.Get(), copy, child->GetParentField(), true);
    return copy;
}

void TTessarline::FreeOutOfLineData() {
    if (m_gameObject) m_gameObject->FreeOutOfLineFields();
    // AddTable puts just real tables into this list, so unlike m_tables it needs no null test.
    for (TTable* table : m_tablesInOrder)
        table->FreeOutOfLineFields();
}

void TTessarline::AllocOutOfLineData() {
    if (m_gameObject) m_gameObject->AllocOutOfLineFields();
    for (TTable* table : m_tablesInOrder)
        table->AllocOutOfLineFields();
}

bool TTessarline::DeleteObject(TTessarlineObject* object, bool notify, bool release) {
    // Null is accepted, so callers here can pass FindObject's result on directly.
    if (!object || object->IsEmpty() || m_clearing) return false;
    m_modified = true;
    TTable* table = TableAt(object->GetTableIndex());
    TTessarlineObject* parent = object->GetParent();
    if (parent && !parent->IsEmpty()) {
        // RemoveLink may drop the last other reference to the object, which is still read below;
        // this handle keeps it alive until the return.
        TTesObjRef keep(object);
        bool removed = parent->RemoveLink(object->GetParentField(), object->GetRef(), notify);
        // A parent that does not own it through that field leaves it in its
        // table: delete it here so it never stays behind half removed.
        if (table && table->FindObject(object->GetObjectId()) == object)
            return DeleteObjectTree(object, release);
        return removed;
    }
    return table && DeleteObjectTree(object, release);
}

bool TTessarline::DeleteObjectTree(TTessarlineObject* object, bool release) {
    TTypeGroup* group = object->GetSchema();
    TTesObjRef keep(object);
    static const std::vector<TFieldDef> noFields;
    for (const TFieldDef& def : group ? group->GetFields() : noFields) {
        void* slot = object->GetFieldAddress(&def);
        if (!slot) continue;
        if (def.type == kTypeLink) {
            const TLink& link = *static_cast<TLink*>(slot);
            if (link.IsOwning() && !link.target.IsEmpty()) DeleteObject(FindObject(link.target), false, true);
        } else if (def.type == kTypeLinkList) {
            // Deleting a child can take its entry out of this very list, so the scan starts again
            // after each success instead of going on with an old position. With a, b, c, where a
            // and c are owned, it deletes a, rescans b, c, deletes c, and ends after a round
            // without a deletion. A target that cannot be found gives false, so the scan passes it
            // by.
            bool deleted = true;
            while (deleted) {
                deleted = false;
                const TLinkList& list = *static_cast<TLinkList*>(slot);
                for (size_t i = 0; i < list.size() && !deleted; ++i)
                    if (list[i].IsOwning() && !list[i].target.IsEmpty())
                        deleted = DeleteObject(FindObject(list[i].target), false, true);
            }
        }
    }
    // The object itself goes last, because finding what it owns means reading its fields.
    TTable* table = TableAt(object->GetTableIndex());
    return table ? table->RemoveObject(object, release) : true;
}

bool TTessarline::DeleteLinkTarget(const TLink& link) {
    if (!link.IsOwning() || link.target.IsEmpty()) return false;
    return DeleteObject(FindObject(link.target), false, true);
}

void TTessarline::UpdateBackReferences(const TObjectId& source, const TObjectId& target, int32_t fieldId,
                                       bool sorted) {
    if (s_loading) return;
    TBackRef entry{source, target, fieldId};
    if (!sorted || m_backRefs.empty()) {
        // A prefix of -1 means the whole list is sorted. The first unsorted append fixes the
        // sorted length: with 5 entries it becomes 5, and the new entry is the sixth. Appending to
        // an empty list leaves -1, as a single entry is in order.
        if (!m_backRefs.empty() && m_sortedPrefix == -1)
            m_sortedPrefix = static_cast<int64_t>(m_backRefs.size());
        m_backRefs.push_back(entry);
        return;
    }
    // Equal entries stay side by side: each stands for one link.
    auto end = m_sortedPrefix == -1 ? m_backRefs.end() : m_backRefs.begin() + m_sortedPrefix;
    auto at = std::upper_bound(m_backRefs.begin(), end, entry, BackRefLess);
    // The insert pushes the unsorted tail up by one, so the sorted part grows with it.
    if (m_sortedPrefix != -1) ++m_sortedPrefix;
    m_backRefs.insert(at, entry);
}

bool TTessarline::RemoveBackReference(const TObjectId& source, const TObjectId& target, int32_t fieldId) {
    if (s_loading) return true;
    TBackRef entry{source, target, fieldId};
    auto end = m_sortedPrefix == -1 ? m_backRefs.end() : m_backRefs.begin() + m_sortedPrefix;
    // Searches the sorted part only; an entry still in the unsorted tail gives false. Of several
    // equal entries one is erased, for the one link that goes.
    auto at = std::lower_bound(m_backRefs.begin(), end, entry, BackRefLess);
    if (at == end || !SameBackRef(*at, entry)) return false;
    m_backRefs.erase(at);
    if (m_sortedPrefix != -1) --m_sortedPrefix;
    return true;
}

void TTessarline::FindReferencesTo(const TObjectId& target, std::vector<TBackRef>& out) const {
    // Needs the whole list sorted, since an unsorted tail is included in this search: call
    // SortBackReferences after unsorted appends. Results are added to out, which is not cleared
    // first.
    auto at = std::lower_bound(m_backRefs.begin(), m_backRefs.end(), target,
                               [](const TBackRef& e, const TObjectId& t) { return IdLess(e.target, t); });
    for (; at != m_backRefs.end() && at->target == target; ++at)
        out.push_back(*at);
}

void TTessarline::SortBackReferences() {
    std::sort(m_backRefs.begin(), m_backRefs.end(), BackRefLess);
    m_sortedPrefix = -1;
}

void TTessarline::AddPendingParent(const TObjectId& parent, const TObjectId& child, int32_t fieldId) {
    m_pendingParents.push_back(TPendingParent{parent, child, fieldId});
}

void TTessarline::ApplyPendingParents() {
    // A child that is not found is skipped, and its entry is dropped with the rest. If a child is
    // listed twice, the later entry wins.
    for (const TPendingParent& p : m_pendingParents)
        if (TTessarlineObject* child = FindObject(p.child)) {
            child->SetParentRef(p.parent);
            child->SetParentField(p.fieldId);
        }
    m_pendingParents.clear();
}

void TTessarline::SetLoadingFlag(bool on) {
    s_loading = on;
}
bool TTessarline::GetLoadingFlag() {
    return s_loading;
}
int32_t TTessarline::GetLiveRootCount() {
    return s_liveRoots;
}

void TTessarline::RefreshTables() {
    for (TTable* table : m_tablesInOrder)
        table->RecordObjectCount();
}

TTessarlineObject* TTessarline::DuplicateRawObject(TTessarlineObject* source, const TObjectId& newParent,
                                                   int32_t parentField) {
    if (!source || source->IsEmpty()) return nullptr;
    TTable* table = TableAt(source->GetTableIndex());
    TTessarlineObject* copy = table ? table->DuplicateObject(source, newParent, parentField) : nullptr;
    if (copy) {
        m_duplicates.push_back(TDuplicatePair{source->GetRef(), copy->GetRef()});
        // The new pair sits at the end, possibly out of order; FindDuplicate sorts when it is next
        // asked, so a run of copies costs one sort.
        m_duplicatesSorted = false;
    }
    return copy;
}

TTesObjRef TTessarline::DuplicateObject(const TTesObjRef& source, const TObjectId& newParent,
                                        int32_t parentField) {
    return TTesObjRef(DuplicateRawObject(source.Get(), newParent, parentField));
}

TObjectId TTessarline::FindDuplicate(const TObjectId& original) const {
    if (!m_duplicatesSorted) {
        // Sorting in a const method changes the order of the pairs but not which ones there are.
        // For an original copied twice the search returns the first copy made, since the sort is
        // stable. An original without a copy gives the default id.
        std::stable_sort(m_duplicates.begin(), m_duplicates.end(), PairLess);
        m_duplicatesSorted = true;
    }
    TDuplicatePair key{original, TObjectId()};
    auto at = std::lower_bound(m_duplicates.begin(), m_duplicates.end(), key, PairLess);
    return at != m_duplicates.end() && at->original == original ? at->copy : TObjectId();
}

void TTessarline::RemapDuplicatedLinks(bool link) {
    // Sorted up front, so a FindDuplicate call during the pass finds the list ready.
    std::stable_sort(m_duplicates.begin(), m_duplicates.end(), PairLess);
    m_duplicatesSorted = true;
    for (TTable* table : m_tables)
        if (table) table->LinkDuplicates(link);
    // The pairs serve one remap; after this FindDuplicate no longer knows them, so ids of copies
    // must be asked for earlier.
    m_duplicates.clear();
}

void TTessarline::ResetGameFields() {
    if (!m_gameObject || !m_gameObject->GetSchema()) return;
    m_gameGroup->CollectFields(false, false, false);
    m_gameObject->ResetFields();
}

void TTessarline::EmptyTables() {
    // A table without a schema is left as it is.
    for (TTable* table : m_tablesInOrder)
        if (table->GetSchema()) {
            table->GetSchema()->CollectFields(false, false, false);
            table->Clear();
        }
}

bool TTessarline::ClearData() {
    // Made before ResetGameFields, which does nothing without a game object.
    if (!m_gameObject) m_gameObject = TTessarlineObject::Create(1, 1, -1, m_gameGroup.get());
    // DeleteObject refuses during the clear; links need no removal one by one, as the whole
    // back-reference list is dropped afterwards.
    m_clearing = true;
    ResetGameFields();
    EmptyTables();
    m_clearing = false;
    m_backRefs.clear();
    m_sortedPrefix = -1;
    // A merge left open has nothing left to finish once the data is gone.
    m_merging = false;
    m_teamMergeOpen = false;
    m_teamImports.clear();
    m_fileName = wxString();
    m_modified = false;
    return true;
}
