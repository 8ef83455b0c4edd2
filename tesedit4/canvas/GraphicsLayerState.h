// What each object's layers looked like when the author last saw it: its
// opacity, which sprites and animations were shown and which one was
// selected. Shared by every graphics tool and kept across rebuilds of an
// object's entry. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "data/store/TObjectId.h"

struct GraphicsLayerState {
    int32_t opacity = 100;
    std::vector<bool> spriteShown;
    std::vector<bool> animationShown;
    int32_t selectedSprite = -1;
    int32_t selectedAnimation = -1;
};

namespace graphicslayers {

// The record of the object, or null.
GraphicsLayerState* Find(const TObjectId& id);
// The record, made empty when missing.
GraphicsLayerState& Obtain(const TObjectId& id);
size_t Count();
void Clear();

} // namespace graphicslayers
