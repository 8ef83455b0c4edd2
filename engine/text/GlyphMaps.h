#pragma once

// The glyph tables of a TrueType font: a record per glyph (its atlas
// rectangle, bearings and advance) and the chained hash maps through which
// characters and glyph indices find them. 1024 buckets, never rehashed;
// records keep their address until the map is cleared, so a reference handed
// out stays good while other glyphs are added.

#include <array>
#include <cstdint>
#include <deque>

struct GlyphRecord {
    int32_t key = -1; // glyph index; -1 in the empty record
    int32_t x0 = 0;   // atlas pixels, x0 <= x < x1, rows stored bottom-up
    int32_t x1 = 0;
    int32_t y0 = 0;
    int32_t y1 = 0;
    int32_t bearingX = 0; // left side bearing
    int32_t bearingY = 0; // top bearing, positive above the baseline
    int32_t advance = 0;
};

template <typename Value> class TGlyphHashMap {
public:
    static constexpr uint32_t kBuckets = 1024;

    Value* Find(uint32_t key) {
        for (Node* node = m_buckets[key % kBuckets]; node != nullptr; node = node->next)
            if (node->key == key) return &node->value;
        return nullptr;
    }
    // Overwrites the value of a present key; a new key goes to its chain's end.
    Value& Set(uint32_t key, const Value& value) {
        Node** link = &m_buckets[key % kBuckets];
        for (; *link != nullptr; link = &(*link)->next)
            if ((*link)->key == key) return (*link)->value = value;
        m_nodes.push_back(Node{key, value, nullptr});
        *link = &m_nodes.back();
        return m_nodes.back().value;
    }
    void Clear() {
        m_buckets.fill(nullptr);
        m_nodes.clear();
    }
    size_t Size() const { return m_nodes.size(); }
    // Calls visit(key, value) for each key in the order it was first set:
    // setting them in that order rebuilds the same chains.
    template <typename Visit> void ForEach(Visit visit) const {
        for (const Node& node : m_nodes)
            visit(node.key, node.value);
    }

private:
    struct Node {
        uint32_t key;
        Value value;
        Node* next;
    };
    std::array<Node*, kBuckets> m_buckets{};
    std::deque<Node> m_nodes;
};
