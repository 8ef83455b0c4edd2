/*
 * Turns a name into one bucket index and walks that bucket's chain in order, so a lookup compares
 * only names that share the bucket.
 */
#include "render/backend/TNameLocationTable.h"

uint64_t OneAtATimeHash(const char* name) {
    uint64_t h = 0;
    for (const char* p = name; *p != '\0'; ++p) {
        // Sign extension makes high bytes subtract: 0xE9 adds -23 modulo 2^64, whether or not
        // plain char is signed.
        h += uint64_t(int64_t(static_cast<signed char>(*p)));
        h += h << 10;
        h ^= h >> 6;
    }
    h += h << 3;
    h ^= h >> 11;
    h += h << 15;
    return h;
}

const std::vector<TNameLocationTable::Entry>& TNameLocationTable::BucketOf(const char* name) const {
    return m_buckets[OneAtATimeHash(name) % m_buckets.size()];
}

const int32_t* TNameLocationTable::Find(const char* name) const {
    for (const Entry& entry : BucketOf(name))
        if (entry.name == name) return &entry.location;
    return nullptr;
}

void TNameLocationTable::Add(const char* name, int32_t location) {
    auto& bucket = const_cast<std::vector<Entry>&>(BucketOf(name));
    bucket.push_back({name, location});
    ++m_count;
}
