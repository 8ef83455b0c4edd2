// The root's drawing: children, overlays, closing components, callbacks,
// the clip stack that widgets push while they draw, and the pointer cursor.

#include "ui/toolkit/BaseContainer.h"

#include "platform/Geometry.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "render/pictures/TPictureIO.h"
#include "render/renderer/TRenderer.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/FaceFillRun.h"
#include "ui/toolkit/UiDraw.h"

#include <SDL.h>

#include <algorithm>

namespace {

constexpr uint32_t kWhite = 16777215;

// Pending renderer batches and waiting face fills belong to the scissor
// they were made under.
void FlushRenderer() {
    DrawFaceFillRun();
    TRenderer* renderer = GetRenderer();
    if (renderer != nullptr && renderer->IsBatching()) renderer->FlushBatch();
}

void ShowPlatformCursor(bool show) {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

bool SamePicture(const CursorPicture& a, const CursorPicture& b) {
    return a.picture == b.picture && a.hotX == b.hotX && a.hotY == b.hotY;
}

} // namespace

void BaseContainer::DrawListed(const std::vector<Component*>& list) {
    // Re-read after every component: drawing may change the list. One that
    // took itself off (the splash ending in its last frame) leaves its place
    // to the next, which is drawn in this frame too: skipped, a box shown
    // over the splash stayed undrawn until the next input. Drawing areas
    // again, those that lie apart from the area stay as they were drawn.
    for (size_t i = 0; i < list.size();) {
        Component* c = list[i];
        const bool shown = RootDrawingAreas() != this || ClipShows({c->x, c->y, c->width, c->height});
        if (c->visible && shown) {
            DrawOffsetShift shift(c->x, c->y);
            c->Draw();
        }
        if (i < list.size() && list[i] == c) ++i;
    }
}

void BaseContainer::Draw() {
    needsLayout = false;
    DrawOrigin() = {0, 0};
    DrawChildren();
    DrawListed(overlays);
    DrawListed(closing);
    RunDrawCallbacks();
    RunOnceCallbacks();
    UpdateCursor();
}

bool BaseContainer::CanDrawAreas() const {
    // An overlay or a closing dialog over an area is drawn again over it
    // (DrawAreas); one elsewhere (the tip of the button that started the
    // play) stays as the last drawing left it.
    if (!drawCallbacks.empty() || needsLayout) return false;
    std::lock_guard<std::mutex> lock(runOnceMutex);
    return runOnce.empty();
}

void BaseContainer::DrawAreas(const std::vector<UiRect>& areas) {
    RootDrawingAreas() = this;
    for (const UiRect& area : areas) {
        DrawOrigin() = {0, 0};
        // Pushed as it is: the first rectangle of a full drawing reaches one
        // pixel further, over what this drawing leaves alone.
        clipStack.push_back(area);
        ApplyScissor(area);
        DrawChildren(this);
        // What lies over the area, as a whole drawing draws it.
        DrawListed(overlays);
        DrawListed(closing);
        // A cursor picture is drawn again where the area covered it; the
        // pointer has not moved, or the whole window would be drawn.
        UpdateCursor();
        PopClipRect();
    }
    RootDrawingAreas() = nullptr;
}

bool BaseContainer::TopClip(UiRect& rect) const {
    if (clipStack.empty()) return false;
    rect = clipStack.back();
    return true;
}

void BaseContainer::RunDrawCallbacks() {
    for (size_t i = 0; i < drawCallbacks.size(); ++i) {
        // A copy: the callback may remove itself.
        const std::function<void()> callback = drawCallbacks[i].second;
        callback();
    }
}

void BaseContainer::RunOnceCallbacks() {
    for (;;) {
        std::function<void()> callback;
        {
            std::lock_guard<std::mutex> lock(runOnceMutex);
            if (runOnce.empty()) return;
            callback = std::move(runOnce.back());
            runOnce.pop_back();
        }
        // Called outside the lock: it may schedule more.
        callback();
    }
}

void BaseContainer::UpdateCursor() {
    const CursorPicture* requested = nullptr;
    const int32_t kind = GetCursor(requested);
    const CursorPicture picture = requested != nullptr ? *requested : CursorPicture{};
    if (kind != currentCursor) {
        if (kind == kCursorPicture)
            ShowPlatformCursor(false);
        else if (currentCursor == kCursorPicture)
            ShowPlatformCursor(true);
        if (kind != kCursorPicture) SetSystemCursor(kind);
        currentCursor = kind;
        currentCursorPicture = picture;
    } else if (!SamePicture(picture, currentCursorPicture)) {
        currentCursorPicture = picture;
        if (kind != kCursorPicture) SetSystemCursor(kind);
    }
    TPictureIO* drawn = currentCursorPicture.picture;
    if (currentCursor != kCursorPicture || drawn == nullptr || GetRenderer() == nullptr) return;
    if (!drawn->EnsureLoaded(false)) return;
    const float scale = UiScale();
    const int32_t left = int32_t(pointerPosition.x - float(currentCursorPicture.hotX) * scale);
    const int32_t top = int32_t(pointerPosition.y - float(currentCursorPicture.hotY) * scale);
    drawn->DrawPart(TRect(left, top, drawn->GetWidth(), drawn->GetHeight()), int32_t(kWhite), 1.0f);
}

void BaseContainer::ApplyScissor(const UiRect& rect) const {
    TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
    if (graphics == nullptr) return;
    FlushRenderer();
    graphics->SetScissor(int32_t(rect.x), int32_t(height - rect.y - rect.height), int32_t(rect.width),
                         int32_t(rect.height));
}

void BaseContainer::PushClipRect(UiRect rect) {
    if (clipStack.empty()) {
        // The first rectangle reaches one pixel further left, up and down.
        rect = {rect.x - 1, rect.y - 1, rect.width + 1, rect.height + 2};
    } else {
        RectIntersect(rect, clipStack.back());
    }
    ApplyScissor(rect);
    clipStack.push_back(rect);
}

void BaseContainer::PopClipRect() {
    if (clipStack.empty()) return;
    clipStack.pop_back();
    if (clipStack.empty()) {
        FlushRenderer();
        if (TGraphicsSubSystem* graphics = GetGraphicsSubSystem()) graphics->DisableScissor();
        return;
    }
    // The rectangle beneath is in force again as it is: pushing it anew
    // would grow it once more when it is the first one.
    ApplyScissor(clipStack.back());
}

ClipScope::ClipScope(Component& component)
    : m_root(component.GetBaseContainer()), m_depth(m_root != nullptr ? m_root->ClipDepth() : 0) {}

ClipScope::~ClipScope() {
    if (m_root != nullptr && m_root->ClipDepth() > m_depth) m_root->PopClipRect();
}

void BaseContainer::GetScissorRect(int32_t& sx, int32_t& sy, int32_t& sw, int32_t& sh) const {
    if (clipStack.empty()) {
        sx = 0;
        sy = 0;
        sw = int32_t(width);
        sh = int32_t(height);
        return;
    }
    const UiRect& top = clipStack.back();
    sx = int32_t(top.x);
    sy = int32_t(height - top.y - top.height);
    sw = int32_t(top.width);
    sh = int32_t(top.height);
}

bool BaseContainer::ClipShows(const UiRect& rect) const {
    if (clipStack.empty()) return true;
    const UiRect& clip = clipStack.back();
    if (clip.width <= 0 || clip.height <= 0) return false;
    // Edges that touch count as showing: the test errs toward drawing.
    return rect.x <= clip.x + clip.width && rect.x + rect.width >= clip.x && rect.y <= clip.y + clip.height &&
           rect.y + rect.height >= clip.y;
}

void BaseContainer::ReapplyScissor() {
    if (!clipStack.empty()) ApplyScissor(clipStack.back());
}

Component* BaseContainer::FindComponentAt(float px, float py) {
    for (size_t i = overlays.size(); i-- > 0;) {
        Component* overlay = overlays[i];
        if (overlay->visible && !overlay->pointerTransparent && RectContains({px, py}, overlay->GetRect()))
            return overlay->FindComponentAt(px - overlay->x, py - overlay->y);
    }
    return Container::FindComponentAt(px, py);
}

void BaseContainer::DrawDebug() {
    if (TFreetypeFont* font = DebugFont()) {
        font->previousColour = font->colour;
        font->colour = kWhite;
    }
    Container::DrawDebug();
    for (Component* overlay : overlays) {
        if (!overlay->visible) continue;
        DrawOffsetShift shift(overlay->x, overlay->y);
        const UiPoint& offset = DrawOrigin();
        UiFillRect(int32_t(offset.x), int32_t(offset.y), int32_t(overlay->width), int32_t(overlay->height), 0,
                   1.0f);
        overlay->DrawDebug();
    }
}
