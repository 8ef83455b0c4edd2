// The canvas's view and selection on the records: canvas units, zooming
// about the pointer, the rubber band, moving the selection and the hover
// text.

#include "blocks/BlockEditor.h"
#include "blocks/BlockPinTypes.h"
#include "commands/CommandGroup.h"
#include "datalayer/EditCommand.h"

#include "data/schema/GameXmlIds.h"
#include "data/store/TTesObjRef.h"
#include "lua/ObjectReferences.h"
#include "platform/Geometry.h"

#include <cmath>

namespace {

constexpr float kZoomStep = 0.75f;
constexpr float kZoomMost = 4.0f;
constexpr float kZoomLeast = 0.1f;
// The view fields are set only when changed and notify nobody: scrolling is
// no edit of the project.

float NextZoom(float zoom, bool up) {
    // Zooming in divides by the step and zooming out multiplies, so the two undo each other inside
    // the limits. From 3.16 the next step in would be 4.21 and stops at 4; the step back then
    // gives 3, not 3.16.
    const float next = up ? zoom / kZoomStep : zoom * kZoomStep;
    if (next > kZoomMost) return kZoomMost;
    if (next <= kZoomLeast) return kZoomLeast;
    return next;
}

// Finds the scroll that keeps the canvas point under the pointer in place. With scroll 100,
// pointer 200 and a ratio of 0.75 it is 225 - 200 = 25: the point was 300 / 1 and is now 225 /
// 0.75, again 300.
int32_t KeptScroll(float ratio, int32_t scroll, int32_t pointer) {
    return static_cast<int32_t>(std::trunc(ratio * float(scroll + pointer) - float(pointer)));
}

TRect RectOf(const BlockEditor& block) {
    const BlockPoint size = block.GetSize();
    return {block.position.x, block.position.y, size.x, size.y};
}

} // namespace

// Scroll is counted in zoomed pixels, so it is added before the division. The cast cuts towards
// zero.
BlockPoint BlocksEditor::ToCanvas(int32_t x, int32_t y) const {
    return {static_cast<int32_t>((float(scroll.x) + float(x)) / zoom),
            static_cast<int32_t>((float(scroll.y) + float(y)) / zoom)};
}

void BlocksEditor::ZoomAbout(bool up, BlockPoint pointer) {
    const float next = NextZoom(zoom, up);
    // Needs the old zoom, so the field is replaced after both scrolls are worked out. At a limit
    // the ratio is 1 and the scroll stays.
    const float ratio = next / zoom;
    scroll = {KeptScroll(ratio, scroll.x, pointer.x), KeptScroll(ratio, scroll.y, pointer.y)};
    zoom = next;
    StoreView();
}

void BlocksEditor::StoreView() const {
    TTesObjRef ref(container.Get());
    if (ref.IsEmpty()) return;
    ref.SetPoint(xn::VBlockContainerPos, wxPoint(scroll.x, scroll.y), kSetQuiet);
    ref.SetFloat(xn::VBlockContainerZoom, zoom, kSetQuiet);
}

void BlocksEditor::SelectTouching(const BlockRect& band) {
    const TRect area(band.x, band.y, band.w, band.h);
    // Assigns every block, so those outside the band lose their selection.
    for (BlockEditor* block : blocks) block->selected = RectOf(*block).IsNear(area, 1);
}

// Must run when a move starts, as FollowPointer subtracts these offsets: grabbed at 130, a block
// at 100 keeps 30, and with the mouse at 180 it stands at 150.
void BlocksEditor::TakeMoveOffsets(BlockPoint mouse) {
    for (BlockEditor* block : blocks)
        if (block->selected) block->dragOffset = {mouse.x - block->position.x, mouse.y - block->position.y};
}

// Moves the records alone; the objects keep their old positions until StoreMovedPositions.
void BlocksEditor::FollowPointer(BlockPoint mouse) {
    for (BlockEditor* block : blocks)
        if (block->selected) block->position = {mouse.x - block->dragOffset.x, mouse.y - block->dragOffset.y};
}

void BlocksEditor::StoreMovedPositions() {
    // Gathers the commands of all moved blocks into one group.
    CommandGroup group(BlockGroupCaption());
    for (const BlockEditor* block : blocks) {
        if (!block->selected) continue;
        TEditCommand::SetValue(TTesObjRef(block->object.Get()), xn::BlockPosition,
                               TCommandValue::Point(wxPoint(block->position.x, block->position.y)))
            .Run();
    }
    regeneratePending = true;
}

std::string BlocksEditor::HoverText() {
    BlockEditor* block = HitBlock();
    if (block == nullptr) return {};
    block->pointer = {pointerCanvas.x - block->position.x, pointerCanvas.y - block->position.y};
    const int32_t hit = block->HitPin();
    // Inputs take the codes below kOutputPinBase and outputs the equally long range after it;
    // other hits have no description.
    if (hit < 0 || hit >= 2 * kOutputPinBase) return {};
    if (hit < kOutputPinBase)
        return size_t(hit) < block->config.InputCount() ? PinDescription(block->config.InputAt(size_t(hit))) : "";
    // Taking off the base gives the output's index, which is checked against the count before the
    // lookup.
    const size_t output = size_t(hit - kOutputPinBase);
    return output < block->config.OutputCount() ? PinDescription(block->config.OutputAt(output)) : "";
}
