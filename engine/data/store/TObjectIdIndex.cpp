#include "data/store/TObjectIdIndex.h"

void TObjectIdIndex::Set(int32_t id, int32_t position) {
    std::vector<int32_t>& page = m_buckets[id % kBucketCount];
    size_t slot = static_cast<size_t>(id / kBucketCount);
    if (slot >= page.size()) page.resize(slot + 1, -1);
    if (page[slot] < 0) ++m_entryCount;
    page[slot] = position;
}

void TObjectIdIndex::Erase(int32_t id) {
    if (!IsValidId(id)) return;
    std::vector<int32_t>& page = m_buckets[id % kBucketCount];
    size_t slot = static_cast<size_t>(id / kBucketCount);
    if (slot >= page.size() || page[slot] < 0) return;
    page[slot] = -1;
    --m_entryCount;
}

void TObjectIdIndex::Clear() {
    for (std::vector<int32_t>& page : m_buckets)
        std::vector<int32_t>().swap(page);
    m_entryCount = 0;
}

int32_t TObjectIdIndex::FindFreeId(int32_t start, int32_t limit) const {
    for (int32_t n = 0, id = start; n < limit; ++n, id = id + 1 < limit ? id + 1 : 0)
        if (Find(id) < 0) return id;
    return -1;
}
