// A table's index from object id to position in its object array: 4096
// buckets chosen by id modulo 4096, each a page of positions indexed by id
// divided by 4096. Ids are 24-bit values below 8,388,608, so a page holds at
// most 2048 positions and every lookup is two array reads, however many
// objects the table holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TObjectIdIndex {
public:
    static constexpr int32_t kBucketCount = 4096;
    static constexpr int32_t kIdLimit = 1 << 23; // ids run from 0 to kIdLimit - 1

    static bool IsValidId(int32_t id) { return id >= 0 && id < kIdLimit; }

    // Position of the id, or -1.
    int32_t Find(int32_t id) const {
        if (!IsValidId(id)) return -1;
        const std::vector<int32_t>& page = m_buckets[id % kBucketCount];
        size_t slot = static_cast<size_t>(id / kBucketCount);
        return slot < page.size() ? page[slot] : -1;
    }
    // Enters or overwrites the id's position. The id must be valid.
    void Set(int32_t id, int32_t position);
    void Erase(int32_t id);
    void Clear();
    uint64_t GetEntryCount() const { return m_entryCount; }
    // The first id from start upward (wrapping below limit) that is not
    // entered; -1 when every id below limit is taken.
    int32_t FindFreeId(int32_t start, int32_t limit = kIdLimit) const;

private:
    std::vector<int32_t> m_buckets[kBucketCount];
    uint64_t m_entryCount = 0;
};
