#include "canvas/GraphicsLayerState.h"

#include <unordered_map>

namespace graphicslayers {
namespace {

// Keyed by the object's whole id key. A table of 32 chains picked by the key
// modulo 32 would put every object of one table (the key is object id * 128
// + table index) into one chain, so switching to a scene of a thousand
// objects walked a thousand-long chain per object. Records are nodes of
// their own, so a reference stays valid while others are added.
std::unordered_map<int64_t, GraphicsLayerState>& Table() {
    static std::unordered_map<int64_t, GraphicsLayerState> table;
    return table;
}

int64_t KeyOf(const TObjectId& id) {
    return static_cast<int64_t>(id.objectId) * 128 + id.tableIndex;
}

} // namespace

GraphicsLayerState* Find(const TObjectId& id) {
    const auto found = Table().find(KeyOf(id));
    return found != Table().end() ? &found->second : nullptr;
}

GraphicsLayerState& Obtain(const TObjectId& id) {
    return Table()[KeyOf(id)];
}

size_t Count() {
    return Table().size();
}

void Clear() {
    Table().clear();
}

} // namespace graphicslayers
