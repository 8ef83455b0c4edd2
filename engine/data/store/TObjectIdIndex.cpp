#include "data/store/TObjectIdIndex.h"

#include <algorithm>

void TObjectIdIndex::Set(int32_t id, int32_t position) {
    size_t row = static_cast<uint32_t>(id) / kBucketCount;
    if (row >= m_rows.size()) m_rows.resize(row + 1);
    if (!m_rows[row]) {
        m_rows[row] = std::make_unique<int32_t[]>(kBucketCount);
        std::fill_n(m_rows[row].get(), kBucketCount, -1);
    }
    int32_t& slot = m_rows[row][static_cast<uint32_t>(id) % kBucketCount];
    if (slot < 0) ++m_entryCount;
    slot = position;
}

void TObjectIdIndex::Erase(int32_t id) {
    if (!IsValidId(id) || Find(id) < 0) return;
    m_rows[static_cast<uint32_t>(id) / kBucketCount][static_cast<uint32_t>(id) % kBucketCount] = -1;
    --m_entryCount;
}

void TObjectIdIndex::Clear() {
    m_rows.clear();
    m_entryCount = 0;
}

int32_t TObjectIdIndex::FindFreeId(int32_t start, int32_t limit) const {
    for (int32_t n = 0, id = start; n < limit; ++n, id = id + 1 < limit ? id + 1 : 0)
        if (Find(id) < 0) return id;
    return -1;
}
