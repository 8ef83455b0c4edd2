// A chained hash map with a fixed number of buckets that never rehashes: the
// engine's name tables (command flags, commands, built-in globals). Their
// walking order (bucket 0 upwards, each chain from its head, new keys at the
// chain's end) decides which of several messages is logged first, so the
// hash and the bucket count are part of the behaviour, not a detail. The
// buckets are made on the first insertion: an empty map costs no allocation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/wxString.h"

// One-at-a-time hash in 64 bits; wide texts hash their 32-bit units and byte
// texts their bytes, each taken as a signed value.
uint64_t OneAtATimeHash(const wxString& key);
uint64_t OneAtATimeHash(std::string_view key);

template <class Key, class Value, size_t Buckets> class TFixedHashMap {
    static_assert(Buckets > 0);

public:
    struct Entry {
        Key key;
        Value value;
    };

    // Lookups take the key or anything that hashes and compares like it (a
    // string_view for byte keys), so a lookup by a C string copies nothing.
    template <class View> Value* Find(const View& key) {
        Entry* entry = FindEntry(key);
        return entry ? &entry->value : nullptr;
    }
    template <class View> const Value* Find(const View& key) const {
        return const_cast<TFixedHashMap*>(this)->Find(key);
    }
    template <class View> bool Contains(const View& key) const { return Find(key) != nullptr; }

    // Adds the key at the end of its chain; false (nothing changed) when the
    // key is there already.
    bool Insert(const Key& key, Value value) {
        if (FindEntry(key)) return false;
        Chain(key).push_back(Entry{key, std::move(value)});
        ++m_count;
        return true;
    }
    // Insert, or replaces the value of a key that is there.
    void Set(const Key& key, Value value) {
        if (Entry* entry = FindEntry(key))
            entry->value = std::move(value);
        else
            Insert(key, std::move(value));
    }

    size_t Count() const { return m_count; }
    void Clear() {
        m_buckets.reset();
        m_count = 0;
    }

    // Visits every entry in index order.
    template <class Visit> void ForEach(Visit&& visit) const {
        if (!m_buckets) return;
        for (size_t b = 0; b < Buckets; ++b)
            for (const Entry& entry : m_buckets[b])
                visit(entry.key, entry.value);
    }

    template <class View> size_t BucketOf(const View& key) const { return OneAtATimeHash(key) % Buckets; }

private:
    std::vector<Entry>& Chain(const Key& key) {
        if (!m_buckets) m_buckets = std::make_unique<std::vector<Entry>[]>(Buckets);
        return m_buckets[BucketOf(key)];
    }
    template <class View> Entry* FindEntry(const View& key) {
        if (!m_buckets) return nullptr;
        for (Entry& entry : m_buckets[BucketOf(key)])
            if (entry.key == key) return &entry;
        return nullptr;
    }

    size_t m_count = 0;
    std::unique_ptr<std::vector<Entry>[]> m_buckets;
};
