// The comment resize frame's hold on the canvas: the frame's rectangle is
// the comment's on screen, and what the frame does comes back as the
// comment's position and size.

#include "blocks/BlockEditor.h"

#include <cmath>

void BlocksEditor::UpdateResizeFrame(Component* owner) {
    resizeFrame.active = false;
    resizeFrame.changeHandlers.clear();
    resizeFrame.finishHandlers.clear();
    resizeFrame.SetRectSource(nullptr);
    resizeFrame.mode = 0;
    BlockEditor* only = nullptr;
    for (BlockEditor* block : blocks) {
        if (!block->selected) continue;
        if (only != nullptr) return;
        only = block;
    }
    if (only == nullptr || only->Kind() != BlockKindComment) return;
    const BlockObjectHandle comment = only->object;
    resizeFrame.owner = owner;
    resizeFrame.active = true;
    resizeFrame.SetRectSource([this, comment] {
        const BlockRect r = GetBlockScreenRect(comment);
        return FrameRect{float(r.x), float(r.y), float(r.w), float(r.h)};
    });
    resizeFrame.changeHandlers.push_back([this, comment](const FrameRect& rect) {
        BlockEditor* block = FindBlock(comment);
        if (block == nullptr) return;
        block->position = {int32_t((float(scroll.x) + rect.x) / zoom), int32_t((float(scroll.y) + rect.y) / zoom)};
        block->config.width = int32_t(std::ceil(rect.w / zoom));
        block->config.height = int32_t(std::ceil(rect.h / zoom));
    });
    resizeFrame.finishHandlers.push_back([this, comment] {
        if (BlockEditor* block = FindBlock(comment)) StoreGrouped(*block);
    });
}
