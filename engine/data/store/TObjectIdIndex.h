// A table's index from object id to position in its object array: 4096
// buckets chosen by id modulo 4096, where bucket b holds the positions of the
// ids b, b + 4096, b + 8192 and so on. The buckets are stored interleaved, one
// row of 4096 positions per id / 4096, so that consecutive ids (the common
// case: ids are handed out in order) sit next to each other in memory. Ids are
// 24-bit values below 8,388,608: at most 2048 rows, each made on first use,
// and every lookup is two array reads however many objects the table holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class TObjectIdIndex {
public:
    static constexpr int32_t kBucketCount = 4096;
    static constexpr int32_t kIdLimit = 1 << 23; // ids run from 0 to kIdLimit - 1

    static bool IsValidId(int32_t id) { return id >= 0 && id < kIdLimit; }

    // Position of the id, or -1.
    int32_t Find(int32_t id) const {
        size_t row = static_cast<uint32_t>(id) / kBucketCount;
        if (row >= m_rows.size() || !m_rows[row]) return -1;
        return m_rows[row][static_cast<uint32_t>(id) % kBucketCount];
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
    std::vector<std::unique_ptr<int32_t[]>> m_rows;
    uint64_t m_entryCount = 0;
};
