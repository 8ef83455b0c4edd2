#pragma once

// One component type's records, stored by value in the packed order of their
// entities. Records move when other entities leave the pool or the pool is
// sorted: keep an entity id, not a record pointer, across such calls.

#include "game/entities/TSparseSet.h"

#include <utility>
#include <vector>

template <class T> class TComponentPool final : public TSparseSet {
public:
    // The entity's record, or null.
    T* Find(uint32_t entity) {
        uint32_t position = TSparseSet::Find(entity);
        return position == kNull ? nullptr : &m_records[position];
    }
    T& RecordAt(size_t position) { return m_records[position]; }

    // Appends a record for an entity the pool does not hold yet; null (and
    // nothing changes) when it holds one or the id does not fit 20 bits.
    T* Emplace(uint32_t entity, T record) {
        if (!Push(entity)) return nullptr;
        m_records.push_back(std::move(record));
        return &m_records.back();
    }
    // The same for an entity known to fit 20 bits and to have no record.
    T* Append(uint32_t entity, T record) {
        TSparseSet::Append(entity);
        m_records.push_back(std::move(record));
        return &m_records.back();
    }

private:
    void MoveLastRecordTo(size_t position) override {
        if (position + 1 != m_records.size()) m_records[position] = std::move(m_records.back());
        m_records.pop_back();
    }
    void SwapRecords(size_t a, size_t b) override {
        using std::swap;
        swap(m_records[a], m_records[b]);
    }

    std::vector<T> m_records;
};
