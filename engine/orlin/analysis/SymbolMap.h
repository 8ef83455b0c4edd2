#pragma once

// The table keyed by a symbol id that scopes, member tables and the global
// declaration tables use: a fixed number of chained buckets (128 here),
// never resized; a key's bucket is its low bits (the key sign-extended and
// taken as unsigned, modulo the bucket count), and a new entry goes to the
// end of its chain, so walking the table is deterministic. Destroying the
// table frees its entries, never what the values point to.

#include <cstddef>
#include <cstdint>

template <class V> class SymbolMap {
public:
    static constexpr uint32_t kBuckets = 128;

    SymbolMap() = default;
    ~SymbolMap() { Clear(); }
    SymbolMap(const SymbolMap&) = delete;
    SymbolMap& operator=(const SymbolMap&) = delete;

    // The value slot of the key, made (value-initialised) when absent.
    V& FindOrInsert(int16_t key) {
        Entry** link = &buckets[Bucket(key)];
        for (; *link != nullptr; link = &(*link)->next)
            if ((*link)->key == key) return (*link)->value;
        *link = new Entry{key, V(), nullptr};
        ++count;
        return (*link)->value;
    }

    V* Find(int16_t key) const {
        for (Entry* entry = buckets[Bucket(key)]; entry != nullptr; entry = entry->next)
            if (entry->key == key) return &entry->value;
        return nullptr;
    }

    bool Remove(int16_t key) {
        for (Entry** link = &buckets[Bucket(key)]; *link != nullptr; link = &(*link)->next) {
            if ((*link)->key != key) continue;
            Entry* gone = *link;
            *link = gone->next;
            delete gone;
            --count;
            return true;
        }
        return false;
    }

    // Stops at the last entry: a scope's table holds a few, and walking
    // every bucket of each one left was a hundredth of a compile.
    void Clear() {
        for (Entry*& head : buckets) {
            if (count == 0) return;
            while (head != nullptr) {
                Entry* next = head->next;
                delete head;
                head = next;
                --count;
            }
        }
    }

    // fn(key, value) for every entry, bucket by bucket, each chain in order.
    template <class F> void ForEach(F&& fn) const {
        for (Entry* head : buckets)
            for (Entry* entry = head; entry != nullptr; entry = entry->next) fn(entry->key, entry->value);
    }

    size_t Count() const { return count; }
    static uint32_t Bucket(int16_t key) { return static_cast<uint32_t>(static_cast<int32_t>(key)) % kBuckets; }

private:
    struct Entry {
        int16_t key;
        V value;
        Entry* next;
    };

    Entry* buckets[kBuckets] = {};
    size_t count = 0;
};
