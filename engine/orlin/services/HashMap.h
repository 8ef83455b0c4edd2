#pragma once

// The chained table of the script tools' lookups (token to position, symbol
// to class): a bucket count fixed at construction, a key's bucket is its own
// value taken as unsigned modulo that count, and a new key goes to the end of
// its chain, so iteration is bucket by bucket and, inside a bucket, in the
// order of insertion. Only a new key allocates.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

// The hash of an integer or a pointer is its own value.
template <class K> struct IdentityHash {
    uint64_t operator()(K key) const {
        if constexpr (std::is_pointer_v<K>)
            return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key));
        else
            return static_cast<uint64_t>(static_cast<std::make_unsigned_t<K>>(key));
    }
};

template <class K, class V, class Hash = IdentityHash<K>> class HashMap {
public:
    struct Node {
        K key;
        V value;
        Node* next;
    };

    class HashMapIterator {
    public:
        explicit HashMapIterator(const HashMap& map_) : map(&map_) { Next(); }
        bool AtEnd() const { return node == nullptr; }
        const K& Key() const { return node->key; }
        V& Value() const { return node->value; }
        // To the next node of the chain, else the first node of the next
        // non-empty bucket, else the end.
        void Next() {
            if (node != nullptr && node->next != nullptr) {
                node = node->next;
                return;
            }
            node = nullptr;
            while (node == nullptr && ++bucket < map->bucketCount) node = map->buckets[bucket];
            if (node == nullptr) bucket = map->bucketCount;
        }

    private:
        const HashMap* map;
        uint32_t bucket = uint32_t(-1);
        Node* node = nullptr;
    };

    explicit HashMap(uint32_t buckets_ = 128)
        : buckets(std::make_unique<Node*[]>(buckets_ > 0 ? buckets_ : 1)), bucketCount(buckets_ > 0 ? buckets_ : 1) {}
    ~HashMap() { Clear(); }
    HashMap(const HashMap&) = delete;
    HashMap& operator=(const HashMap&) = delete;

    V& operator[](const K& key) {
        Node** link = &buckets[BucketOf(key)];
        for (; *link != nullptr; link = &(*link)->next)
            if ((*link)->key == key) return (*link)->value;
        *link = new Node{key, V(), nullptr};
        ++count;
        return (*link)->value;
    }

    V* Find(const K& key) const {
        for (Node* node = buckets[BucketOf(key)]; node != nullptr; node = node->next)
            if (node->key == key) return &node->value;
        return nullptr;
    }

    void Clear() {
        for (uint32_t i = 0; i < bucketCount; ++i) {
            for (Node* node = buckets[i]; node != nullptr;) {
                Node* next = node->next;
                delete node;
                node = next;
            }
            buckets[i] = nullptr;
        }
        count = 0;
    }

    HashMapIterator Begin() const { return HashMapIterator(*this); }
    uint64_t Count() const { return count; }
    uint32_t BucketCount() const { return bucketCount; }

private:
    uint32_t BucketOf(const K& key) const { return static_cast<uint32_t>(Hash()(key) % bucketCount); }

    std::unique_ptr<Node*[]> buckets;
    uint64_t count = 0;
    uint32_t bucketCount;
};
