/*
 * Keeps the use count of a sprite and tells the cache when it passes between 1 and 2, and lists
 * the live handles from constructor to destructor.
 */
#include "render/renderer/TSpriteHandle.h"

#include "render/renderer/TSpriteCache.h"

#include <algorithm>

namespace {

std::vector<TSpriteHandle*>& LiveHandles() {
    // Built on first use, so it exists before the first handle registers.
    static std::vector<TSpriteHandle*> handles;
    return handles;
}

} // namespace

const std::vector<TSpriteHandle*>& LiveSpriteHandles() {
    return LiveHandles();
}

TSpriteHandle::TSpriteHandle() {
    LiveHandles().push_back(this);
}

TSpriteHandle::~TSpriteHandle() {
    std::vector<TSpriteHandle*>& handles = LiveHandles();
    const auto at = std::find(handles.begin(), handles.end(), this);
    if (at != handles.end()) handles.erase(at);
}

void TSpriteHandle::AddUse() {
    ++useCount;
    // Only the step from 1 to 2 matters; further uses find no record to drop.
    if (cached && useCount == 2 && GetSpriteCache() != nullptr) GetSpriteCache()->MarkUsed(this);
}

void TSpriteHandle::ReleaseUse() {
    --useCount;
    if (cached && useCount == 1 && GetSpriteCache() != nullptr) GetSpriteCache()->MarkUnused(this);
}

void TSpriteHandle::AddPart(const TSpritePartHandle& part) {
    parts.push_back(std::make_shared<TSpritePartHandle>(part));
}

int32_t SpriteByteSize(const TSpriteRef& sprite) {
    return sprite ? sprite->byteSize : 0;
}
