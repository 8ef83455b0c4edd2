/*
 * Folds a text unit by unit into 64 bits; one template serves wide and byte keys alike. An empty
 * key hashes to 0, so it falls in bucket 0 of every map.
 */
#include "lua/FixedHashMap.h"

namespace {

template <class Unit> uint64_t Hash(const Unit* units, size_t count) {
    uint64_t h = 0;
    for (size_t i = 0; i < count; ++i) {
        h += static_cast<uint64_t>(static_cast<int64_t>(units[i]));
        h += h << 10;
        h ^= h >> 6;
    }
    h += h << 3;
    h ^= h >> 11;
    h += h << 15;
    return h;
}

} // namespace

uint64_t OneAtATimeHash(const wxString& key) {
    static_assert(sizeof(wchar_t) == 4, "wide texts hold 32-bit units");
    return Hash(key.wc_str(), key.Len());
}

uint64_t OneAtATimeHash(std::string_view key) {
    return Hash(reinterpret_cast<const signed char*>(key.data()), key.size());
}
