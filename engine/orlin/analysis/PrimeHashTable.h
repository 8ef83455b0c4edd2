#pragma once

// The open table for per-token lookups that are cleared and refilled on every
// keystroke: each bucket holds its first entry in place, further entries of a
// chain come from a node pool, and clearing hands the pooled nodes back to
// the pool's free list, so a refill of the same size allocates nothing. The
// bucket count is an odd number that no prime up to 31 divides, which spreads
// the dense token indexes used as keys (a key hashes to itself).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace prime_hash {

constexpr uint64_t kMinBuckets = 31;
constexpr uint64_t kFirstBlock = 32;
constexpr uint64_t kMaxBlock = 1000000;

inline bool HasSmallPrimeFactor(uint64_t n) {
    for (uint64_t prime : {3u, 5u, 7u, 11u, 13u, 17u, 19u, 23u, 29u, 31u})
        if (n % prime == 0) return true;
    return false;
}

// The smallest odd number not below n that no small prime divides (0 when
// there is none below the top of the range).
inline uint64_t BucketCountFrom(uint64_t n) {
    for (uint64_t candidate = n | 1; candidate >= n; candidate += 2)
        if (!HasSmallPrimeFactor(candidate)) return candidate;
    return 0;
}

inline uint64_t InitialBucketCount(uint64_t requested) {
    return requested < 32 ? kMinBuckets : BucketCountFrom(requested);
}

inline uint64_t GrownBucketCount(uint64_t old) {
    if (2 * old <= kMinBuckets) return kMinBuckets;
    return BucketCountFrom(2 * old + 1);
}

} // namespace prime_hash

template <class K, class V> class PrimeHashTable {
public:
    struct Entry {
        Entry* next;
        uint64_t hash;
        K key;
        V value;
    };

    PrimeHashTable() = default;
    explicit PrimeHashTable(uint64_t requested) { Init(requested); }
    ~PrimeHashTable() { Release(); }
    PrimeHashTable(const PrimeHashTable&) = delete;
    PrimeHashTable& operator=(const PrimeHashTable&) = delete;

    // Every bucket empty, no pool; the old contents are dropped.
    void Init(uint64_t requested) {
        Release();
        bucketCount = prime_hash::InitialBucketCount(requested);
        entries = AllocateEntries(bucketCount);
        count = 0;
    }

    void InsertOrAssign(uint64_t hash, K key, V value) {
        if (entries == nullptr) Init(0);
        Entry* slot = &entries[hash % bucketCount];
        if (IsEmpty(*slot)) {
            Place(*slot, hash, key, std::move(value));
            ++count;
            return;
        }
        for (Entry* entry = slot; entry != nullptr; entry = entry->next) {
            if (entry->hash == hash && entry->key == key) {
                entry->value = std::move(value);
                return;
            }
        }
        if (count >= bucketCount) Grow();
        Link(entries, pool, hash, key, std::move(value));
        ++count;
    }

    V* Find(uint64_t hash, K key) const {
        if (entries == nullptr) return nullptr;
        Entry* slot = &entries[hash % bucketCount];
        if (IsEmpty(*slot)) return nullptr;
        for (Entry* entry = slot; entry != nullptr; entry = entry->next)
            if (entry->hash == hash && entry->key == key) return &entry->value;
        return nullptr;
    }

    // The keys hash to themselves.
    void InsertOrAssign(K key, V value) { InsertOrAssign(static_cast<uint64_t>(key), key, std::move(value)); }
    V* Find(K key) const { return Find(static_cast<uint64_t>(key), key); }

    // Keeps the array and the pool's blocks for the next fill.
    void Clear() {
        uint64_t seen = 0;
        for (uint64_t i = 0; i < bucketCount && seen < count; ++i) {
            Entry& slot = entries[i];
            if (IsEmpty(slot)) continue;
            for (Entry* node = slot.next; node != nullptr;) {
                Entry* next = node->next;
                node->value = V();
                pool.Release(node);
                node = next;
                ++seen;
            }
            slot.value = V();
            slot.next = EmptyMark();
            ++seen;
        }
        count = 0;
    }

    // fn(key, value) for every entry, bucket by bucket.
    template <class F> void ForEach(F&& fn) const {
        for (uint64_t i = 0; i < bucketCount; ++i) {
            if (IsEmpty(entries[i])) continue;
            for (Entry* entry = &entries[i]; entry != nullptr; entry = entry->next) fn(entry->key, entry->value);
        }
    }

    uint64_t Count() const { return count; }
    uint64_t BucketCount() const { return bucketCount; }
    // How many pool nodes were ever made; a warm refill leaves it unchanged.
    uint64_t PoolNodes() const { return pool.Made(); }

private:
    class Pool {
    public:
        Pool() = default;
        Pool(const Pool&) = delete;
        Pool& operator=(const Pool&) = delete;
        ~Pool() { FreeBlocks(); }

        Entry* Take() {
            if (freeList != nullptr) {
                Entry* node = freeList;
                freeList = node->next;
                return node;
            }
            if (blocks.empty() || usedInBlock == blockSizes.back()) AddBlock();
            return &blocks.back()[usedInBlock++];
        }
        void Release(Entry* node) {
            node->next = freeList;
            freeList = node;
        }
        uint64_t Made() const {
            uint64_t made = 0;
            for (uint64_t size : blockSizes) made += size;
            return made;
        }
        void FreeBlocks() {
            for (Entry* block : blocks) delete[] block;
            blocks.clear();
            blockSizes.clear();
            freeList = nullptr;
            usedInBlock = 0;
        }
        void Swap(Pool& other) {
            blocks.swap(other.blocks);
            blockSizes.swap(other.blockSizes);
            std::swap(freeList, other.freeList);
            std::swap(usedInBlock, other.usedInBlock);
        }

    private:
        void AddBlock() {
            const uint64_t size =
                blockSizes.empty() ? prime_hash::kFirstBlock : std::min(2 * blockSizes.back(), prime_hash::kMaxBlock);
            if (static_cast<int64_t>(Made() + size) < 0) throw std::overflow_error("size became too big.");
            Entry* block = new (std::nothrow) Entry[size];
            if (block == nullptr) throw std::bad_alloc();
            blocks.push_back(block);
            blockSizes.push_back(size);
            usedInBlock = 0;
        }

        std::vector<Entry*> blocks;
        std::vector<uint64_t> blockSizes;
        Entry* freeList = nullptr;
        uint64_t usedInBlock = 0;
    };

    static Entry* EmptyMark() { return reinterpret_cast<Entry*>(~uintptr_t(0)); }
    static bool IsEmpty(const Entry& entry) { return entry.next == EmptyMark(); }

    static Entry* AllocateEntries(uint64_t buckets) {
        Entry* made = new (std::nothrow) Entry[buckets];
        if (made == nullptr) throw std::bad_alloc();
        for (uint64_t i = 0; i < buckets; ++i) made[i].next = EmptyMark();
        return made;
    }

    static void Place(Entry& slot, uint64_t hash, K key, V value) {
        slot.next = nullptr;
        slot.hash = hash;
        slot.key = key;
        slot.value = std::move(value);
    }

    // Into an occupied or empty bucket of a table of the current size.
    void Link(Entry* table, Pool& into, uint64_t hash, K key, V value) {
        Entry& slot = table[hash % bucketCount];
        if (IsEmpty(slot)) {
            Place(slot, hash, key, std::move(value));
            return;
        }
        Entry* node = into.Take();
        node->hash = hash;
        node->key = key;
        node->value = std::move(value);
        node->next = slot.next;
        slot.next = node;
    }

    void Grow() {
        const uint64_t old = bucketCount;
        const uint64_t grown = prime_hash::GrownBucketCount(old);
        if (grown < old) throw std::out_of_range("The new required capacity is not supported in this environment.");
        Entry* oldEntries = entries;
        Entry* fresh = AllocateEntries(grown);
        Pool freshPool;
        bucketCount = grown;
        for (uint64_t i = 0; i < old; ++i) {
            if (IsEmpty(oldEntries[i])) continue;
            for (Entry* entry = &oldEntries[i]; entry != nullptr; entry = entry->next)
                Link(fresh, freshPool, entry->hash, entry->key, std::move(entry->value));
        }
        delete[] oldEntries;
        entries = fresh;
        pool.Swap(freshPool);
    }

    void Release() {
        delete[] entries;
        entries = nullptr;
        pool.FreeBlocks();
        bucketCount = 0;
        count = 0;
    }

    Entry* entries = nullptr;
    uint64_t count = 0;
    uint64_t bucketCount = 0;
    Pool pool;
};
