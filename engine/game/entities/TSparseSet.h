#pragma once

// The storage under every component pool: a set of 32-bit entity ids kept
// twice, packed (dense, in insertion order, what systems walk) and sparse (the
// packed position of each id, indexed by the id's low 20 bits). Lookups are
// two array reads; removal moves the last packed entry into the gap (swap and
// pop), so the packed order is not stable. A derived pool keeps its records
// parallel to the packed ids through the two record hooks.
//
// Ids above 0xFFFFF would share a sparse slot with a smaller id; the set
// refuses to insert them and never reports them as present.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <vector>

class TSparseSet {
public:
    static constexpr uint32_t kIndexMask = 0xFFFFF;
    static constexpr uint32_t kNull = 0xFFFFFFFF;

    TSparseSet() = default;
    virtual ~TSparseSet() = default;
    TSparseSet(const TSparseSet&) = delete;
    TSparseSet& operator=(const TSparseSet&) = delete;

    static bool FitsIndex(uint32_t entity) { return entity <= kIndexMask; }

    // The packed position of the entity, or kNull.
    uint32_t Find(uint32_t entity) const {
        uint32_t slot = entity & kIndexMask;
        if (slot >= m_sparse.size()) return kNull;
        uint32_t position = m_sparse[slot];
        if (position == kNull || m_packed[position] != entity) return kNull;
        return position;
    }
    bool Contains(uint32_t entity) const { return Find(entity) != kNull; }

    size_t Size() const { return m_packed.size(); }
    bool Empty() const { return m_packed.empty(); }
    uint32_t EntityAt(size_t position) const { return m_packed[position]; }

    // Swap and pop; false when the entity is not in the set.
    bool Remove(uint32_t entity) {
        uint32_t position = Find(entity);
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

protected:
    // Appends the entity; false (and nothing changes) when it is present or
    // does not fit 20 bits.
    bool Push(uint32_t entity) {
        if (!FitsIndex(entity) || Contains(entity)) return false;
        Append(entity);
        return true;
    }
    // The same for an entity known to fit and to be absent.
    void Append(uint32_t entity) {
        if (entity >= m_sparse.size()) GrowSparse(entity);
        m_sparse[entity] = static_cast<uint32_t>(m_packed.size());
        m_packed.push_back(entity);
    }
    // Removes and returns the last packed entity, or kNull when empty.
    uint32_t PopLast() {
        if (m_packed.empty()) return kNull;
        uint32_t entity = m_packed.back();
        MoveLastRecordTo(m_packed.size() - 1);
        m_packed.pop_back();
        m_sparse[entity] = kNull;
        return entity;
    }

private:
    // Position k receives the entry that order[k] names; order is consumed.
    void ApplyOrder(std::vector<size_t>& order);
    void GrowSparse(uint32_t entity);
    void RemoveAt(uint32_t position);
    void SwapPositions(size_t a, size_t b);

    // Keep the records of a derived pool parallel to the packed ids.
    virtual void MoveLastRecordTo(size_t) {}
    virtual void SwapRecords(size_t, size_t) {}

    std::vector<uint32_t> m_packed;
    std::vector<uint32_t> m_sparse;
};

// The released ids of the registry, handed out again last in, first out.
class TFreeIdSet final : public TSparseSet {
public:
    // False when the id was already in the set (it is not added twice).
    bool Insert(uint32_t id) { return Push(id); }
    // The last id inserted, or kNull when empty.
    uint32_t Pop() { return PopLast(); }
};
