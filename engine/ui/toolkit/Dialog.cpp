/*
 * Runs a skinned window from its first showing to its deferred deletion. Pointer events go through
 * Press, Move and EndPress, which share dragMode and lastPointer; what they leave unhandled goes
 * on to Container. After a size change PlaceContent must run again, because the content's place is
 * derived from the dialog's size, title height and padding. Drawing also drives the fold: Draw
 * advances the animation, draws frame and content under the changed matrix, restores it and then
 * settles the state. Close only starts the closing fold of a dialog that has been drawn;
 * FinishAnimation later hands it to the root for deletion.
 */
#include "ui/toolkit/Dialog.h"

#include "render/math/Matrix4.h"
#include "render/renderer/TRenderer.h"
#include "text/GLCharBuffer.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/CallableLists.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/RedrawRequests.h"
#include "ui/toolkit/Sizer.h"
#include "ui/toolkit/ToolkitDrawing.h"
#include "ui/toolkit/TrackedSlots.h"
#include "ui/toolkit/UiDraw.h"
#include "tween/Easing.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kEdgeZone = 4;
constexpr float kStartSize = 600;
// In radians, about 87 degrees: the dialog starts almost edge-on.
constexpr float kFoldAngle = 1.52f;
constexpr float kTitleTextX = 10;
constexpr float kTitleTextY = 5;
constexpr uint32_t kDebugBlack = 0;
constexpr float kDebugAlpha = 0.9f;

} // namespace

Dialog::Dialog(const std::string& text)
    : Container("dialog"), CssSkinnedObject(this), title(text), titleCache(NewTrackedBuffer()),
      content(new CssContainer("content")) {
    AddChild(content);
    SetRect({0, 0, kStartSize * UiScale(), kStartSize * UiScale()});
}

Dialog::~Dialog() {
    ReleaseTrackedBuffer(titleCache);
}

void Dialog::SetTitle(const std::string& text) {
    title = text;
    // Without this the cache could still hold the old title's glyphs.
    titleCache->count = 0;
}

void Dialog::SetSizer(Sizer* newSizer) {
    content->SetSizer(newSizer);
}

// At a UI scale of 1.5, (10, 20, 400, 200) becomes (15, 30, 600, 300).
void Dialog::SetRectScaled(float rx, float ry, float rw, float rh) {
    const float k = UiScale();
    SetRect({rx * k, ry * k, rw * k, rh * k});
}

// A dialog taller or wider than the room below the host's top band is cut
// to it: its title and its buttons stay reachable, never under the band or
// left of the window's edge.
void Dialog::CenterIn(BaseContainer& root) {
    // With a root of 1000 by 700 and an area of {0, 100, 1000, 600}, a 400 by 650 dialog is cut to
    // 600 high; centring alone would give y = 50, so it is raised to 100, and x is 300.
    const UiRect area = root.DialogArea();
    // An empty area is ignored; cutting to it would leave the dialog without a size.
    if ((height > area.height || width > area.width) && area.height > 0 && area.width > 0) {
        height = std::min(height, area.height);
        width = std::min(width, area.width);
        PlaceContent();
        content->Layout();
    }
    // Centred in the window, where dialogs always stood, unless that reaches
    // under the band.
    x = std::max(area.x, 0.5f * root.width - 0.5f * width);
    y = std::max(area.y, 0.5f * root.height - 0.5f * height);
}

void Dialog::Show(BaseContainer* root) {
    if (root == nullptr) return;
    root->AddOverlay(this);
    CenterIn(*root);
    // The keys come to the dialog, not to the page below it: Escape closes
    // it. One the pointer goes through (a splash) is no window to work in.
    if (!pointerTransparent) RequestFocus();
}

void Dialog::ShowModal(BaseContainer* root, std::function<void(char)> handler) {
    // Stored before the root is checked, so the handler is replaced even when nothing is shown.
    resultHandler = std::move(handler);
    if (root == nullptr) return;
    root->AddModalOverlay(this);
    // May change the height, so centring has to follow it.
    UpdateSize();
    CenterIn(*root);
}

// In dialog coordinates. A 400 by 300 dialog with a 30 high title and padding of 10 on each side
// gives {10, 40, 380, 250}.
UiRect Dialog::ContentRect() const {
    const float top = float(titleHeight) + paddingTop;
    return {paddingLeft, top, width - paddingRight - paddingLeft, height - top - paddingBottom};
}

void Dialog::PlaceContent() {
    content->SetRect(ContentRect());
    content->UpdateSize();
}

void Dialog::UpdateSize() {
    Component::UpdateSize();
    // The title and close parts are measured first, since titleHeight enters both the content
    // rectangle and the fitted height. A title face without a height keeps the previous value.
    for (ItemStyle* part : {static_cast<ItemStyle*>(&titlePart), &closePart}) {
        part->SetParent(this);
        part->UpdateSize();
    }
    if (titlePart.face.height > 0) titleHeight = titlePart.face.height;
    if (content->GetSizer() == nullptr) return;
    content->Component::UpdateSize();
    content->Layout();
    PlaceContent();
    if (!fitToContent) return;
    // The content is laid out again at the width PlaceContent just gave it, and only then is its
    // minimum height read. The fitted height changes the content rectangle, hence the second
    // PlaceContent.
    content->Layout();
    content->UpdateSize();
    content->Layout();
    FitHeight(content->GetMinSize().height + float(titleHeight) + paddingBottom + paddingTop);
    PlaceContent();
}

// Content without a height of its own (a list that takes what it is given)
// keeps the dialog's; the fitted height stays inside the room below the
// host's band, moving the dialog up as it grows.
void Dialog::FitHeight(float fitted) {
    if (content->GetMinSize().height == kUnsetSize) return;
    // Fractions are dropped: 212.8 becomes 212.
    height = float(int32_t(fitted));
    const BaseContainer* root = GetBaseContainer();
    if (root == nullptr || GetParent() != root) return;
    const UiRect area = root->DialogArea();
    if (area.height <= 0) return;
    height = std::min(height, area.height);
    // In an area from y = 100 and 600 high, a dialog at y = 500 fitted to 250 moves up to 450, so
    // its bottom meets the area's end at 700.
    y = std::max(area.y, std::min(y, area.y + area.height - height));
}

UiRect Dialog::CloseRect() const {
    // A skin without a sized close face has no close button: placed, its
    // face would cover the whole dialog.
    const CssFace& face = closePart.face;
    if (face.width <= 0 || face.height <= 0) return {-1e9f, -1e9f, 0, 0};
    return face.PlaceRect({0, 0, width, height});
}

void Dialog::SetRootCursor(int32_t kind) {
    if (BaseContainer* root = GetBaseContainer()) root->SetCursor(kind);
}

// The order decides overlaps: edges win over the close button, and the button over the title bar.
// Left and right are tested before top and bottom, so a press in a corner resizes sideways. With a
// width of 400 and a right margin of 10, the right edge is grabbed beyond px = 386.
bool Dialog::Press(float px, float py) {
    if (!fitToContent) {
        int32_t mode = kDragNone;
        if (px - marginLeft < kEdgeZone)
            mode = kDragLeft;
        else if (px > width - marginRight - kEdgeZone)
            mode = kDragRight;
        else if (py - marginTop < kEdgeZone)
            mode = kDragTop;
        else if (py > height - marginBottom - kEdgeZone)
            mode = kDragBottom;
        if (mode != kDragNone) {
            CaptureMouse();
            dragMode = mode;
            return true;
        }
    }
    if (showClose && RectContains(lastPointer, CloseRect())) {
        // Nothing closes yet: the press is consumed and the release in EndPress does the closing.
        dragMode = kDragNone;
        return true;
    }
    if (py < float(titleHeight) + paddingTop) {
        CaptureMouse();
        dragMode = kDragMove;
        dragAnchor = {px, py};
        return true;
    }
    return false;
}

void Dialog::DragStep(float px, float py) {
    switch (dragMode) {
    case kDragLeft: {
        const float right = x + width;
        const float d = px - marginLeft;
        x += d;
        width -= d;
        // The right edge stays put at the minimum: from x = 100 and width 310, a step of 30 would
        // leave 280, so the width becomes 300 and x becomes 110.
        if (width < kMinDragSize) {
            width = kMinDragSize;
            x = right - kMinDragSize;
        }
        break;
    }
    case kDragRight:
        width = px + marginRight;
        break;
    case kDragTop: {
        const float bottom = y + height;
        const float d = py - marginTop;
        y += d;
        height -= d;
        if (height < kMinDragSize) {
            height = kMinDragSize;
            y = bottom - kMinDragSize;
        }
        break;
    }
    case kDragBottom:
        height = py + marginBottom;
        break;
    default:
        // The pointer is relative to the dialog, so the step is its distance from the grabbed
        // point. Grabbed at (50, 10) and now at (58, 13), the dialog moves by (8, 3), which brings
        // the pointer back over the anchor.
        x += px - dragAnchor.x;
        y += py - dragAnchor.y;
        // The title stays clear of the host's band and the path over it.
        if (const BaseContainer* root = GetBaseContainer()) y = std::max(y, root->DialogArea().y);
        break;
    }
    // Applies to every drag mode, moves included. A fitted dialog is exempt, as its height comes
    // from its content.
    if (!fitToContent) {
        width = std::max(width, kMinDragSize);
        height = std::max(height, kMinDragSize);
    }
    UpdateSize();
}

bool Dialog::Move(float px, float py) {
    lastPointer = {px, py};
    if (dragMode != kDragNone) {
        DragStep(px, py);
        return true;
    }
    if (!fitToContent) {
        const bool sideways = px - marginLeft < kEdgeZone || px > width - marginRight - kEdgeZone;
        const bool upDown = py - marginTop < kEdgeZone || py > height - marginBottom - kEdgeZone;
        SetRootCursor(sideways ? kCursorResizeEW : upDown ? kCursorResizeNS : kCursorArrow);
    }
    // Returning false lets the content see the move too; only a running drag keeps it.
    return false;
}

bool Dialog::EndPress() {
    // A press on the button leaves dragMode at kDragNone, so a drag that merely ends over the
    // button does not close the dialog.
    if (dragMode == kDragNone && showClose && RectContains(lastPointer, CloseRect())) {
        Close(0);
        return true;
    }
    if (dragMode == kDragNone) return false;
    dragMode = kDragNone;
    ReleaseMouse();
    SetRootCursor(kCursorArrow);
    return true;
}

bool Dialog::HandleEvent(Event* event) {
    const float px = float(event->x), py = float(event->y);
    switch (event->type) {
    case kEventKeyUp:
        if (event->key == kKeyEscape && showClose) {
            Close(0);
            return true;
        }
        break;
    case kEventLeftDown:
        if (Press(px, py)) return true;
        break;
    case kEventLeave:
        SetRootCursor(kCursorArrow);
        break;
    case kEventMove:
        if (Move(px, py)) return true;
        break;
    case kEventLeftUp:
        if (EndPress()) return true;
        break;
    default:
        break;
    }
    return Container::HandleEvent(event);
}

bool Dialog::ApplyAnimation(float (&saved)[16]) {
    if (animState == kIdle) return false;
    // Time advances by a fixed step per draw, not by the clock: after 12 draws it is 0.192, and
    // the 13th takes it to 0.208, past the 0.2 limit.
    animTime += kFrameStep;
    // A host that draws only on change would leave the fold half done, and a
    // closing dialog on screen, until the next input.
    RequestRedraw();
    const float e = float(EaseQuadOut(animTime / kAnimationSeconds));
    // Closing runs the same curve backwards. At f = 0 the angle is 1.52 and the scale 0.8, at f =
    // 0.5 they are 0.76 and 0.9, and at f = 1 the dialog is flat and full size.
    const float f = animState == kOpening ? e : 1 - e;
    TRenderer* renderer = GetRenderer();
    if (renderer == nullptr) return false;
    std::copy(renderer->MvpMatrix(), renderer->MvpMatrix() + 16, saved);
    float rotation[16], scale[16], folded[16];
    Matrix4Identity(rotation);
    const float angle = (1 - f) * kFoldAngle;
    // A rotation about the x axis, which tips the dialog in depth.
    rotation[5] = std::cos(angle);
    rotation[6] = std::sin(angle);
    rotation[9] = -std::sin(angle);
    rotation[10] = std::cos(angle);
    const float s = 0.8f + 0.2f * f;
    Matrix4Scale(scale, s, s, s);
    Matrix4Multiply(folded, saved, rotation);
    Matrix4Multiply(folded, folded, scale);
    renderer->SetMvpMatrix(folded);
    return true;
}

void Dialog::FinishAnimation() {
    if (animState == kIdle || animTime <= kAnimationSeconds) return;
    if (animState == kClosing) {
        // Close has already taken the dialog out of the overlays, so the root remembered there is
        // preferred to a lookup through the parents.
        BaseContainer* root = closingRoot != nullptr ? closingRoot : GetBaseContainer();
        // The reference keeps the dialog alive while the root lets go of it and animState is
        // written. No member may be touched after the Release.
        AddRef();
        if (root != nullptr) {
            root->RemoveClosing(this);
            root->DeferDelete(this);
        }
        animState = kIdle;
        Component::Release();
        return;
    }
    animState = kIdle;
}

void Dialog::DrawFrame() {
    const UiPoint& offset = DrawOrigin();
    DrawBackground(true, false, false, false, -1, {offset.x, offset.y, width, height});
    titlePart.DrawBackground(true, false, false, false, -1,
                             {offset.x + paddingLeft, offset.y + paddingTop,
                              width - paddingLeft - paddingRight, float(titleHeight)});
    TFreetypeFont& titleFont = *titlePart.font;
    ApplyInheritedTextColor(&titlePart, titleFont, 0);
    // Comes after the inherited colour so that a colour from the title's own skin can replace it.
    UseSkinTextColor(titlePart, titleFont);
    if (titleFont.IsLoaded())
        titleFont.RenderString(offset.x + kTitleTextX + paddingLeft + titlePart.paddingLeft,
                               offset.y + kTitleTextY + paddingTop + titlePart.paddingTop, title, 1.0f,
                               titleCache.get(), false, nullptr, nullptr, 0, nullptr);
    if (showClose)
        closePart.DrawBackground(true, RectContains(lastPointer, CloseRect()), false, false, -1,
                                 {offset.x, offset.y, width, height});
}

void Dialog::Draw() {
    drawn = true;
    float saved[16];
    const bool transformed = ApplyAnimation(saved);
    // A fitted dialog is measured on every draw, so it follows content whose height has changed.
    if (fitToContent) UpdateSize();
    DrawFrame();
    Container::Draw();
    // The matrix goes back before the closing dialog may go away.
    if (transformed) GetRenderer()->SetMvpMatrix(saved);
    FinishAnimation();
}

void Dialog::Close(char result) {
    RunCallables(closeHandlers);
    if (resultHandler) resultHandler(result);
    // Removing a modal dialog from the overlays can delete it; this reference holds it until the
    // closing state is set.
    AddRef();
    BaseContainer* root = GetBaseContainer();
    if (root != nullptr) {
        root->RemoveOverlay(this);
        if (drawn) {
            animTime = 0;
            animState = kClosing;
            closingRoot = root;
            root->AddClosing(this);
        } else {
            // A dialog that was never drawn has nothing to fold away, so it goes straight to
            // deferred deletion.
            root->DeferDelete(this);
        }
    }
    Component::Release();
}

void Dialog::DrawDebug() {
    UiFillRect(int32_t(x), int32_t(y), int32_t(width), int32_t(height), kDebugBlack, kDebugAlpha);
    for (Component* child : children)
        child->DrawDebug();
}
