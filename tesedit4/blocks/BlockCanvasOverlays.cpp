// What the canvas draws over its blocks: the add mark at the pointer off
// blocks, the dragged wire with its hint, the hover text, the inline
// editors and the rubber band; and the hint's choice.

#include "blocks/BlocksCanvas.h"

#include "blocks/BlockDrawing.h"
#include "blocks/BlockGeneration.h"
#include "orlin/analysis/ClassDef.h"
#include "render/renderer/TRenderer.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/UiDraw.h"
#include "ui/toolkit/UiScale.h"
#include "window/ComboBox.h"

#include <cmath>

namespace {

constexpr int32_t kExecKind = 2;
// Kinds above this one are the typed values that an any pin accepts in BlockDragHint.
constexpr int32_t kAnyKind = 3;
// Hit codes from here up are not treated as pins, so they must not reach GetPin.
constexpr int32_t kNameRows = 2000;
constexpr uint32_t kWhite = 0xFFFFFF;

// A pin without a type meets nothing here. Equal types are enough on their own; the inheritance
// test needs a class on both sides, so types without one meet by equality alone.
bool Meets(const BlockPin& output, const BlockPin& input) {
    if (output.type == nullptr || input.type == nullptr) return false;
    if (output.type->Equals(*input.type)) return true;
    const ClassDef* from = output.type->classDef;
    const ClassDef* to = input.type->classDef;
    return from != nullptr && to != nullptr && ClassDef::Inherits(to, from);
}

// Draws nothing for a missing or unloaded font or an empty text, which lets DrawDraggedWire pass
// on an empty hint unchecked.
void Text(TFreetypeFont* font, float x, float y, const std::string& text) {
    if (font == nullptr || !font->IsLoaded() || text.empty()) return;
    font->RenderString(x, y, text, 1.0f, nullptr, true, nullptr, nullptr, 0, nullptr);
}

} // namespace

// Chooses the word shown beside a dragged wire. It changes the block under the pointer: its
// pointer field is set relative to the block before HitPin is asked. With the block at (100, 50)
// and the pointer at (130, 70) that is (30, 20).
std::string BlockDragHint(const BlockEditor& from, int32_t dragPin, BlockEditor& under, BlockPoint pointer) {
    under.pointer = {pointer.x - under.position.x, pointer.y - under.position.y};
    const int32_t code = under.HitPin();
    const BlockPin& dragged = from.GetPin(dragPin);
    // Off the pins there is one possible offer: an exec wire over a call or invoke block can add
    // an exec pin there. Anything else gets no hint.
    if (code < 0 || code >= kNameRows) {
        const int32_t kind = under.Kind();
        return dragged.Kind() == kExecKind && (kind == BlockKindCall || kind == BlockKindInvoke) ? "add exec" : "";
    }
    const bool fromOutput = dragPin >= kOutputPinBase;
    // Two outputs or two inputs cannot be joined, so there is nothing to say.
    if (fromOutput == (code >= kOutputPinBase)) return "";
    const BlockPin& met = under.GetPin(code);
    // The drag may start at either end. Sorting the pair into output and input first keeps the
    // direction right for Meets and FindConversion.
    const BlockPin& output = fromOutput ? dragged : met;
    const BlockPin& input = fromOutput ? met : dragged;
    if (Meets(output, input)) return "connect";
    // Kind 3 pairs with kinds from 4 up, whichever end was dragged. An exec pin, kind 2, does not
    // pass here and goes on to the conversion lookup.
    if ((met.Kind() == kAnyKind && dragged.Kind() > kAnyKind) || (dragged.Kind() == kAnyKind && met.Kind() > kAnyKind))
        return "connect";
    return FindConversion(output, input) != nullptr ? "convert" : "incompatible";
}

// The mark shows over empty canvas alone, and not at all while no container is open.
void BlocksCanvas::DrawAddMark(const UiPoint& origin) {
    if (records.HitBlock() != nullptr || records.container.IsEmpty()) return;
    const BaseContainer* root = GetBaseContainer();
    Skin* skin = CurrentSkin();
    if (root == nullptr || skin == nullptr) return;
    const UiPoint at = root->GetPointerPosition();
    // The root's pointer position covers the whole window, so it is compared with the canvas
    // rectangle in the same coordinates; the edges count as inside.
    if (at.x < origin.x || at.y < origin.y || at.x > origin.x + width || at.y > origin.y + height) return;
    skin->DrawPicture(at.x, at.y, "png/toolbar/add.png", kWhite);
}

void BlocksCanvas::DrawDraggedWire(const UiPoint& origin) {
    BlockEditor* from = records.current;
    if (!wireDrag || from == nullptr) return;
    // The anchor is relative to its block, so the block's position is added before the conversion
    // to the screen.
    const BlockPoint anchor = from->PinAnchor(dragPin);
    const BlockPoint pin = records.ToScreen({from->position.x + anchor.x, from->position.y + anchor.y});
    const BlockPoint pointer = records.ToScreen(records.pointerCanvas);
    const PinColour colour = PinTypeColour(from->GetPin(dragPin).Kind());
    // The curve runs from output to input. When an input pin is dragged, the pointer stands for
    // the missing output and becomes the start.
    const BlockPoint start = dragPin < kOutputPinBase ? pointer : pin;
    const BlockPoint end = dragPin < kOutputPinBase ? pin : pointer;
    curves.DrawCachedCurve({start.x + int32_t(origin.x), start.y + int32_t(origin.y),
                            end.x + int32_t(origin.x), end.y + int32_t(origin.y), colour.r, colour.g,
                            colour.b, records.zoom});
    BlockEditor* under = records.HitBlock();
    if (under == nullptr || under == from) return;
    // The hint works in canvas units, as block positions do, so it gets pointerCanvas and not the
    // screen point used for drawing.
    const std::string hint = BlockDragHint(*from, dragPin, *under, records.pointerCanvas);
    Text(font, origin.x + float(pointer.x), origin.y + float(pointer.y) - 20, hint);
}

void BlocksCanvas::DrawHoverText(const UiPoint& origin) {
    if (hoverText.empty() || font == nullptr || !font->IsLoaded()) return;
    TRenderer* renderer = GetRenderer();
    if (renderer == nullptr) return;
    const BlockPoint pointer = records.ToScreen(records.pointerCanvas);
    // Moves the box 15 scaled pixels right of the pointer. At canvas x 200, zoom 0.5, scroll 40
    // and scale 1 this is 100 - 40 + 15 = 75.
    const float x = std::trunc(float(records.pointerCanvas.x) * records.zoom - float(records.scroll.x) + 15 * UiScale());
    const TRect box{int32_t(origin.x + x), int32_t(origin.y) + pointer.y, font->TextWidth(hoverText) + 5,
                    font->GetLineHeight()};
    // Fill, outline and text go in this order, as each is drawn over the one before.
    renderer->FillRect(box, 0x222222, 0.9f);
    renderer->DrawRectOutline(box, 0x555555, 0.9f);
    Text(font, float(box.x), float(box.y), hoverText);
}

void BlocksCanvas::DrawRubberBand(const UiPoint& origin) {
    TRenderer* renderer = GetRenderer();
    // A first value of -1 means that no band is being drawn.
    if (band[0] == -1 || renderer == nullptr) return;
    const float z = records.zoom;
    // The band holds two corners in canvas units. With x from 100 to 300, zoom 0.5, scroll 20 and
    // origin 10, the left edge is 50 - 20 + 10 = 40 and the width 100; scroll and origin cancel
    // out of the size.
    const TRect box{int32_t(std::trunc(float(band[0]) * z - float(records.scroll.x) + origin.x)),
                    int32_t(std::trunc(float(band[1]) * z - float(records.scroll.y) + origin.y)),
                    int32_t(std::trunc(float(band[2] - band[0]) * z)), int32_t(std::trunc(float(band[3] - band[1]) * z))};
    renderer->FillRect(box, kWhite, 0.1f);
    renderer->DrawRectOutline(box, kWhite, 1.0f);
}
