#pragma once

// The storage under every component pool: a set of 32-bit entity ids kept
// twice, packed (dense, in insertion order, what systems walk) and sparse (the
// packed position of each id, indexed by the id's low 20 bits). Lookups are
// two array reads; removal moves the last packed entry into the gap (swap and
// pop), so the packed order is not stable. A derived pool keeps its records
// parallel to the packed ids through the record hooks.
//
// Ids above 0xFFFFF would share a sparse slot with a smaller id; the set
// refuses to insert them and never reports them as present. A sparse entry is
// trusted only when it points inside the packed ids at the same id, so
// removal leaves the entry of the removed id as it is.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <numeric>
#include <vector>

// Plain values indexed by entity id or packed position, at most one per
// 20-bit id. Growth is out of line and by half again, so the code that
// indexes the array stays small enough to inline, and ids handed out one
// after another do not resize it on every call.
template <class T> class TIdArray {
public:
    static constexpr uint32_t kLimit = 0x100000;

    uint32_t Size() const { return m_size; }
    T& operator[](size_t i) { return m_data[i]; }
    const T& operator[](size_t i) const { return m_data[i]; }

    // Makes index valid; the new entries hold fill.
    [[gnu::noinline]] void GrowToHold(uint32_t index, T fill) {
        const uint32_t size = std::min(std::max(index + 1, m_size + m_size / 2 + 16), kLimit);
        std::unique_ptr<T[]> data(new T[size]);
        std::copy(m_data.get(), m_data.get() + m_size, data.get());
        std::fill(data.get() + m_size, data.get() + size, fill);
        m_data = std::move(data);
        m_size = size;
    }

private:
    std::unique_ptr<T[]> m_data;
    uint32_t m_size = 0;
};

// One word per entity id naming the pools that hold it (bit i: the pool of
// component type i), for the first 63 types, and in the top bit whether the
// id is live. Destroy then visits only the pools the entity is in. Each pool
// sets and clears its own bit as it gains and loses entities, so the words
// cannot drift from the pools whichever way a pool is changed.
class TEntityMasks {
public:
    static constexpr uint32_t kMaskedTypes = 63;
    static constexpr uint64_t kLive = uint64_t{1} << kMaskedTypes;

    static uint64_t TypeBit(uint32_t typeIndex) {
        return typeIndex < kMaskedTypes ? uint64_t{1} << typeIndex : 0;
    }

    uint64_t Get(uint32_t entity) const { return entity < m_words.Size() ? m_words[entity] : 0; }
    // Ids below this have a word.
    uint32_t Size() const { return m_words.Size(); }
    void Hold(uint32_t entity) {
        if (entity >= m_words.Size()) [[unlikely]]
            m_words.GrowToHold(entity, 0);
    }
    // The word of an entity that Hold was called for.
    uint64_t& operator[](uint32_t entity) { return m_words[entity]; }

private:
    TIdArray<uint64_t> m_words;
};

class TSparseSet {
public:
    static constexpr uint32_t kIndexMask = 0xFFFFF;
    static constexpr uint32_t kNull = 0xFFFFFFFF;

    TSparseSet() = default;
    // recordsNeedNoDestructor: the newest entry can leave without a call
    // into the derived pool.
    explicit TSparseSet(bool recordsNeedNoDestructor) : m_recordsNeedNoDestructor(recordsNeedNoDestructor) {}
    virtual ~TSparseSet() = default;
    TSparseSet(const TSparseSet&) = delete;
    TSparseSet& operator=(const TSparseSet&) = delete;

    static bool FitsIndex(uint32_t entity) { return entity <= kIndexMask; }

    // The packed position of the entity, or kNull.
    uint32_t Find(uint32_t entity) const {
        const uint32_t slot = entity & kIndexMask;
        if (slot >= m_sparse.Size()) return kNull;
        const uint32_t position = m_sparse[slot];
        return position < m_size && m_packed[position] == entity ? position : kNull;
    }
    bool Contains(uint32_t entity) const { return Find(entity) != kNull; }

    size_t Size() const { return m_size; }
    bool Empty() const { return m_size == 0; }
    uint32_t EntityAt(size_t position) const { return m_packed[position]; }

    // Swap and pop; false when the entity is not in the set.
    bool Remove(uint32_t entity) {
        const uint32_t position = Find(entity);
        if (position == kNull) return false;
        RemoveAt(position);
        return true;
    }

    // Reorders the set: before(a, b) compares the entries at packed positions
    // a and b as they stand now and is true when a must come first. The order
    // is computed on an index list and then applied in place, cycle by cycle,
    // so each entry and its record move once per cycle step.
    template <class Before> void Sort(Before before) {
        std::vector<size_t> order(Size());
        std::iota(order.begin(), order.end(), size_t{0});
        std::sort(order.begin(), order.end(), before);
        ApplyOrder(order);
    }

    // Arranges the entities this set shares with other in other's packed
    // order, at the top of this set's packed array (walked last to first they
    // come first); the others end up below them in no particular order.
    void SortAs(const TSparseSet& other);

    // From now on the set keeps this bit of the masks in step with its
    // members (and the masks hold a word for every id its sparse array
    // covers); a type beyond the masked ones has no bit and is not linked.
    // Only while the set is empty.
    void LinkMasks(TEntityMasks* masks, uint64_t bit) {
        m_masks = bit ? masks : nullptr;
        m_maskBit = bit;
    }

protected:
    // Appends an entity known to fit 20 bits and to be absent; returns its
    // packed position. A derived pool's records then have room for one more.
    uint32_t Append(uint32_t entity) {
        if (!HasRoomFor(entity)) [[unlikely]]
            GrowToAppend(entity);
        return AppendWithRoom(entity);
    }
    // Whether Append would grow nothing.
    bool HasRoomFor(uint32_t entity) const { return entity < m_sparse.Size() && m_size < m_packed.Size(); }
    uint32_t AppendWithRoom(uint32_t entity) {
        const uint32_t position = AppendIdWithRoom(entity);
        if (m_masks) (*m_masks)[entity] |= m_maskBit;
        return position;
    }
    // The same, leaving the entity's mask word to the registry, which sets
    // the bit from the word it holds in a register: one store where going
    // through the masks would read the word back from memory first.
    uint32_t AppendIdWithRoom(uint32_t entity) {
        const uint32_t position = m_size++;
        m_sparse[entity] = position;
        m_packed[position] = entity;
        return position;
    }
    void RemoveAt(uint32_t position) {
        const uint32_t entity = m_packed[position];
        RemoveIdAt(position);
        MoveLastRecordTo(position);
        if (m_masks) (*m_masks)[entity] &= ~m_maskBit;
    }
    // For the registry's Destroy (below), with whether the records need no
    // destructor given by a caller that knows their type.
    void RemoveForDestroy(uint32_t entity, bool recordsNeedNoDestructor) {
        const uint32_t position = m_sparse[entity];
        if (position + 1 == m_size && recordsNeedNoDestructor)
            m_size = position;
        else
            RemoveAtForDestroy(position);
    }
    // The ids' part of the removal.
    void RemoveIdAt(uint32_t position) {
        const uint32_t last = m_packed[--m_size];
        // Entities mostly leave newest first, and the newest is already last.
        if (position != m_size) {
            m_packed[position] = last;
            m_sparse[last] = position;
        }
    }

private:
    friend class TEntityRegistry;
    // For the registry's Destroy: the entity is known to be here, and the
    // registry clears the entity's whole mask word afterwards, so this bit is
    // left as it is. Entities mostly leave newest first; when the newest
    // leaves and its record needs no destructor, dropping it from the count
    // is all there is to do, with no call through the pool's type.
    void RemoveForDestroy(uint32_t entity) { RemoveForDestroy(entity, m_recordsNeedNoDestructor); }
    virtual void RemoveAtForDestroy(uint32_t position) {
        RemoveIdAt(position);
        MoveLastRecordTo(position);
    }

    [[gnu::noinline]] void GrowToAppend(uint32_t entity);
    // Position k receives the entry that order[k] names; order is consumed.
    void ApplyOrder(std::vector<size_t>& order);
    void SwapPositions(size_t a, size_t b);

    // Keep the records of a derived pool parallel to the packed ids; the
    // pool has as many records as the set has ids.
    virtual void MoveLastRecordTo(size_t) {}
    virtual void SwapRecords(size_t, size_t) {}
    // Makes room for as many records as there is room for ids, so that
    // appending a record never has to grow anything.
    virtual void ReserveRecords(size_t) {}

    TIdArray<uint32_t> m_packed; // entries from m_size on are spare room
    uint32_t m_size = 0;
    TIdArray<uint32_t> m_sparse;
    TEntityMasks* m_masks = nullptr;
    uint64_t m_maskBit = 0;
    bool m_recordsNeedNoDestructor = true;
};

// The released ids of the registry, handed out again last in, first out.
// The registry pushes only live ids and marks an id live when it pops it, so
// no id is ever stacked twice.
class FreeIdSet {
public:
    void Push(uint32_t id) {
        if (m_count == m_ids.Size()) [[unlikely]]
            m_ids.GrowToHold(m_count, TSparseSet::kNull);
        m_ids[m_count++] = id;
    }
    // The last id pushed, or kNull when empty.
    uint32_t Pop() { return m_count == 0 ? TSparseSet::kNull : m_ids[--m_count]; }
    // The last id pushed, and dropping it: only when not empty.
    uint32_t Top() const { return m_ids[m_count - 1]; }
    void Drop() { --m_count; }
    bool Empty() const { return m_count == 0; }

private:
    TIdArray<uint32_t> m_ids; // entries from m_count on are spare room
    uint32_t m_count = 0;
};
