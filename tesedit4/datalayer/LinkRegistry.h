// The link registry behind TDataLink and DispatchLinkEvents (not for other
// libraries). Table links are kept per table and object links per object and
// field, each list in the order the links were listed, so a notification
// walks only the links that may take it and merges their lists by that
// order. While a delivery run is in progress (deferring), removals leave
// null slots in the arrays being walked and entries go to pending lists that
// join after the run.
#pragma once

#include <cstdint>
#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/store/TObjectId.h"

class TDataLink;

// The links of one list, the first of them kept in place: most fields of an
// object are watched by one link, which a delivery then reaches without a
// jump to a buffer of its own. Element pointers last only while the array
// stays where it is.
class TDataLinkArray {
public:
    using iterator = TDataLink**;

    TDataLinkArray() = default;
    TDataLinkArray(TDataLinkArray&& other) noexcept { TakeFrom(other); }
    TDataLinkArray& operator=(TDataLinkArray&& other) noexcept {
        if (this != &other) {
            Free();
            TakeFrom(other);
        }
        return *this;
    }
    TDataLinkArray(const TDataLinkArray&) = delete;
    TDataLinkArray& operator=(const TDataLinkArray&) = delete;
    ~TDataLinkArray() { Free(); }

    iterator begin() { return Data(); }
    iterator end() { return Data() + m_size; }
    std::reverse_iterator<iterator> rbegin() { return std::reverse_iterator<iterator>(end()); }
    std::reverse_iterator<iterator> rend() { return std::reverse_iterator<iterator>(begin()); }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    TDataLink*& operator[](size_t at) { return Data()[at]; }

    void push_back(TDataLink* link) {
        if (m_size == m_capacity) Grow();
        Data()[m_size++] = link;
    }
    iterator erase(iterator at) { return erase(at, at + 1); }
    iterator erase(iterator first, iterator last) {
        iterator kept = std::move(last, end(), first);
        m_size = static_cast<uint32_t>(kept - begin());
        return first;
    }
    void clear() { m_size = 0; }

private:
    TDataLink** Data() { return m_capacity > 1 ? m_heap : &m_first; }
    void Grow() {
        const uint32_t capacity = m_capacity * 2;
        TDataLink** heap = new TDataLink*[capacity];
        std::copy(begin(), end(), heap);
        Free();
        m_heap = heap;
        m_capacity = capacity;
    }
    void Free() {
        if (m_capacity > 1) delete[] m_heap;
        m_capacity = 1;
        m_first = nullptr;
    }
    void TakeFrom(TDataLinkArray& other) {
        m_size = other.m_size;
        m_capacity = other.m_capacity;
        if (m_capacity > 1)
            m_heap = other.m_heap;
        else
            m_first = other.m_first;
        other.m_capacity = 1;
        other.m_size = 0;
        other.m_first = nullptr;
    }

    union {
        TDataLink* m_first = nullptr;
        TDataLink** m_heap;
    };
    // Two words in all: an object's arrays sit in its entry's first line.
    uint32_t m_size = 0;
    uint32_t m_capacity = 1;
};

struct TObjectIdHash {
    size_t operator()(const TObjectId& id) const { return std::hash<int64_t>()(id.ToKey()); }
};

// The links of one object, in the order they were listed, and the fields
// they are narrowed to (-1: the whole object) in the order of each field's
// first link. The links of each of those fields are in the registry's field
// table (TFieldLinkTable), where a field's delivery finds them without
// reading this entry.
struct TObjectLinks {
    using TLinkArray = TDataLinkArray;

    TLinkArray all;
    std::vector<int32_t> fields;
};

// The links narrowed to one field of one object, and under field -1 those
// of the whole object, by one probe of an open-addressed table: a field's
// delivery reads the slot and then the links, as a plain callback list reads
// its vector and its buffer. Each field's slot also tells whether the object
// may have whole-object links, so that a field change of an object without
// them probes once. Slots move when others are erased or the table grows:
// element pointers last until the next Get or Erase.
class TFieldLinkTable {
public:
    static constexpr int32_t kWhole = -1;

    // The field's array, or null; wholeToo tells whether the object's
    // whole-object links must be looked for as well.
    TDataLinkArray* Find(const TObjectId& key, int32_t field, bool* wholeToo = nullptr) {
        const size_t at = Locate(key, field);
        if (wholeToo) *wholeToo = at == kNone || m_slots[at].wholeToo;
        return at == kNone ? nullptr : &m_slots[at].links;
    }
    // The field's array, made empty when there is none.
    TDataLinkArray& Get(const TObjectId& key, int32_t field);
    void Erase(const TObjectId& key, int32_t field);
    // The object now has whole-object links: its fields' slots say so.
    void MarkWhole(const TObjectId& key, const std::vector<int32_t>& fields);
    size_t Count() const { return m_count; }

private:
    struct alignas(32) TSlot {
        int32_t objectId = -1;
        int32_t tableIndex = -1;
        int32_t field = -1;
        bool used = false;
        // Once set, stays until the slot goes: a needless probe costs less
        // than clearing it in every field's slot when the last one goes.
        bool wholeToo = false;
        TDataLinkArray links;
        bool Is(const TObjectId& key, int32_t f) const {
            return objectId == key.objectId && tableIndex == key.tableIndex && field == f;
        }
    };
    // Fibonacci hashing: the product's high bits depend on every bit of the
    // id, its table and the field.
    size_t Home(const TObjectId& key, int32_t field) const {
        const uint64_t id = uint64_t(uint32_t(key.objectId)) << 32 | uint32_t(key.tableIndex);
        const uint64_t withField = id ^ uint64_t(uint32_t(field)) * 0xC2B2AE3D27D4EB4Full;
        return size_t(withField * 0x9E3779B97F4A7C15ull >> m_shift);
    }
    static constexpr size_t kNone = SIZE_MAX;
    // The key's slot, or kNone.
    size_t Locate(const TObjectId& key, int32_t field) const {
        if (m_count == 0) return kNone;
        for (size_t at = Home(key, field);; at = (at + 1) & m_mask) {
            if (!m_slots[at].used) return kNone;
            if (m_slots[at].Is(key, field)) return at;
        }
    }
    // The first free slot from the key's home.
    size_t Place(const TObjectId& key, int32_t field) const;
    void Grow();

    std::unique_ptr<TSlot[]> m_slots;
    size_t m_mask = 0;
    int m_shift = 64;
    size_t m_count = 0;
};

// The object links by object id. A table's ids are small and handed out
// mostly in order, so each table keeps rows of consecutive ids, each row
// made on first use and freed when its last entry goes: a notice about the
// whole object finds its links by two array reads, and the entries of
// objects made together lie together. Ids outside the rows (the data root's
// own objects) are kept in a map. An entry stays where it is until erased.
class TObjectLinkIndex {
public:
    static constexpr uint32_t kRowLength = 1024;
    // Table indexes and object ids below these have rows.
    static constexpr uint32_t kRowTables = 256;
    static constexpr uint32_t kRowIds = 1u << 23;

    TObjectLinks* Find(const TObjectId& key) {
        const auto table = static_cast<uint32_t>(key.tableIndex);
        const auto id = static_cast<uint32_t>(key.objectId);
        if (table >= kRowTables || id >= kRowIds) return FindOther(key);
        if (table >= m_tables.size()) return nullptr;
        const std::vector<std::unique_ptr<TRow>>& rows = m_tables[table];
        const uint32_t row = id / kRowLength;
        if (row >= rows.size() || !rows[row]) return nullptr;
        return rows[row]->entries[id % kRowLength].get();
    }
    // The entry of the key, made empty when there is none.
    TObjectLinks& Get(const TObjectId& key);
    void Erase(const TObjectId& key);
    // Entries, and rows made, for tests.
    size_t Count() const { return m_count; }
    size_t RowCount() const;

private:
    struct TRow {
        std::unique_ptr<TObjectLinks> entries[kRowLength];
        uint32_t used = 0;
    };
    TObjectLinks* FindOther(const TObjectId& key);

    std::vector<std::vector<std::unique_ptr<TRow>>> m_tables;
    std::unordered_map<TObjectId, std::unique_ptr<TObjectLinks>, TObjectIdHash> m_other;
    size_t m_count = 0;
};

class TLinkRegistry {
public:
    using TLinkArray = TDataLinkArray;
    using TObjectLinks = ::TObjectLinks;

    static TLinkRegistry& Get();

    void EnterTable(TDataLink* link);
    void RemoveTable(TDataLink* link);
    void EnterObject(TDataLink* link);
    void RemoveObject(TDataLink* link);
    void RemoveEntry(const TObjectId& key);

    // Release of a link: at once, or after the run when one is going on and
    // the link is listed.
    void Release(TDataLink* link);

    // The arrays a delivery walks; null when there is none.
    TLinkArray* TableArray(int32_t table);
    TObjectLinks* ObjectLinks(const TObjectId& key);
    // The links narrowed to the object's field (-1: of the whole object);
    // null when there are none.
    TLinkArray* FieldLinks(const TObjectId& key, int32_t field, bool* wholeToo = nullptr) {
        TFieldLinkTable* table = FindFieldTable(key);
        if (!table) {
            if (wholeToo) *wholeToo = true;
            return nullptr;
        }
        TLinkArray* array = table->Find(key, field, wholeToo);
        return array && !array->empty() ? array : nullptr;
    }
    std::vector<TLinkArray*> AllTableArrays();
    // After the walk of an object's deletion: its entry goes.
    void DropEntry(const TObjectId& key) { EraseEntry(key); }
    // The end of a run: pending entries join, released links are freed.
    void FinishRun() {
        deferring = false;
        // Most runs list, release and unlist nothing.
        if (m_pendingTables.empty() && m_pendingObjects.empty() && m_released.empty() &&
            m_dirtyObjects.empty() && m_dirtyTables.empty())
            return;
        JoinAfterRun();
    }

    bool deferring = false;
    bool running = false;

private:
    void JoinAfterRun();
    static size_t FieldTablePlace(const TObjectId& key) {
        const auto at = static_cast<uint64_t>(int64_t(key.tableIndex) + 1);
        return at <= TObjectLinkIndex::kRowTables ? size_t(at) : TObjectLinkIndex::kRowTables + 1;
    }
    // The field table of the key's object table; null when there is none.
    TFieldLinkTable* FindFieldTable(const TObjectId& key) {
        const size_t at = FieldTablePlace(key);
        return at < m_fieldTables.size() ? &m_fieldTables[at] : nullptr;
    }
    TFieldLinkTable& FieldTable(const TObjectId& key);
    TLinkArray* FindFieldArray(const TObjectId& key, int32_t field) {
        TFieldLinkTable* table = FindFieldTable(key);
        return table ? table->Find(key, field) : nullptr;
    }
    // The arrays of the entry's fields in the field table.
    template <typename F>
    void ForEachFieldArray(const TObjectId& key, const TObjectLinks& entry, F&& visit) {
        for (int32_t field : entry.fields)
            if (TLinkArray* array = FindFieldArray(key, field)) visit(*array);
    }
    void Unlist(TDataLink* link);
    void AppendObjectLink(TDataLink* link);
    // The object's entry and its field arrays.
    void EraseEntry(const TObjectId& key);
    bool NullOrErase(TLinkArray& array, TDataLink* link);

    // The table links by table, looked for on every delivery.
    TLinkArray& TableSlot(int32_t table);
    std::vector<int32_t> m_tableIds;
    std::vector<TLinkArray> m_tables;
    // By table id from kNoTables up: one more than the table's place in
    // m_tables, 0 for none. Tables past it are looked for in m_tableIds.
    static constexpr int32_t kFirstPlacedTable = -3;
    static constexpr size_t kPlacedTables = 1024;
    // The table's place in m_tablePlaces; kPlacedTables and more for none.
    static uint64_t TablePlace(int32_t table) {
        return static_cast<uint64_t>(int64_t(table) - kFirstPlacedTable);
    }
    std::vector<uint32_t> m_tablePlaces;
    TObjectLinkIndex m_objects;
    // One field table per object table (tables from -1 up; those past the
    // rows share the last), so that other tables' links never crowd a
    // table's probes. A table moving in the vector keeps its slots.
    std::vector<TFieldLinkTable> m_fieldTables;
    TLinkArray m_pendingTables;
    // Object links listed during a run, in order.
    TLinkArray m_pendingObjects;
    std::vector<TDataLink*> m_released;
    // Where the run left null slots.
    std::vector<int32_t> m_dirtyTables;
    std::vector<TObjectId> m_dirtyObjects;
    uint64_t m_nextOrder = 1;
};
