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
        m_size = static_cast<size_t>(kept - begin());
        return first;
    }
    void clear() { m_size = 0; }

private:
    TDataLink** Data() { return m_capacity > 1 ? m_heap : &m_first; }
    void Grow() {
        const size_t capacity = m_capacity * 2;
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
    size_t m_size = 0;
    size_t m_capacity = 1;
};

struct TObjectIdHash {
    size_t operator()(const TObjectId& id) const { return std::hash<int64_t>()(id.ToKey()); }
};

class TLinkRegistry {
public:
    using TLinkArray = TDataLinkArray;

    // The links of one object: all of them, and the same links by the field
    // they are narrowed to (-1: the whole object).
    struct TObjectLinks {
        TLinkArray all;
        // Every field's delivery looks for these too: kept apart, not
        // searched for among the fields.
        TLinkArray whole;
        // Each field's id beside its array, in one block: a delivery finds
        // its field and reaches the array without a further jump.
        struct TFieldLinks {
            int32_t field;
            TLinkArray links;
        };
        std::vector<TFieldLinks> byField;

        // Null when no link was ever narrowed to the field (for -1: when
        // there is no whole-object link).
        TLinkArray* Field(int32_t field);
        TLinkArray& AddField(int32_t field);
        template <class Visit> void ForEachFieldArray(Visit&& visit) {
            visit(whole);
            for (TFieldLinks& slot : byField) visit(slot.links);
        }
    };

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
    void DropEntry(const TObjectId& key) { m_objects.erase(key); }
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
    std::unordered_map<TObjectId, TObjectLinks, TObjectIdHash> m_objects;
    TLinkArray m_pendingTables;
    // Object links listed during a run, in order.
    TLinkArray m_pendingObjects;
    std::vector<TDataLink*> m_released;
    // Where the run left null slots.
    std::vector<int32_t> m_dirtyTables;
    std::vector<TObjectId> m_dirtyObjects;
    uint64_t m_nextOrder = 1;
};
