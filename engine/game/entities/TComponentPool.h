#pragma once

// One component type's records, stored by value in the packed order of their
// entities. Records move when other entities leave the pool or the pool is
// sorted: keep an entity id, not a record pointer, across such calls.

#include "game/entities/TSparseSet.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

// Room for a pool's records; how many are live is the pool's count of ids,
// so that the set can drop the newest record of a type without destructor
// by itself. Unlike std::vector, whose append carries its reallocation
// inline, this grows only when asked to, out of line: the pool's append then
// stays small enough to inline into every Emplace.
template <class T> class TRecordStore {
public:
    TRecordStore() = default;
    ~TRecordStore() { std::allocator<T>().deallocate(m_data, m_capacity); }
    TRecordStore(const TRecordStore&) = delete;
    TRecordStore& operator=(const TRecordStore&) = delete;

    T& operator[](size_t i) { return m_data[i]; }

    // Only below the capacity.
    T* Construct(size_t i, T&& record) { return ::new (static_cast<void*>(m_data + i)) T(std::move(record)); }
    void Destroy(size_t i) { std::destroy_at(m_data + i); }

    // Moves the first count records into room for capacity.
    [[gnu::noinline]] void Reserve(size_t capacity, size_t count) {
        if (capacity <= m_capacity) return;
        T* data = std::allocator<T>().allocate(capacity);
        std::uninitialized_move_n(m_data, count, data);
        std::destroy_n(m_data, count);
        std::allocator<T>().deallocate(m_data, m_capacity);
        m_data = data;
        m_capacity = capacity;
    }

private:
    T* m_data = nullptr;
    size_t m_capacity = 0;
};

template <class T> class TComponentPool final : public TSparseSet {
public:
    TComponentPool() : TSparseSet(std::is_trivially_destructible_v<T>) {}
    ~TComponentPool() override {
        for (size_t i = 0; i < Size(); ++i)
            m_records.Destroy(i);
    }

    // The entity's record, or null.
    T* Find(uint32_t entity) {
        uint32_t position = TSparseSet::Find(entity);
        return position == kNull ? nullptr : &m_records[position];
    }
    T& RecordAt(size_t position) { return m_records[position]; }

    // Appends a record for an entity the pool does not hold yet; null (and
    // nothing changes) when it holds one or the id does not fit 20 bits.
    T* Emplace(uint32_t entity, T record) {
        if (!FitsIndex(entity) || Contains(entity)) return nullptr;
        return Append(entity, std::move(record));
    }
    // The same for an entity known to fit 20 bits and to have no record.
    T* Append(uint32_t entity, T record) {
        return m_records.Construct(TSparseSet::Append(entity), std::move(record));
    }
    using TSparseSet::HasRoomFor;

private:
    friend class TEntityRegistry;
    // For the registry, when HasRoomFor(entity): the registry sets the
    // entity's bit in the masks itself.
    T* AppendWithRoomLeavingMask(uint32_t entity, T record) {
        return m_records.Construct(TSparseSet::AppendIdWithRoom(entity), std::move(record));
    }

    // The ids have left already: the last record, at the new count, fills
    // the gap at position unless it is the gap, and its old place goes.
    void MoveLastRecordTo(size_t position) override {
        const size_t last = Size();
        if (position != last) m_records[position] = std::move(m_records[last]);
        m_records.Destroy(last);
    }
    // Destroy's removal with T known: whether the record needs a destructor
    // is a constant, and moving the last record into a gap a direct call.
    void RemoveForDestroy(uint32_t entity) {
        TSparseSet::RemoveForDestroy(entity, std::is_trivially_destructible_v<T>);
    }

    // In this final class the record move is a direct call and inlined.
    void RemoveAtForDestroy(uint32_t position) override {
        RemoveIdAt(position);
        MoveLastRecordTo(position);
    }
    void SwapRecords(size_t a, size_t b) override {
        using std::swap;
        swap(m_records[a], m_records[b]);
    }
    void ReserveRecords(size_t capacity) override { m_records.Reserve(capacity, Size()); }

    TRecordStore<T> m_records;
};
