// The blocks canvas widget: drawing the open container in passes (comments,
// wires, blocks, the resize frame) and its pointer and key handling.

#include "blocks/BlocksCanvas.h"

#include "blocks/BlockContainer.h"
#include "blocks/BlockDrawing.h"
#include "blocks/BlockPainter.h"

#include "datalayer/LinkNotifications.h"
#include "datalayer/TDataLink.h"
#include "data/store/TTesObjRef.h"
#include "render/renderer/TRenderer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/UiDraw.h"
#include "window/TesControl.h"

// Any change of the open container (a block added or removed, its code
// stored) reloads it before the next frame is drawn.
class BlocksCanvasWatch : public EventHandler {
public:
    explicit BlocksCanvasWatch(BlocksCanvas& owner) : canvas(owner) {}
    bool HandleEvent(Event* event) override {
        if (event->type != kEventTesLink) return false;
        canvas.records.regeneratePending = true;
        return true;
    }

private:
    BlocksCanvas& canvas;
};

BlocksCanvas*& CurrentBlocksCanvas() {
    static BlocksCanvas* current = nullptr;
    return current;
}

BlocksCanvas::BlocksCanvas() : Container("blocks"), CssSkinnedObject(this), watch(std::make_unique<BlocksCanvasWatch>(*this)) {
    containerLink = new TDataLink();
    containerLink->SetHandler(watch.get());
}

BlocksCanvas::~BlocksCanvas() {
    if (CurrentBlocksCanvas() == this) CurrentBlocksCanvas() = nullptr;
    TDataLink::Delete(containerLink);
}

void BlocksCanvas::Open(TTessarlineObject* container) {
    containerLink->SetObject(TTesObjRef(container), -1);
    LoadContainer(records, container, true);
    records.UpdateResizeFrame(this);
}

void BlocksCanvas::Draw() {
    if (records.regeneratePending) {
        LoadContainer(records, records.container.Get(), true);
        records.UpdateResizeFrame(this);
    }
    curves.BeginFrame();
    ClipScope clip(*this);
    PushClip();
    const UiPoint origin = DrawOffset();
    DrawBackground(true, false, false, false, -1, {origin.x, origin.y, width, height});
    DrawBlocks(origin, true);
    DrawWires(origin);
    DrawBlocks(origin, false);
    records.resizeFrame.Draw(origin.x, origin.y);
}

void BlocksCanvas::DrawWires(const UiPoint& origin) {
    records.VisibleWires(int32_t(width), int32_t(height), wires);
    for (const BlockWire& wire : wires) {
        const PinColour colour = PinTypeColour(wire.kind);
        const CurveKey key{wire.from.x + int32_t(origin.x), wire.from.y + int32_t(origin.y),
                           wire.to.x + int32_t(origin.x),   wire.to.y + int32_t(origin.y),
                           colour.r, colour.g, colour.b, records.zoom};
        curves.DrawCurve(key);
    }
}

void BlocksCanvas::DrawBlocks(const UiPoint& origin, bool comments) {
    const float z = records.zoom;
    for (BlockEditor* block : records.blocks) {
        if ((block->Kind() == BlockKindComment) != comments) continue;
        const BlockPoint at = records.ToScreen(block->position);
        const BlockPoint size = block->GetSize();
        if (float(at.x) + float(size.x) * z < 0 || float(at.y) + float(size.y) * z < 0 || float(at.x) > width ||
            float(at.y) > height)
            continue;
        const BlockPoint pointer = records.pointerCanvas;
        block->highlighted = pointer.x >= block->position.x && pointer.x <= block->position.x + size.x &&
                             pointer.y >= block->position.y && pointer.y <= block->position.y + size.y;
        block->pointer = {pointer.x - block->position.x, pointer.y - block->position.y};
        PaintBlock(*block, z, at.x + int32_t(origin.x), at.y + int32_t(origin.y), font);
    }
}

bool BlocksCanvas::HandleKey(const Event& event) {
    if (event.key == kKeyDelete) {
        TesControl::AskDelete(GetBaseContainer(), [this] { records.DeleteSelected(); });
        return true;
    }
    if (!event.ctrl) return false;
    if (event.key == kKeyA + ('c' - 'a')) {
        records.CopySelection();
        return true;
    }
    if (event.key == kKeyA + ('v' - 'a')) {
        records.PasteAt(records.pointerCanvas.x, records.pointerCanvas.y);
        records.UpdateResizeFrame(this);
        return true;
    }
    return false;
}

void BlocksCanvas::Press(const Event& event) {
    RequestFocus();
    BlockEditor* hit = records.HitBlock();
    if (!event.ctrl && !(hit != nullptr && hit->selected))
        for (BlockEditor* block : records.blocks) block->selected = false;
    if (hit != nullptr) {
        hit->selected = event.ctrl ? !hit->selected : true;
        moving = true;
        grab = records.pointerCanvas;
        CaptureMouse();
    }
    records.current = hit;
    records.UpdateResizeFrame(this);
}

void BlocksCanvas::FinishMove() {
    moving = false;
    ReleaseMouse();
    if (grab.x == records.pointerCanvas.x && grab.y == records.pointerCanvas.y) return;
    BlockUndoGroup group;
    for (BlockEditor* block : records.blocks)
        if (block->selected) block->Store();
}

bool BlocksCanvas::HandleEvent(Event* event) {
    if (records.resizeFrame.active && event->IsPointerEvent() && records.resizeFrame.HandleEvent(*event)) return true;
    if (event->IsPointerEvent()) {
        const BlockPoint before = records.pointerCanvas;
        records.pointerCanvas = {int32_t((float(event->x) + float(records.scroll.x)) / records.zoom),
                                 int32_t((float(event->y) + float(records.scroll.y)) / records.zoom)};
        if (moving && event->IsMove()) {
            for (BlockEditor* block : records.blocks) {
                if (!block->selected) continue;
                block->position.x += records.pointerCanvas.x - before.x;
                block->position.y += records.pointerCanvas.y - before.y;
            }
            return true;
        }
    }
    switch (event->type) {
    case kEventLeftDown:
        Press(*event);
        return true;
    case kEventLeftUp:
        if (moving) FinishMove();
        return true;
    case kEventKeyDown:
        return HandleKey(*event);
    default:
        return Container::HandleEvent(event);
    }
}
