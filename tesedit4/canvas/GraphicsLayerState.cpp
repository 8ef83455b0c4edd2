#include "canvas/GraphicsLayerState.h"

#include <memory>

#include "canvas/FixedBucketTable.h"

namespace graphicslayers {
namespace {

struct Node {
    int64_t key;
    GraphicsLayerState state;
};

FixedBucketTable<Node>& Table() {
    static FixedBucketTable<Node> table;
    return table;
}

int64_t KeyOf(const TObjectId& id) {
    return static_cast<int64_t>(id.objectId) * 128 + id.tableIndex;
}

FixedBucketTable<Node>::Chain& ChainOf(int64_t key) {
    return Table().ChainOf(static_cast<uint32_t>(static_cast<uint64_t>(key)));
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
    auto& chain = ChainOf(key);
    chain.push_back(std::make_unique<Node>(Node{key, GraphicsLayerState()}));
    return chain.back()->state;
}

size_t Count() {
    return Table().Count();
}

void Clear() {
    Table().Clear();
}

} // namespace graphicslayers
