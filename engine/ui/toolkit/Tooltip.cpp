#include "ui/toolkit/Tooltip.h"

#include "platform/Clock.h"
#include "text/GLCharBuffer.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/RedrawRequests.h"
#include "ui/toolkit/TrackedSlots.h"
#include "ui/toolkit/UiDraw.h"

#include <algorithm>
#include <cmath>
#include <utility>

// --- Tooltip ---

Tooltip::Tooltip() : Component("tooltip"), CssSkinnedObject(this) {
    pointerTransparent = true;
}

Tooltip::~Tooltip() {
    if (auto* root = dynamic_cast<BaseContainer*>(parent)) root->RemoveOverlay(this);
    for (std::unique_ptr<GLCharBuffer>& cache : lineCaches)
        ReleaseTrackedBuffer(cache);
}

void Tooltip::SetText(const std::string& newText) {
    text = newText;
    WrapLines();
}

void Tooltip::WrapLines() {
    for (std::unique_ptr<GLCharBuffer>& cache : lineCaches)
        cache->count = 0;
    const int32_t available = int32_t(float(kWrapWidth) - paddingLeft - paddingRight);
    WrapTextLines(text, *font, true, available, lines);
}

void Tooltip::UpdateTooltipSize() {
    Component::UpdateSize();
    if (parent == nullptr) return;
    const float step = float(font->GetLineHeight() + lineHeight);
    const float h = (lines.empty() ? step : step * float(lines.size())) + paddingTop + paddingBottom;
    float w = 0;
    if (lines.size() <= 1) {
        w = float(font->TextWidth(text));
    } else {
        for (const LabelLine& line : lines) {
            const char* begin = text.data() + line.offset;
            w = std::max(w, float(font->MeasureWidth(begin, begin + line.length)));
        }
    }
    w += paddingLeft + paddingRight;
    minSize = {w, h};
    boxWidth = int32_t(w);
    boxHeight = int32_t(h);
    if (parent->width <= x + float(boxWidth)) x = parent->width - float(boxWidth);
    if (parent->height <= y + float(boxHeight)) y = parent->height - float(boxHeight);
}

void Tooltip::Draw() {
    // The root draws its children before its overlays: a widget that did
    // not draw this time is hidden or gone from the page.
    if (!ownerDrawn && holder != nullptr) {
        holder->OwnerGone();
        return;
    }
    ownerDrawn = false;
    const UiPoint& offset = DrawOrigin();
    DrawBackground(true, false, false, false, -1, {offset.x, offset.y, float(boxWidth), float(boxHeight)});
    UseSkinTextColor(*this, *font);
    while (lineCaches.size() < lines.size())
        lineCaches.push_back(NewTrackedBuffer());
    if (!font->IsLoaded()) return;
    const float step = float(font->GetLineHeight() + lineHeight);
    for (size_t i = 0; i < lines.size(); ++i) {
        const LabelLine& line = lines[i];
        const char* begin = text.data() + line.offset;
        font->RenderString_i(offset.x + paddingLeft, offset.y + paddingTop + float(i) * step, begin,
                             begin + line.length, 1.0f, nullptr, 0, lineCaches[i].get(), false, nullptr,
                             nullptr);
    }
}

// --- TooltipHolder ---

uint64_t (*TooltipHolder::clock)() = GetTicksMs;

TooltipHolder::~TooltipHolder() {
    RemoveFromRoot();
}

void TooltipHolder::RemoveFromRoot() {
    // The root the tooltip hangs in now: a root that is being destroyed
    // has already let go of its overlays and their parents.
    if (!tooltip) return;
    if (auto* root = dynamic_cast<BaseContainer*>(tooltip->GetParent())) root->RemoveOverlay(tooltip.get());
}

Tooltip& TooltipHolder::GetTooltip() {
    if (!tooltip) {
        tooltip = std::make_unique<Tooltip>();
        tooltip->holder = this;
        tooltip->SetText(tooltipText);
    }
    return *tooltip;
}

Component* TooltipHolder::Owner() {
    return dynamic_cast<Component*>(this);
}

void TooltipHolder::SetTooltip(std::string newText) {
    tooltipText = std::move(newText);
    if (tooltip) tooltip->SetText(tooltipText);
}

void TooltipHolder::RestartRest() {
    restStart = clock();
}

void TooltipHolder::HandleEvent(Event* event) {
    switch (event->type) {
    case kEventMove:
        if (std::fabs(float(event->x) - lastX) > kRestTolerance ||
            std::fabs(float(event->y) - lastY) > kRestTolerance) {
            lastX = float(event->x);
            lastY = float(event->y);
            RestartRest();
        }
        break;
    // A press acts on the widget (a page opens): its tip has said its part
    // and stays away until the pointer comes back.
    case kEventLeave:
    case kEventLeftDown:
    case kEventMiddleDown:
    case kEventRightDown:
        HideTooltip();
        break;
    case kEventEnter:
        if (!hovered) RestartRest();
        hovered = true;
        break;
    default:
        break;
    }
}

void TooltipHolder::Tick() {
    if (shown && tooltip) tooltip->ownerDrawn = true;
    if (!hovered || tooltipText.empty() || shown) return;
    const uint64_t rested = clock() - restStart;
    // Nothing else may draw while the pointer rests: the drawing that
    // shows the box is asked for.
    if (rested < kRestMs) {
        RequestRedraw(uint32_t(kRestMs - rested));
        return;
    }
    if (Component* owner = Owner()) Present(*owner);
}

void TooltipHolder::ShowTooltip() {
    if (shown) return;
    if (Component* owner = Owner()) Present(*owner);
}

void TooltipHolder::Present(Component& owner) {
    BaseContainer* root = owner.GetBaseContainer();
    // A click that opened a dialog over the widget (a chooser) leaves the
    // pointer resting where the widget was: its tip would show inside the
    // dialog. It waits for the pointer to come back.
    if (root == nullptr) return;
    if (root->IsBelowModal(&owner)) {
        hovered = false;
        return;
    }
    Tooltip& box = GetTooltip();
    RemoveFromRoot();
    root->AddOverlay(&box);
    int32_t sx = int32_t(lastX), sy = int32_t(lastY);
    owner.LocalToScreen(sx, sy, false);
    box.SetText(tooltipText);
    box.SetRect({float(sx), float(sy), 0, 0});
    box.UpdateTooltipSize();
    box.visible = true;
    box.ownerDrawn = true;
    shown = true;
    RequestRedraw();
}

void TooltipHolder::HideTooltip() {
    if (shown) RemoveFromRoot();
    shown = false;
    hovered = false;
}

// Called while the root draws its overlays: the box is only hidden there,
// and taken off the root when it is shown again or its holder goes.
void TooltipHolder::OwnerGone() {
    if (tooltip) tooltip->visible = false;
    shown = false;
    hovered = false;
}
