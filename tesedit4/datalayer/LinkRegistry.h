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

// The links of one object: all of them, and the same links by the field
// they are narrowed to (-1: the whole object). What a field's delivery reads
// comes first, in one cache line: the whole-object links, where the field
// arrays are and the ids of the first fields, so that finding a field's
// array reads no further memory than the array itself.
struct alignas(64) TObjectLinks {
    using TLinkArray = TDataLinkArray;
    static constexpr size_t kQuickFields = 11;

    // Every field's delivery looks for these too: kept apart, not searched
    // for among the fields.
    TLinkArray whole;
    struct TFieldLinks {
        int32_t field;
        TLinkArray links;
    };
    // One array per field a link was ever narrowed to, in the order of the
    // first such link.
    std::vector<TFieldLinks> byField;
    // The ids of byField's first quickCount entries, in its order; the
    // quick entries end at the first field whose id is no uint16_t.
    uint16_t quickIds[kQuickFields] = {};
    uint8_t quickCount = 0;
    TLinkArray all;

    // Null when no link was ever narrowed to the field (for -1: when there
    // is no whole-object link).
    TLinkArray* Field(int32_t field) {
        if (field == -1) return whole.empty() ? nullptr : &whole;
        for (size_t i = 0; i < quickCount; ++i)
            if (quickIds[i] == field) return &byField[i].links;
        for (size_t i = quickCount; i < byField.size(); ++i)
            if (byField[i].field == field) return &byField[i].links;
        return nullptr;
    }
    TLinkArray& AddField(int32_t field);
    template <class Visit> void ForEachFieldArray(Visit&& visit) {
        visit(whole);
        for (TFieldLinks& slot : byField) visit(slot.links);
    }
};

// The object links by object id. A table's ids are small and handed out
// mostly in order, so each table keeps rows of consecutive ids, each row
// made on first use and freed when its last entry goes: a delivery finds an
// object's links by two array reads, with no hashing, and the entries of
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
    std::vector<TLinkArray*> AllTableArrays();
    // After the walk of an object's deletion: its entry goes.
    void DropEntry(const TObjectId& key) { m_objects.Erase(key); }
    // The end of a run: pending entries join, released links are freed.
    void FinishRun();

    bool deferring = false;
    bool running = false;

private:
    void Unlist(TDataLink* link);
    void AppendObjectLink(TObjectLinks& entry, TDataLink* link);
    bool NullOrErase(TLinkArray& array, TDataLink* link);

    // The table links by table: a few dozen tables, looked for on every
    // delivery, so the ids stay in one short run of ints beside their arrays.
    TLinkArray& TableSlot(int32_t table);
    std::vector<int32_t> m_tableIds;
    std::vector<TLinkArray> m_tables;
    TObjectLinkIndex m_objects;
    TLinkArray m_pendingTables;
    // Object links listed during a run, in order.
    TLinkArray m_pendingObjects;
    std::vector<TDataLink*> m_released;
    // Where the run left null slots.
    std::vector<int32_t> m_dirtyTables;
    std::vector<TObjectId> m_dirtyObjects;
    uint64_t m_nextOrder = 1;
};
