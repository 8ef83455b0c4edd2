#include "canvas/GraphicsLayerState.h"

#include <array>
#include <memory>
#include <utility>

namespace graphicslayers {
namespace {

constexpr uint32_t kBuckets = 32;

struct Node {
    int64_t key;
    GraphicsLayerState state;
};

using Chain = std::vector<std::unique_ptr<Node>>;

std::array<Chain, kBuckets>& Buckets() {
    static std::array<Chain, kBuckets> buckets;
    return buckets;
}

int64_t KeyOf(const TObjectId& id) {
    return static_cast<int64_t>(id.objectId) * 128 + id.tableIndex;
}

Chain& ChainOf(int64_t key) {
    return Buckets()[static_cast<uint64_t>(key) % kBuckets];
}

} // namespace

GraphicsLayerState* Find(const TObjectId& id) {
    const int64_t key = KeyOf(id);
    for (const std::unique_ptr<Node>& node : ChainOf(key))
        if (node->key == key) return &node->state;
    return nullptr;
}

GraphicsLayerState& Obtain(const TObjectId& id) {
    if (GraphicsLayerState* found = Find(id)) return *found;
    const int64_t key = KeyOf(id);
    Chain& chain = ChainOf(key);
    chain.push_back(std::make_unique<Node>(Node{key, GraphicsLayerState()}));
    return chain.back()->state;
}

size_t Count() {
    size_t n = 0;
    for (const Chain& chain : Buckets()) n += chain.size();
    return n;
}

void Clear() {
    for (Chain& chain : Buckets()) chain.clear();
}

} // namespace graphicslayers
