/*
 * Keeps the links that watch tables and objects in arrays a delivery can walk, and keeps those
 * arrays consistent while links come and go. An object link stands in two arrays at once, its
 * object's full list and the list of its field, and both must change together. While deferring is
 * set, new links wait in pending arrays, removals null slots in the walked arrays, and released
 * links that are still listed wait in m_released. FinishRun then clears the flag and calls
 * JoinAfterRun, which settles these in a fixed order.
 */
#include "datalayer/LinkRegistry.h"

#include <algorithm>
#include <bit>

#include "datalayer/TDataLink.h"
#include "datalayer/TTesObjFilter.h"
#include "platform/Log.h"

namespace {

void Warn(const wchar_t* message) {
    if (GetLogLevel() >= 1) Log(1, L"%s", message);
}

// From the back: links are released most often in the reverse order of
// their making, and the search then stops at once.
TLinkRegistry::TLinkArray::iterator FindLink(TLinkRegistry::TLinkArray& array, const TDataLink* link) {
    auto it = std::find(array.rbegin(), array.rend(), link);
    // base() points one past the element found: for a match at index 1 it gives index 2, and prev
    // steps back to 1.
    return it == array.rend() ? array.end() : std::prev(it.base());
}

// std::remove keeps the remaining links in their order, which the merge by listOrder relies on.
void EraseNulls(TLinkRegistry::TLinkArray& array) {
    array.erase(std::remove(array.begin(), array.end(), nullptr), array.end());
}

} // namespace

// Needs a key that is not in the table yet and at least one free slot, or the probe would not end;
// Get keeps half of the slots free.
size_t TFieldLinkTable::Place(const TObjectId& key, int32_t field) const {
    size_t at = Home(key, field);
    while (m_slots[at].used) at = (at + 1) & m_mask;
    return at;
}

TDataLinkArray& TFieldLinkTable::Get(const TObjectId& key, int32_t field) {
    if (TDataLinkArray* array = Find(key, field)) return *array;
    // At most half full: a probe for a field with no links then mostly
    // ends at the next slot.
    if (!m_slots || (m_count + 1) * 2 > m_mask + 1) Grow();
    // Taken only after Grow, which replaces the slot array. With 64 slots, the 33rd entry (33 * 2
    // > 64) is the one that doubles them.
    TSlot& slot = m_slots[Place(key, field)];
    slot.objectId = key.objectId;
    slot.tableIndex = key.tableIndex;
    slot.field = field;
    slot.used = true;
    // Whole-object links may have been listed before this field had a slot; MarkWhole reached only
    // the slots of that time, so a new one looks for itself.
    if (field != kWhole) {
        const TDataLinkArray* whole = Find(key, kWhole);
        slot.wholeToo = whole && !whole->empty();
    }
    ++m_count;
    return slot.links;
}

void TFieldLinkTable::MarkWhole(const TObjectId& key, const std::vector<int32_t>& fields) {
    for (int32_t field : fields) {
        if (field == kWhole) continue;
        if (const size_t at = Locate(key, field); at != kNone) m_slots[at].wholeToo = true;
    }
}

void TFieldLinkTable::Grow() {
    const size_t oldCapacity = m_slots ? m_mask + 1 : 0;
    const size_t capacity = oldCapacity ? oldCapacity * 2 : 64;
    std::unique_ptr<TSlot[]> old = std::move(m_slots);
    m_slots = std::make_unique<TSlot[]>(capacity);
    // Mask and shift must fit the new capacity before Place runs, as Home uses the shift. For 64
    // slots the shift is 64 - 6 = 58, leaving the top six bits: homes 0 to 63.
    m_mask = capacity - 1;
    m_shift = 64 - std::countr_zero(capacity);
    for (size_t i = 0; i < oldCapacity; ++i)
        if (old[i].used)
            m_slots[Place(TObjectId(old[i].objectId, old[i].tableIndex), old[i].field)] = std::move(old[i]);
}

// Slots after the hole that would not be found past it move into it, so
// that no probe meets an empty slot before its own.
void TFieldLinkTable::Erase(const TObjectId& key, int32_t field) {
    size_t hole = Locate(key, field);
    if (hole == kNone) return;
    m_slots[hole] = TSlot();
    --m_count;
    for (size_t at = (hole + 1) & m_mask; m_slots[at].used; at = (at + 1) & m_mask) {
        const TSlot& slot = m_slots[at];
        const size_t home = Home(TObjectId(slot.objectId, slot.tableIndex), slot.field);
        // Distances are taken modulo the capacity, so wrapping past the end works. With the hole
        // at 5 and a slot at 7, a home of 6 gives 1 < 2 and the slot stays; a home of 4 gives 3 <
        // 2, which is false, so it moves to 5 and 7 becomes the hole.
        if (((at - home) & m_mask) < ((at - hole) & m_mask)) continue;
        m_slots[hole] = std::move(m_slots[at]);
        m_slots[at] = TSlot();
        hole = at;
    }
}

TObjectLinks* TObjectLinkIndex::FindOther(const TObjectId& key) {
    auto it = m_other.find(key);
    return it == m_other.end() ? nullptr : it->second.get();
}

TObjectLinks& TObjectLinkIndex::Get(const TObjectId& key) {
    if (TObjectLinks* entry = Find(key)) return *entry;
    ++m_count;
    const auto table = static_cast<uint32_t>(key.tableIndex);
    const auto id = static_cast<uint32_t>(key.objectId);
    // Negative indexes and ids became huge in the unsigned casts, so this test sends them to the
    // map too.
    if (table >= kRowTables || id >= kRowIds) return *(m_other[key] = std::make_unique<TObjectLinks>());
    if (table >= m_tables.size()) m_tables.resize(table + 1);
    std::vector<std::unique_ptr<TRow>>& rows = m_tables[table];
    // Id 5000 lies in row 4 (5000 / 1024) at entry 904. Resizing the vectors moves only pointers
    // to rows, so entries keep their addresses.
    const uint32_t row = id / kRowLength;
    if (row >= rows.size()) rows.resize(row + 1);
    if (!rows[row]) rows[row] = std::make_unique<TRow>();
    ++rows[row]->used;
    return *(rows[row]->entries[id % kRowLength] = std::make_unique<TObjectLinks>());
}

void TObjectLinkIndex::Erase(const TObjectId& key) {
    const auto table = static_cast<uint32_t>(key.tableIndex);
    const auto id = static_cast<uint32_t>(key.objectId);
    if (table >= kRowTables || id >= kRowIds) {
        m_count -= m_other.erase(key);
        return;
    }
    if (table >= m_tables.size()) return;
    std::vector<std::unique_ptr<TRow>>& rows = m_tables[table];
    const uint32_t row = id / kRowLength;
    // A key without an entry must leave here: the counts below would otherwise drop too far, and a
    // row could be freed while it still holds entries.
    if (row >= rows.size() || !rows[row] || !rows[row]->entries[id % kRowLength]) return;
    rows[row]->entries[id % kRowLength].reset();
    --m_count;
    if (--rows[row]->used == 0) rows[row].reset();
}

size_t TObjectLinkIndex::RowCount() const {
    size_t count = 0;
    for (const auto& rows : m_tables)
        for (const auto& row : rows) count += row != nullptr;
    return count;
}

TLinkRegistry& TLinkRegistry::Get() {
    static TLinkRegistry registry;
    return registry;
}

// During a run the slot is nulled, so the positions of the other links do not shift under a walk.
// False tells the caller that the link is not in this array and may still be pending.
bool TLinkRegistry::NullOrErase(TLinkArray& array, TDataLink* link) {
    auto it = FindLink(array, link);
    if (it == array.end()) return false;
    if (deferring)
        *it = nullptr;
    else
        array.erase(it);
    return true;
}

void TLinkRegistry::EnterTable(TDataLink* link) {
    if (link->inTableList) {
        Warn(L"Table-link is already listed.");
        return;
    }
    if (link->table == TDataLink::kNoTables) {
        Warn(L"Can not list link to 'NOTABLES'.");
        return;
    }
    // Removal searches by this copy, so it finds the right list even if link->table has changed
    // since.
    link->listedTable = link->table;
    // Table and object links draw from the same counter, which makes their orders comparable
    // across lists.
    link->listOrder = m_nextOrder++;
    if (deferring)
        m_pendingTables.push_back(link);
    else
        TableSlot(link->table).push_back(link);
    link->inTableList = true;
}

void TLinkRegistry::RemoveTable(TDataLink* link) {
    if (!link->inTableList) return;
    TLinkArray* list = TableArray(link->listedTable);
    if (list && NullOrErase(*list, link)) {
        if (deferring) m_dirtyTables.push_back(link->listedTable);
        link->inTableList = false;
        return;
    }
    auto pending = FindLink(m_pendingTables, link);
    if (pending != m_pendingTables.end()) {
        // Erased even during a run, not nulled: JoinAfterRun reads every pending table link
        // without testing for null.
        m_pendingTables.erase(pending);
        link->inTableList = false;
    }
}

void TLinkRegistry::AppendObjectLink(TDataLink* link) {
    TObjectLinks& entry = m_objects.Get(link->listedKey);
    entry.all.push_back(link);
    TFieldLinkTable& fields = FieldTable(link->listedKey);
    TLinkArray* field = fields.Find(link->listedKey, link->listedField);
    if (!field) {
        // Recorded only when the field's array is first made, so each field appears once.
        // EraseEntry depends on this list to find the arrays.
        entry.fields.push_back(link->listedField);
        field = &fields.Get(link->listedKey, link->listedField);
    }
    field->push_back(link);
    // Size 1 means the array was empty before. Later links need no marking, since the flag stays
    // set and slots made meanwhile set it themselves in Get.
    if (link->listedField == TFieldLinkTable::kWhole && field->size() == 1)
        fields.MarkWhole(link->listedKey, entry.fields);
}

TFieldLinkTable& TLinkRegistry::FieldTable(const TObjectId& key) {
    const size_t at = FieldTablePlace(key);
    if (at >= m_fieldTables.size()) m_fieldTables.resize(at + 1);
    return m_fieldTables[at];
}

void TLinkRegistry::EraseEntry(const TObjectId& key) {
    TObjectLinks* entry = m_objects.Find(key);
    if (!entry) return;
    // The field arrays go first: their fields are listed only in the entry, which the last step
    // destroys.
    if (TFieldLinkTable* fields = FindFieldTable(key))
        for (int32_t field : entry->fields) fields->Erase(key, field);
    m_objects.Erase(key);
}

void TLinkRegistry::EnterObject(TDataLink* link) {
    if (link->inObjectMap) {
        Warn(L"Object-link is already listed.");
        return;
    }
    if (link->object.IsEmpty()) {
        Warn(L"Can not list link to empty tessarline-object.");
        return;
    }
    // The key and field are copied for the same reason as listedTable: RemoveObject must find the
    // arrays the link was put in.
    link->listedKey = link->object.GetRef();
    link->listedField = link->field;
    link->listOrder = m_nextOrder++;
    if (deferring)
        m_pendingObjects.push_back(link);
    else
        AppendObjectLink(link);
    link->inObjectMap = true;
}

void TLinkRegistry::RemoveObject(TDataLink* link) {
    link->inObjectMap = false;
    TObjectLinks* entry = m_objects.Find(link->listedKey);
    if (entry && NullOrErase(entry->all, link)) {
        // A field that loses its last link keeps an empty array until the whole entry goes;
        // FieldLinks reports such an array as null.
        if (TLinkArray* field = FindFieldArray(link->listedKey, link->listedField))
            NullOrErase(*field, link);
        if (deferring)
            m_dirtyObjects.push_back(link->listedKey);
        else if (entry->all.empty())
            EraseEntry(link->listedKey);
        return;
    }
    if (deferring) {
        auto pending = FindLink(m_pendingObjects, link);
        // JoinAfterRun skips null here, so the link is never listed.
        if (pending != m_pendingObjects.end()) *pending = nullptr;
    }
}

// Unlists all links of the object without deleting them. Clearing inObjectMap keeps a later Unlist
// from searching for them. Links still pending are not touched and join after the run.
void TLinkRegistry::RemoveEntry(const TObjectId& key) {
    TObjectLinks* entry = m_objects.Find(key);
    if (!entry) return;
    bool listed = false;
    for (TDataLink* link : entry->all) {
        if (!link) continue;
        listed = true;
        link->inObjectMap = false;
    }
    if (listed) Warn(L"Link-list is not empty.");
    if (!deferring) {
        EraseEntry(key);
        return;
    }
    // A walk in progress may hold the arrays: it meets null slots.
    std::fill(entry->all.begin(), entry->all.end(), nullptr);
    ForEachFieldArray(key, *entry, [](TLinkArray& array) { std::fill(array.begin(), array.end(), nullptr); });
    // JoinAfterRun then removes the nulls and drops the entry, unless a pending link has joined
    // it.
    m_dirtyObjects.push_back(key);
}

void TLinkRegistry::Release(TDataLink* link) {
    if (deferring && (link->inTableList || link->inObjectMap)) {
        // pendingDelete keeps a repeated Release of a link that is still listed from queueing it,
        // and so deleting it, twice.
        if (!link->pendingDelete) m_released.push_back(link);
        link->pendingDelete = true;
        return;
    }
    Unlist(link);
    delete link;
}

void TLinkRegistry::Unlist(TDataLink* link) {
    RemoveTable(link);
    // RemoveTable tests its own flag, but RemoveObject does not, so the test stands here.
    if (link->inObjectMap) RemoveObject(link);
}

TLinkRegistry::TLinkArray* TLinkRegistry::TableArray(int32_t table) {
    // Table -3 has place 0 and table 1020 the last one, 1023. Table 1021 is searched for in
    // m_tableIds, as are tables below -3, whose negative difference wraps to a huge number.
    const uint64_t at = TablePlace(table);
    if (at < kPlacedTables)
        return at < m_tablePlaces.size() && m_tablePlaces[at] ? &m_tables[m_tablePlaces[at] - 1] : nullptr;
    for (size_t i = 0; i < m_tableIds.size(); ++i)
        if (m_tableIds[i] == table) return &m_tables[i];
    return nullptr;
}

TLinkRegistry::TLinkArray& TLinkRegistry::TableSlot(int32_t table) {
    if (TLinkArray* array = TableArray(table)) return *array;
    m_tableIds.push_back(table);
    // May move all table arrays, so pointers from TableArray or AllTableArrays do not outlast it.
    // This is one reason why links listed during a run wait in m_pendingTables.
    m_tables.emplace_back();
    const uint64_t at = TablePlace(table);
    if (at < kPlacedTables) {
        if (at >= m_tablePlaces.size()) m_tablePlaces.resize(at + 1, 0);
        // The size after the append is already the place plus one: the first table stores 1,
        // leaving 0 for none.
        m_tablePlaces[at] = static_cast<uint32_t>(m_tables.size());
    }
    return m_tables.back();
}

TLinkRegistry::TObjectLinks* TLinkRegistry::ObjectLinks(const TObjectId& key) {
    return m_objects.Find(key);
}

std::vector<TLinkRegistry::TLinkArray*> TLinkRegistry::AllTableArrays() {
    std::vector<TLinkArray*> arrays;
    arrays.reserve(m_tables.size());
    for (TLinkArray& array : m_tables) arrays.push_back(&array);
    return arrays;
}

// Expects deferring to be false already, so that the removals below erase slots instead of nulling
// them again.
void TLinkRegistry::JoinAfterRun() {
    for (TDataLink* link : m_pendingTables) TableSlot(link->listedTable).push_back(link);
    m_pendingTables.clear();
    // Joining comes before the released links are freed: a link both listed and released during
    // the run is then found and erased by Unlist. In the other order its deleted pointer would be
    // joined.
    for (TDataLink* link : m_pendingObjects)
        if (link) AppendObjectLink(link);
    m_pendingObjects.clear();
    std::vector<TDataLink*> released;
    // Swapped out so that the loop walks a vector no other method can change while a link is being
    // deleted.
    released.swap(m_released);
    for (TDataLink* link : released) {
        Unlist(link);
        delete link;
    }
    for (const TObjectId& key : m_dirtyObjects) {
        TObjectLinks* entry = m_objects.Find(key);
        // A key may be noted several times in one run, and its entry may be gone by now.
        if (!entry) continue;
        EraseNulls(entry->all);
        ForEachFieldArray(key, *entry, EraseNulls);
        if (entry->all.empty()) EraseEntry(key);
    }
    m_dirtyObjects.clear();
    for (int32_t table : m_dirtyTables)
        if (TLinkArray* array = TableArray(table)) EraseNulls(*array);
    m_dirtyTables.clear();
}
