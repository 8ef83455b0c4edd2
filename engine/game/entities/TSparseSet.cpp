#include "game/entities/TSparseSet.h"

#include <utility>

void TSparseSet::GrowToAppend(uint32_t entity) {
    if (entity >= m_sparse.Size()) m_sparse.GrowToHold(entity, kNull);
    if (m_size == m_packed.Size()) {
        m_packed.GrowToHold(m_size, kNull);
        ReserveRecords(m_packed.Size());
    }
    if (m_masks) m_masks->Hold(m_sparse.Size() - 1);
}

void TSparseSet::SwapPositions(size_t a, size_t b) {
    std::swap(m_packed[a], m_packed[b]);
    m_sparse[m_packed[a]] = static_cast<uint32_t>(a);
    m_sparse[m_packed[b]] = static_cast<uint32_t>(b);
    SwapRecords(a, b);
}

// Walking a cycle k -> order[k] -> ... -> k with swaps: after the swap of cur
// and next, position cur holds its final entry and the entry that started at
// k travels on to next, until it reaches the position that asks for it.
void TSparseSet::ApplyOrder(std::vector<size_t>& order) {
    for (size_t start = 0; start < order.size(); ++start) {
        size_t current = start;
        while (order[current] != start) {
            size_t next = order[current];
            SwapPositions(current, next);
            order[current] = current;
            current = next;
        }
        order[current] = current;
    }
}

void TSparseSet::SortAs(const TSparseSet& other) {
    size_t target = Size();
    for (size_t i = other.Size(); i-- > 0 && target > 0;) {
        uint32_t entity = other.EntityAt(i);
        uint32_t position = Find(entity);
        if (position == kNull) continue;
        --target;
        if (position != target) SwapPositions(position, target);
    }
}
