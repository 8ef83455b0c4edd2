#pragma once

// The two process-wide maps from a narrow name to one machine word: the
// import table (name to native address) and the prototype table (name to
// prototype item). Chained buckets, 128 of them, never resized; a name once
// entered keeps its node for the life of the process.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class TNameTable {
public:
    static constexpr size_t kBuckets = 128;

    static size_t Bucket(std::string_view name);
    // The value of the name's node, a new node with value 0 on a miss.
    uintptr_t& FindOrInsert(std::string_view name);
    // Null when the name was never entered.
    const uintptr_t* Find(std::string_view name) const;

private:
    struct Node {
        std::string key;
        uintptr_t value = 0;
        std::unique_ptr<Node> next;
    };
    std::unique_ptr<Node> m_buckets[kBuckets];
};

TNameTable& ImportTable();
TNameTable& PrototypeTable();
