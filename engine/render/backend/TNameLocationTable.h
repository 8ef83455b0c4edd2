#pragma once

// Names to locations (or offsets) in a fixed number of buckets chosen by the
// one-at-a-time hash; a bucket's chain keeps the order names were added. The
// shaders cache their location queries here, misses included.

#include <cstdint>
#include <string>
#include <vector>

// Bytes taken as signed 8-bit values, 64-bit unsigned arithmetic.
uint64_t OneAtATimeHash(const char* name);

class TNameLocationTable {
public:
    explicit TNameLocationTable(uint32_t buckets) : m_buckets(buckets) {}

    // Null when the name is not in the table.
    const int32_t* Find(const char* name) const;
    void Add(const char* name, int32_t location);
    uint32_t GetCount() const { return m_count; }

private:
    struct Entry {
        std::string name;
        int32_t location;
    };
    std::vector<std::vector<Entry>> m_buckets;
    uint32_t m_count = 0;

    const std::vector<Entry>& BucketOf(const char* name) const;
};
