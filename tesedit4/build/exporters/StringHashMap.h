#pragma once

// The editor's small string-to-string map: a fixed number of buckets, never
// rehashed, so that iterating it gives an order callers may rely on (the
// version strings of a Windows executable are written in it).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class StringHashMap {
public:
    explicit StringHashMap(uint32_t buckets = 128) : m_buckets(buckets == 0 ? 1 : buckets) {}

    // An absent key is added with an empty value first.
    std::string& operator[](const std::string& key);
    size_t Count() const { return m_count; }
    uint32_t BucketOf(const std::string& key) const;
    // Buckets first to last, each chain from its head.
    std::vector<std::pair<std::string, std::string>> Entries() const;

private:
    std::vector<std::vector<std::pair<std::string, std::string>>> m_buckets;
    size_t m_count = 0;
};
