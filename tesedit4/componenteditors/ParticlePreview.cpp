#include "componenteditors/ParticlePreview.h"

#include "animation/particles/ParticleNode.h"
#include "canvas/TToolBox.h"
#include "data/store/TTesObjRef.h"
#include "paintbox/IPaintBox.h"
#include "render/math/Matrix3.h"
#include "text/GLCharBuffer.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/RedrawRequests.h"
#include "ui/toolkit/TrackedSlots.h"
#include "ui/toolkit/UiDraw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

namespace {

constexpr uint32_t kOutlineColour = 255;
constexpr uint32_t kMarkerColour = 0xffffff;
constexpr int32_t kRingSegments = 24;
constexpr int32_t kMarkerSize = 8;
constexpr int32_t kStripPadding = 10;

void Line(IPaintBox& box, float x1, float y1, float x2, float y2) {
    const float from[2] = {std::trunc(x1), std::trunc(y1)};
    const float to[2] = {std::trunc(x2), std::trunc(y2)};
    box.DrawLine(from, to, kOutlineColour, 1);
}

void Ring(IPaintBox& box, float cx, float cy, float radius) {
    const float r = std::trunc(radius);
    const float step = 15.0f * std::numbers::pi_v<float> / 180.0f;
    for (int32_t i = 1; i <= kRingSegments; ++i) {
        const float a = float(i - 1) * step, b = float(i) * step;
        Line(box, cx + r * std::sin(a), cy + r * std::cos(a), cx + r * std::sin(b), cy + r * std::cos(b));
    }
}

void Square(IPaintBox& box, float cx, float cy, float radius) {
    const int32_t r = int32_t(radius);
    box.DrawRect({int32_t(cx) - r, int32_t(cy) - r, 2 * r, 2 * r}, kOutlineColour, 1, 1.0f);
}

// How far a particle may move, in screen pixels, between two frames and
// still be drawn whole in the next: the area reaches this far beyond where
// the particles were; a faster one is cut at its edge for a frame.
constexpr float kParticleMoveMargin = 24.0f;

// The screen rectangle of a rectangle of the system's coordinates.
UiRect OnScreen(const TMatrix3& transform, float left, float top, float right, float bottom) {
    const Vec3 a = Matrix3TransformPoint(transform.data(), Vec3{left, top, 1.0f});
    const Vec3 b = Matrix3TransformPoint(transform.data(), Vec3{right, bottom, 1.0f});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// How far from its centre the emitter's outline and its new particles
// reach, by what its type uses: a system keeps the other types' values
// (the startup system's point emitter a line's length of 1000), which would
// make the whole canvas the area drawn thirty times a second.
float EmitterReach(const Emitter& e) {
    const float marker = float(kMarkerSize);
    if (dynamic_cast<const LineEmitter*>(&e) != nullptr) return std::max(marker, e.length);
    if (dynamic_cast<const CircleEmitter*>(&e) != nullptr || dynamic_cast<const SquareEmitter*>(&e) != nullptr)
        return std::max({marker, e.radius, e.innerRadius});
    if (dynamic_cast<const BoxEmitter*>(&e) != nullptr) return std::max({marker, e.sizeX / 2, e.sizeY / 2});
    if (dynamic_cast<const PointEmitter*>(&e) != nullptr) return marker;
    return std::max({marker, e.radius, e.innerRadius, e.length, e.sizeX / 2, e.sizeY / 2});
}

// The emitter's outline, where new particles start, and the particles as
// drawn, with room for their next move.
bool PreviewArea(const TMatrix3& transform, const ParticleNode& system, UiRect& area) {
    if (!system.emitter) return false;
    const Emitter& e = *system.emitter;
    const float reach = EmitterReach(e);
    area = OnScreen(transform, e.centerX - reach, e.centerY - reach, e.centerX + reach, e.centerY + reach);
    float bounds[4];
    if (system.DrawnBounds(bounds)) area = RectBounds(area, OnScreen(transform, bounds[0], bounds[1], bounds[2], bounds[3]));
    area = {area.x - kParticleMoveMargin, area.y - kParticleMoveMargin, area.width + 2 * kParticleMoveMargin,
            area.height + 2 * kParticleMoveMargin};
    return true;
}

} // namespace

bool TCallbackTool::HandleEvent(Event* event) {
    if (event->type != kEventMove || !event->leftDown || !pickCentre) return true;
    ParticleNode* node = system != nullptr ? *system : nullptr;
    if (node == nullptr || !node->emitter) return true;
    node->emitter->centerX = float(event->x);
    node->emitter->centerY = float(event->y);
    if (onChanged != nullptr && *onChanged) (*onChanged)(0);
    if (onRefresh != nullptr && *onRefresh) (*onRefresh)();
    return true;
}

void TCallbackTool::Draw(IPaintBox* box) {
    if (paint) paint(box);
}

size_t FormatParticleStatistics(const ParticleNode& system, char* buffer, size_t size) {
    const int32_t cycles = system.emitter ? system.emitter->loopsDone : 0;
    const int written = std::snprintf(buffer, size, "%d / %d | %d", system.aliveCount, system.maximum, cycles);
    return written < 0 ? 0 : std::min(size_t(written), size - 1);
}

void DrawEmitterOutline(IPaintBox& box, const Emitter& emitter) {
    const float cx = emitter.centerX, cy = emitter.centerY;
    if (const auto* line = dynamic_cast<const LineEmitter*>(&emitter)) {
        const float dx = line->length * line->lineDirectionX, dy = line->length * line->lineDirectionY;
        Line(box, cx - dx, cy - dy, cx + dx, cy + dy);
    } else if (dynamic_cast<const CircleEmitter*>(&emitter) != nullptr) {
        Ring(box, cx, cy, emitter.radius);
        Ring(box, cx, cy, emitter.innerRadius);
    } else if (dynamic_cast<const SquareEmitter*>(&emitter) != nullptr) {
        Square(box, cx, cy, emitter.radius);
        Square(box, cx, cy, emitter.innerRadius);
    } else if (dynamic_cast<const BoxEmitter*>(&emitter) != nullptr) {
        const int32_t w = int32_t(emitter.sizeX), h = int32_t(emitter.sizeY);
        box.DrawRect({int32_t(cx) - w / 2, int32_t(cy) - h / 2, w, h}, kOutlineColour, 1, 1.0f);
    } else {
        const int32_t half = kMarkerSize / 2;
        box.DrawRect({int32_t(cx) - half, int32_t(cy) - half, kMarkerSize, kMarkerSize}, kMarkerColour, 1, 1.0f);
    }
}

ParticleStatisticsStrip::ParticleStatisticsStrip() : layout(NewTrackedBuffer()) {}

ParticleStatisticsStrip::~ParticleStatisticsStrip() { ReleaseTrackedBuffer(layout); }

void ParticleStatisticsStrip::Draw(TToolBox& canvas, const ParticleNode& system) {
    TFreetypeFont* font = canvas.font;
    if (font == nullptr) return;
    char now[sizeof(text)];
    FormatParticleStatistics(system, now, sizeof(now));
    const UiPoint origin = DrawOrigin();
    height = font->GetLineHeight();
    const float top = float(int32_t(origin.y + canvas.height) - height);
    if (std::strcmp(now, text) != 0 || origin.x != x || top != y) {
        std::memcpy(text, now, sizeof(text));
        shown.assign(text);
        width = font->TextWidth(shown);
        x = origin.x;
        y = top;
        layout->count = 0;
    }
    font->colour = 0xffffff;
    const TTextBacking backing{x, y, float(width + kStripPadding), float(height), 0};
    if (layout->count == 0 || layoutBacked) {
        layoutBacked = font->RenderStringOnBacking(x, y, shown, backing, layout.get());
        if (layoutBacked) return;
        // Laid out as plain text from here on, until the text or its place changes.
        layout->count = 0;
    }
    UiFillRect(int32_t(x), int32_t(y), width + kStripPadding, height, 0, 1.0f);
    font->RenderString(x, y, shown, 1.0f, layout.get(), true, nullptr, nullptr, 0, nullptr);
}

UiRect ParticleStatisticsStrip::Area() const {
    return {x, y, float(width + kStripPadding), float(height)};
}

UiRect ParticlePreviewArea::Next(const UiRect& drawn) {
    const UiRect joined = last.width > 0 && last.height > 0 ? RectBounds(last, drawn) : drawn;
    last = drawn;
    return joined;
}

void DrawParticlePreview(IPaintBox* box, ParticleNode* system, ParticleStatisticsStrip& strip,
                         ParticlePreviewArea& area) {
    if (box == nullptr || system == nullptr) return;
    auto* canvas = dynamic_cast<TToolBox*>(box);
    if (canvas != nullptr) strip.Draw(*canvas, *system);
    box->SetFlagA(false);
    const TMatrix3 transform = box->GetTransform();
    system->Update();
    system->Render(transform.data(), TTesObjRef(), 1.0f);
    if (system->emitter) DrawEmitterOutline(*box, *system->emitter);
    // The preview advances on every drawing and nothing pauses it: at a
    // steady rate, by the time that passed (ParticleNode::Update).
    UiRect drawn;
    if (canvas == nullptr || !PreviewArea(transform, *system, drawn)) {
        RequestRedraw(kPreviewFrameMs);
        return;
    }
    // The strip at the canvas's foot is drawn apart from the lights.
    RequestAreaRedraw(area.Next(drawn), kPreviewFrameMs);
    RequestAreaRedraw(strip.Area(), kPreviewFrameMs);
}
