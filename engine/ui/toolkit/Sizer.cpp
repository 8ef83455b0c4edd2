#include "ui/toolkit/Sizer.h"

#include "platform/Log.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/CssSkinnedObject.h"
#include "ui/toolkit/UiDraw.h"

#include <cstdio>

namespace {

constexpr uint32_t kDebugSizerColor = 255;       // red
constexpr uint32_t kDebugNestedColor = 0xff0000; // blue
constexpr float kDebugNestedAlpha = 0.1f;

std::string SizeText(char prefix, float w, float h) {
    char text[48];
    std::snprintf(text, sizeof(text), "%c %d %d", prefix, int32_t(w), int32_t(h));
    return text;
}

} // namespace

Sizer::~Sizer() {
    for (Sizer* nested : ownedSizers)
        delete nested;
}

Component* Sizer::GetNextComponent(Component*) {
    return nullptr;
}

Component* Sizer::GetNextAfterSizer(Sizer*) {
    return nullptr;
}

bool Sizer::MeasureSizer(Sizer& nested, UiSize& out) {
    if (!nested.IsShown()) return false;
    nested.CalcMin();
    out = nested.minSize;
    return true;
}

void Sizer::SetNestedRect(Sizer& nested, const UiRect& cell) {
    nested.rect = {int32_t(cell.x), int32_t(cell.y), int32_t(cell.width), int32_t(cell.height)};
}

void Sizer::AdoptComponent(Component* c) {
    if (owner == nullptr) {
        if (GetLogLevel() >= 0) Log(0, L"A component was added to a sizer that has no container yet");
        return;
    }
    owner->AddChild(c);
}

void Sizer::AdoptSizer(Sizer* nested) {
    nested->owner = owner;
    nested->parent = this;
    ownedSizers.push_back(nested);
}

void Sizer::InnerRect(int32_t& left, int32_t& top, int32_t& innerWidth, int32_t& innerHeight) const {
    float x = 0, y = 0, w = 0, h = 0;
    if (parent != nullptr) {
        x = float(rect.x);
        y = float(rect.y);
        w = float(rect.width);
        h = float(rect.height);
    } else if (owner != nullptr) {
        w = owner->width;
        h = owner->height;
    }
    left = int32_t(padding.left + x);
    top = int32_t(padding.top + y);
    innerWidth = int32_t(w - padding.right - padding.left);
    innerHeight = int32_t(h - padding.bottom - padding.top);
}

SizerRect Sizer::DebugRect() {
    if (parent == nullptr && owner != nullptr) rect = {0, 0, int32_t(owner->width), int32_t(owner->height)};
    return rect;
}

void Sizer::DrawDebugItems(const std::vector<Component*>& components, const std::vector<Sizer*>& nested) {
    const SizerRect frame = DebugRect();
    UiPoint& offset = DrawOrigin();
    UiOutlineRect(frame.x + int32_t(offset.x), frame.y + int32_t(offset.y), frame.width, frame.height,
                  kDebugSizerColor, 1.0f);
    for (Component* c : components) {
        if (c == nullptr || !c->visible) continue;
        DrawOffsetShift shift(1 + c->x, 1 + c->y);
        c->DrawDebug();
        UiDebugText(offset.x + 5, offset.y + 20, SizeText('c', c->minSize.width, c->minSize.height));
    }
    for (Sizer* s : nested) {
        if (!s->IsShown()) continue;
        const SizerRect r = s->rect;
        UiFillRect(r.x + int32_t(offset.x) + 5, r.y + int32_t(offset.y) + 5, r.width - 10, r.height - 10,
                   kDebugNestedColor, kDebugNestedAlpha);
        s->DrawDebug();
        UiDebugText(float(r.x) + offset.x + 45, float(r.y) + offset.y + 5,
                    SizeText('q', s->minSize.width, s->minSize.height));
    }
}
