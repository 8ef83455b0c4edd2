#include "componenteditors/ComponentPreviews.h"

#include "animation/particles/ParticleNode.h"
#include "componenteditors/ParticleSystemText.h"
#include "data/schema/GameXmlIds.h"
#include "lua/LuaState.h"
#include "render/math/Matrix3.h"
#include "render/renderer/TRenderer.h"

#include <cmath>
#include <numbers>

namespace {

constexpr uint32_t kPreviewColour = 0xFF;

void DrawLines(const std::vector<ComponentLine>& lines) {
    TRenderer* renderer = GetRenderer();
    if (renderer == nullptr) return;
    for (const ComponentLine& line : lines) renderer->DrawLine(line.from, line.to, kPreviewColour, 1.0f);
}

} // namespace

wxPoint TransformedPoint(const TMatrix3& transform, float x, float y) {
    const Vec3 p = Matrix3TransformPoint(transform.data(), Vec3{x, y, 1.0f});
    return wxPoint(int32_t(p.x), int32_t(p.y));
}

std::vector<ComponentLine> TransformCross(const TMatrix3& transform) {
    const wxPoint o = TransformedPoint(transform, 0, 0);
    return {{{o.x - 3, o.y}, {o.x + 2, o.y}}, {{o.x, o.y - 3}, {o.x, o.y + 2}}};
}

std::vector<ComponentLine> EdgeLines(const std::vector<ComponentPoint>& points, const TMatrix3& transform) {
    std::vector<ComponentLine> lines;
    for (size_t i = 0; i + 1 < points.size(); ++i)
        lines.push_back({TransformedPoint(transform, float(points[i].x), float(points[i].y)),
                         TransformedPoint(transform, float(points[i + 1].x), float(points[i + 1].y))});
    return lines;
}

TRect BoxOnCanvas(const ComponentRect& box, const TMatrix3& transform) {
    const wxPoint a = TransformedPoint(transform, float(box.x), float(box.y));
    const wxPoint b = TransformedPoint(transform, float(box.x + box.w), float(box.y + box.h));
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

std::vector<ComponentLine> CircleLines(float x, float y, float radius, const TMatrix3& transform) {
    const Vec3 c = Matrix3TransformPoint(transform.data(), Vec3{x, y, 1.0f});
    const float r = radius * transform[0];
    const float step = 15.0f * std::numbers::pi_v<float> / 180.0f;
    const auto at = [&](int32_t i) {
        const float a = float(i) * step;
        return wxPoint(int32_t(c.x + std::sin(a) * r), int32_t(c.y + std::cos(a) * r));
    };
    std::vector<ComponentLine> lines;
    for (int32_t i = 1; i <= 24; ++i) lines.push_back({at(i - 1), at(i)});
    return lines;
}

void TransformComponent::Draw(const TMatrix3& transform) {
    DrawLines(TransformCross(transform));
}

void Box2DFixtureEdgesComponent::Draw(const TMatrix3& transform) {
    DrawLines(EdgeLines(points, transform));
}

void Box2DFixtureBoxComponent::Draw(const TMatrix3& transform) {
    if (TRenderer* renderer = GetRenderer()) renderer->DrawRectOutline(BoxOnCanvas(box, transform), kPreviewColour, 1.0f);
}

void Box2DFixtureCircleComponent::Draw(const TMatrix3& transform) {
    DrawLines(CircleLines(x, y, radius, transform));
}

ParticleComponent::ParticleComponent(const TTesObjRef& component, IPaintBox* owner)
    : ComponentRecord(component, kComponentParticle, owner) {}

ParticleComponent::~ParticleComponent() = default;

// Built the way the player builds it: a container's text is never run.
void ParticleComponent::Draw(const TMatrix3& transform) {
    if (!system) system = MakeSystem();
    if (!system) return;
    system->Update();
    system->Render(transform.data(), Object(), 1.0f);
}

std::unique_ptr<ParticleNode> ParticleComponent::MakeSystem() const {
    lua_State* state = EngineLuaState();
    if (particles.IsEmpty() || state == nullptr) return nullptr;
    const TUtf8String& text = particles.GetString(xn::ParticleContainerSettings);
    if (!text.HasText()) return nullptr;
    std::unique_ptr<ParticleNode> made = BuildParticleSystem(state, text.c_str(), particles.GetName().ToWx());
    if (!made) return nullptr;
    TObjectVector subs;
    particles.GetLinks(xn::ParticleContainerSubParticles, 1, subs);
    for (const TTesObjRef& sub : subs) {
        auto child = BuildParticleSystem(state, sub.GetString(xn::ParticleContainerSettings).c_str(),
                                         sub.GetName().ToWx());
        if (child) made->children.push_back(std::move(child));
    }
    return made;
}
