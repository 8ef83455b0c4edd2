/*
 * Draws a curve from the widget to the pointer and, on each draw, finds what lies under the
 * pointer and tints it. HandleEvent only stores the pointer position and holds the mouse capture;
 * the picking happens in Draw through PickUnderPointer, which sets pickedObject, hitComponent and
 * highlight. Lists and trees are asked for the object at that point through interfaces that they
 * or their data provider may implement; other widgets only get a highlight.
 */
#include "window/TesLinkPicker.h"

#include "render/renderer/TRenderer.h"
#include "render/shapes/Polyline.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/DataProvider.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/UiDraw.h"
#include "window/ObjectAtPoint.h"
#include "window/TreeView.h"

namespace {

constexpr float kNameX = 5;
constexpr float kNameY = 2;
// The curve bows out by this share of its length on either side.
constexpr double kBow = 0.05;
constexpr uint32_t kHighlightColour = 255;
constexpr float kHighlightAlpha = 0.3f;

} // namespace

TesLinkPicker::TesLinkPicker() : Component("teslinkpicker") {
    SetMinSize(kUnsetSize, kHeight);
    sizeHint.height = kHeight;
}

TesLinkPicker::~TesLinkPicker() = default;

bool TesLinkPicker::HandleEvent(Event* event) {
    if (event->type == kEventMove && event->leftDown) {
        pointerX = event->x;
        pointerY = event->y;
        // The event's coordinates are local. LocalToScreen converts the two members in place,
        // since the hit test and the curve use them with positions outside this widget.
        LocalToScreen(pointerX, pointerY, false);
    } else if (event->type == kEventLeftDown) {
        CaptureMouse();
    } else if (event->type == kEventLeftUp) {
        ReleaseMouse();
    }
    return false;
}

void TesLinkPicker::DrawCachedCurve(float fromX, float fromY) const {
    const double dx = double(pointerX) - fromX;
    const double dy = double(pointerY) - fromY;
    const double mx = (double(pointerX) + fromX) / 2;
    const double my = (double(pointerY) + fromY) / 2;
    // The two inner points start at the midpoint and are pushed to opposite sides by kBow times
    // the perpendicular. From (0, 0) to (100, 0) they are (50, -5) and (50, 5).
    const ShapePoint points[4] = {
        {fromX, fromY}, {mx + kBow * dy, my - kBow * dx}, {mx - kBow * dy, my + kBow * dx}, {double(pointerX), double(pointerY)}};
    const ShapeColor colours[4] = {{0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}};
    const double widths[4] = {4, 3, 2, 1};
    TessellateShape(points, colours, widths, 4, nullptr);
}

void TesLinkPicker::PickUnderPointer() {
    // Only the highlight is cleared here. pickedObject stays, so a path that returns without
    // finding an object keeps the earlier pick.
    highlight = {};
    BaseContainer* root = GetBaseContainer();
    const float px = float(pointerX);
    const float py = float(pointerY);
    hitComponent = root != nullptr ? root->FindComponentAt(px, py) : nullptr;
    // The root itself answers for the empty space between widgets.
    if (hitComponent == root) hitComponent = nullptr;
    if (hitComponent == nullptr) return;
    if (auto* list = dynamic_cast<ListBox*>(hitComponent)) {
        UiRect row;
        const int64_t index = ListRowAtPoint(*list, px, py, row);
        if (index < 0) return;
        // A null provider also makes this cast null, and the list itself is then tried as the
        // source below.
        if (auto* rows = dynamic_cast<RowObjectSource*>(list->GetDataProvider())) {
            const UiRect own = RootRectOf(*list);
            int32_t left = 0;
            int32_t width = 0;
            const TTesObjRef cell = rows->CellObject(index, int32_t(px - row.x), left, width);
            if (!cell.IsEmpty()) {
                pickedObject = cell;
                // left and width are relative to the row: with row.x at 100 and the pointer at
                // 150, CellObject gets 50, and an answer of left 40 highlights from 140.
                highlight = {row.x + float(left), row.y, float(width), row.height};
                return;
            }
            pickedObject = rows->RowObject(index);
            highlight = {own.x, row.y, list->width, row.height};
            return;
        }
        // A list that is its own item source names its rows' objects.
        auto* source = dynamic_cast<ObjectAtPointSource*>(list);
        TTesObjRef object;
        if (source != nullptr && source->ObjectAtPoint(px, py, object, row)) {
            pickedObject = object;
            highlight = row;
        }
        return;
    }
    if (dynamic_cast<TreeView*>(hitComponent) != nullptr) {
        // Only a tree whose items stand for objects names them.
        auto* source = dynamic_cast<ObjectAtPointSource*>(hitComponent);
        TTesObjRef object;
        UiRect row;
        if (source != nullptr && source->ObjectAtPoint(px, py, object, row)) {
            pickedObject = object;
            highlight = row;
        }
        return;
    }
    highlight = RootRectOf(*hitComponent);
}

void TesLinkPicker::Draw() {
    const UiPoint origin = DrawOrigin();
    // The name comes from an earlier draw's pick, because PickUnderPointer runs further down.
    if (TFreetypeFont* font = UIFont(); font != nullptr && font->IsLoaded() && !pickedObject.IsEmpty())
        font->RenderString(origin.x + kNameX, origin.y + kNameY, pickedObject.GetName().c_str(), 1.0f, nullptr, false,
                           nullptr, nullptr, 0, nullptr);
    DrawCachedCurve(origin.x, origin.y);
    PickUnderPointer();
    if (highlight.width <= 0 || highlight.height <= 0) return;
    if (TRenderer* renderer = GetRenderer())
        renderer->FillRect(TRect(int32_t(highlight.x), int32_t(highlight.y), int32_t(highlight.width),
                                 int32_t(highlight.height)),
                           kHighlightColour, kHighlightAlpha);
}
