/*
 * Hashes a key to one of the fixed chains and searches that chain by full comparison, so keys that
 * collide stay apart. The order of Entries follows from the hash, the bucket count and the order
 * of insertion.
 */
#include "build/exporters/StringHashMap.h"

uint32_t StringHashMap::BucketOf(const std::string& key) const {
    uint64_t h = 0;
    for (char c : key) {
        if (c == '\0') break;
        // Bytes from 0x80 up count as negative, 0xE9 as -23; reading them unsigned would move
        // non-ASCII keys to other buckets.
        h += uint64_t(int64_t(static_cast<signed char>(c)));
        h += h << 10;
        h ^= h >> 6;
    }
    h += h << 3;
    h ^= h >> 11;
    h += h << 15;
    return uint32_t(h % m_buckets.size());
}

std::string& StringHashMap::operator[](const std::string& key) {
    auto& chain = m_buckets[BucketOf(key)];
    for (auto& entry : chain)
        if (entry.first.size() == key.size() && entry.first == key) return entry.second;
    // Growing a chain can move its entries, so a reference returned earlier may dangle after a new
    // key is added.
    chain.emplace_back(key, std::string());
    ++m_count;
    return chain.back().second;
}

std::vector<std::pair<std::string, std::string>> StringHashMap::Entries() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& chain : m_buckets) out.insert(out.end(), chain.begin(), chain.end());
    return out;
}
