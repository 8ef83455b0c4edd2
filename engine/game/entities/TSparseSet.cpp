#include "game/entities/TSparseSet.h"

#include <utility>

void TSparseSet::GrowSparse(uint32_t entity) {
    m_sparse.resize(entity + 1, kNull);
}

// Also right when the entry is the last one: it is moved onto itself, then
// popped.
void TSparseSet::RemoveAt(uint32_t position) {
    uint32_t entity = m_packed[position];
    MoveLastRecordTo(position);
    uint32_t last = m_packed.back();
    m_packed[position] = last;
    m_sparse[last] = position;
    m_packed.pop_back();
    m_sparse[entity] = kNull;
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
        uint32_t entity = other.m_packed[i];
        uint32_t position = Find(entity);
        if (position == kNull) continue;
        --target;
        if (position != target) SwapPositions(position, target);
    }
}
