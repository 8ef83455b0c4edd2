/*
 * Holds several small widgets: a captioned box, a plain line with the slider built on it, and a
 * handle that resizes another component, plus a helper that loads a picture into a list. The
 * handle is the one with state: a press starts a drag, moves change the target's minimum width and
 * have its parent update its size, and the release reports the final width to resizeHandlers.
 */
#include "ui/toolkit/StaticBox.h"

#include "data/store/TSprite.h"
#include "platform/Log.h"
#include "platform/wxFileName.h"
#include "platform/wxString.h"
#include "render/pictures/TPictureIO.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/CallableLists.h"
#include "ui/toolkit/ToolkitDrawing.h"
#include "ui/toolkit/UiDraw.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr float kBoxMargin = 5;
constexpr float kCaptionGap = 2;

} // namespace

// --- StaticBox ---

StaticBox::StaticBox(const std::string& text)
    : Container("staticbox"), CssSkinnedObject(this), caption(text) {}

void StaticBox::Layout() {
    Container::Layout();
    // The top margin also leaves room for the caption: a line height of 14 gives 19.
    SetMargins(kBoxMargin, float(font->GetLineHeight()) + kBoxMargin, kBoxMargin, kBoxMargin);
}

void StaticBox::Draw() {
    ApplyInheritedTextColor(parent, *font, 0);
    const UiPoint& offset = DrawOrigin();
    // The caption is drawn above the origin by its line height and the gap: with an origin y of 40
    // and a line height of 14 it starts at 24. An unloaded font skips the caption, while the
    // container is still drawn.
    if (font->IsLoaded())
        font->RenderString(offset.x, offset.y - kCaptionGap - float(font->GetLineHeight()), caption, 1.0f,
                           nullptr, false, nullptr, nullptr, 0, nullptr);
    Container::Draw();
}

// --- StaticLine and Slider ---

StaticLine::StaticLine() : StaticLine("staticline") {}

StaticLine::StaticLine(const char* skinName) : Component(skinName) {
    minSize.height = kHeight;
}

Slider::Slider(int32_t initial, int32_t low, int32_t high)
    : StaticLine("slider"), value(initial), minimum(low), maximum(high) {
    // A slider takes no fixed height: derived controls size themselves.
    minSize.height = kUnsetSize;
}

// --- ResizerHandle ---

ResizerHandle::ResizerHandle(Component* resized, int32_t o, bool inverted)
    : Component("resizer"), CssSkinnedObject(this), direction(inverted ? -1 : 1), target(resized) {
    // Passing -1 keeps the orientation the member starts with and sets no thickness or cursor.
    if (o != -1) SetOrientation(o);
}

// Repeating the current orientation returns early and so leaves a running drag alone; a real
// change ends it. Any nonzero value means a flat strip with a fixed height and the up-down cursor,
// and 0 an upright one with a fixed width.
void ResizerHandle::SetOrientation(int32_t o) {
    if (o == orientation) return;
    sizeHint = {kUnsetSize, kUnsetSize};
    orientation = o;
    dragging = false;
    const float thickness = kThickness * UiScale();
    if (o != 0) {
        minSize.height = thickness;
        sizeHint.height = thickness;
        cursor = kCursorResizeNS;
    } else {
        minSize.width = thickness;
        sizeHint.width = thickness;
        cursor = kCursorResizeEW;
    }
}

void ResizerHandle::Draw() {
    const UiPoint& offset = DrawOrigin();
    DrawBackground(IsEnabledInTree(), IsHovered(), false, false, -1, {offset.x, offset.y, width, height});
}

void ResizerHandle::ResizeStep() {
    if (target == nullptr) return;
    // With a minimum width of 200 and dragX at 15, the result is 215, or 185 for an inverted
    // handle. It never falls below the target's sizeHint width.
    target->minSize.width =
        std::max(target->sizeHint.width, float(direction * dragX) + target->minSize.width);
    if (Container* holder = target->GetParent()) holder->UpdateSize();
}

bool ResizerHandle::HandleEvent(Event* event) {
    switch (event->type) {
    case kEventLeftDown:
        CaptureMouse();
        dragging = true;
        dragX = 0;
        break;
    case kEventMove:
        if (!dragging) break;
        dragX = event->x;
        SetNeedsLayout();
        ResizeStep();
        if (GetLogLevel() >= 2) Log(2, L"%d", event->x);
        break;
    case kEventLeftUp:
        ResizeStep();
        // Runs on release and not during the moves, so handlers hear of one finished resize.
        if (target != nullptr) RunCallables(resizeHandlers, int32_t(target->minSize.width));
        ReleaseMouse();
        dragging = false;
        dragX = 0;
        break;
    default:
        break;
    }
    // Every event counts as handled, including the types ignored above.
    return true;
}

// A null path is treated as an empty one. The picture is created with new and goes into the list
// as a raw pointer; nothing here deletes it.
void AddPictureToList(std::vector<TPictureIO*>& list, const char* path) {
    wxString wide = wxString::FromUtf8(path, path != nullptr ? std::strlen(path) : 0);
    NormalizePath(wide);
    const TSprite sprite(wide);
    auto* picture = new TPictureIO();
    picture->Assign(sprite);
    list.push_back(picture);
}
