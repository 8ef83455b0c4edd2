/*
 * Turns frame time into whole physics steps and carries the results between Box2D and the entity
 * registry. Update sends the frame event, then for each due step stores the old poses, sends the
 * fixed-update event and steps the world; contact callbacks arrive from inside that step.
 * SyncBodies then blends old and new poses and writes them to the scene objects. Body and entity
 * refer to each other, the body by an id in its user data and the EPhysicsBody record by pointer,
 * and GetBodyComponent accepts the pair only when both agree. The b2DrawTes methods reduce every
 * debug shape to pixel lines.
 */
#include "game/entities/EPhysicsSystem.h"

#include "data/schema/GameXmlIds.h"
#include "data/store/TTesObjRef.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/EntityEvents.h"
#include "game/entities/RegistryWalk.h"
#include "game/entities/TEntityRegistry.h"
#include "platform/Geometry.h"
#include "render/renderer/TRenderer.h"

#include <algorithm>
#include <cmath>

namespace {

uint32_t EntityOf(b2Body* body) {
    return static_cast<uint32_t>(body->GetUserData().pointer);
}

} // namespace

EPhysicsSystem::EPhysicsSystem(TEntityRegistry* registry)
    : m_registry(registry), m_world(new b2World(b2Vec2(0.0f, 9.81f))) {
    // Forces must last through all the steps of one frame, so Box2D may not clear them after each
    // step; Update calls ClearForces once when its loop ends. In a frame with no step due they
    // stay until one has run.
    m_world->SetAutoClearForces(false);
    m_world->SetContactListener(this);
    m_world->SetAllowSleeping(false);
}

EPhysicsSystem::~EPhysicsSystem() {
    // The world frees its remaining bodies with itself, so a b2Body pointer still held elsewhere
    // is invalid from here on.
    delete m_world;
}

void EPhysicsSystem::Update(float seconds) {
    WalkPoolBackwards<EEvents>(*m_registry,
                           [&](uint32_t entity, EEvents&) { m_registry->SendEvent<TFrameUpdateEvent>(entity, seconds); });
    m_accumulator += seconds;
    // A frame of 0.05 s on an empty accumulator makes two steps due and leaves about 0.01 s, a
    // factor of 0.5: the frame shows the poses halfway between the last two steps.
    const float steps = std::floor(m_accumulator / kStep);
    if (steps < 1.0f) {
        // With no step due the bodies stand still, but the factor has grown, so the displayed
        // poses still move on towards the last simulated ones.
        m_factor = m_accumulator / kStep;
        SyncBodies();
        return;
    }
    // Steps beyond five are dropped, not carried over.
    m_accumulator -= steps * kStep;
    m_factor = m_accumulator / kStep;
    // After 0.13 s six steps are due: all six have left the accumulator, five run, and the factor
    // comes from the remaining 0.01 s or so.
    const int32_t run = std::min(static_cast<int32_t>(steps), kMaxSteps);
    for (int32_t i = 0; i < run; ++i) {
        // Has to come before each Step, not once a frame: after the loop the previous pose must be
        // the one just before the last step, or the blend would span several steps.
        RecordPreviousPoses();
        WalkPoolBackwards<EEvents>(*m_registry,
                               [&](uint32_t entity, EEvents&) { m_registry->SendEvent<TFixedUpdateEvent>(entity); });
        m_world->Step(kStep, 8, 3);
    }
    m_world->ClearForces();
    SyncBodies();
}

void EPhysicsSystem::RecordPreviousPoses() {
    for (b2Body* body = m_world->GetBodyList(); body != nullptr; body = body->GetNext()) {
        if (body->GetType() == b2_staticBody) continue;
        EPhysicsBody* record = GetBodyComponent(body);
        if (record == nullptr) continue;
        const b2Vec2& position = body->GetPosition();
        record->x = record->previousX = position.x;
        record->y = record->previousY = position.y;
        record->angle = record->previousAngle = body->GetAngle();
    }
}

void EPhysicsSystem::SyncBodies() {
    PhysicsSyncActive() = true;
    for (b2Body* body = m_world->GetBodyList(); body != nullptr; body = body->GetNext()) {
        if (body->GetType() == b2_staticBody) continue;
        EPhysicsBody* record = GetBodyComponent(body);
        // A body waiting in DeferredBodies is still in the world's list, but its record no longer
        // points to it, so it is passed over here.
        if (record == nullptr) continue;
        const b2Vec2& position = body->GetPosition();
        // With a factor of 0.25, a body that went from 1.0 to 2.0 is shown at 1.25.
        record->x = position.x * m_factor + record->previousX * (1.0f - m_factor);
        record->y = position.y * m_factor + record->previousY * (1.0f - m_factor);
        record->angle = body->GetAngle() * m_factor + record->previousAngle * (1.0f - m_factor);
        TTessarlineObject** data = m_registry->Find<TTessarlineObject*>(EntityOf(body));
        if (data == nullptr || *data == nullptr) continue;
        TTesObjRef object(*data);
        // kStep doubles as metres per pixel: 1 / 0.02 is 50, the value of kPixelsPerMetre, so the
        // two constants have to change together. A position of 1.25 m gives 62.5, truncated to
        // pixel 62.
        const wxPoint offset(static_cast<int32_t>(record->x / kStep), static_cast<int32_t>(record->y / kStep));
        const float angle = record->angle;
        object.SetPoint(xn::ObjectOffset, offset, kSetChanged);
        object.SetFloat(xn::ObjectRotation, angle, kSetChanged);
    }
    PhysicsSyncActive() = false;
}

// The entity in the user data may have been reused: the record must hold
// this very body.
EPhysicsBody* EPhysicsSystem::GetBodyComponent(b2Body* body) {
    EPhysicsBody* record = m_registry->Find<EPhysicsBody>(EntityOf(body));
    return record != nullptr && record->body == body ? record : nullptr;
}

// Runs inside Step while the world is locked, so a handler that removes an entity gets its body
// deferred by DestroyEntityBody. Both ids are read before the first event goes out.
void EPhysicsSystem::BeginContact(b2Contact* contact) {
    const uint32_t a = EntityOf(contact->GetFixtureA()->GetBody());
    const uint32_t b = EntityOf(contact->GetFixtureB()->GetBody());
    m_registry->SendEvent<TContactBeginEvent>(a, contact);
    m_registry->SendEvent<TContactBeginEvent>(b, contact);
}

// Box2D also reports the end of a touching contact when one of its bodies is destroyed, so this
// can run outside a step.
void EPhysicsSystem::EndContact(b2Contact* contact) {
    const uint32_t a = EntityOf(contact->GetFixtureA()->GetBody());
    const uint32_t b = EntityOf(contact->GetFixtureB()->GetBody());
    m_registry->SendEvent<TContactEndEvent>(a, contact);
    m_registry->SendEvent<TContactEndEvent>(b, contact);
}

EPhysicsSystem& GetPhysicsSystem() {
    static EPhysicsSystem system(&TEntityRegistry::Get());
    return system;
}

bool& PhysicsSyncActive() {
    static bool active = false;
    return active;
}

std::vector<b2Body*>& DeferredBodies() {
    static std::vector<b2Body*> bodies;
    return bodies;
}

void DestroyEntityBody(uint32_t entity) {
    EPhysicsBody* record = TEntityRegistry::Get().Find<EPhysicsBody>(entity);
    if (record == nullptr || record->body == nullptr) return;
    b2World& world = GetPhysicsSystem().GetWorld();
    // Box2D does not allow DestroyBody while it is stepping, which is when contact handlers run.
    if (world.IsLocked())
        DeferredBodies().push_back(record->body);
    else
        world.DestroyBody(record->body);
    record->body = nullptr;
}

b2Body* GetEntityBody(uint32_t entity) {
    const EPhysicsBody* record = TEntityRegistry::Get().Find<EPhysicsBody>(entity);
    return record != nullptr ? record->body : nullptr;
}

wxPoint b2DrawTes::ToPixel(const b2Vec2& point) {
    return wxPoint(static_cast<int32_t>(point.x * EPhysicsSystem::kPixelsPerMetre),
                   static_cast<int32_t>(point.y * EPhysicsSystem::kPixelsPerMetre));
}

// Fractions are cut off and nothing is clamped, so channels must lie between 0 and 1, or a larger
// one would spill into the next byte. Red 1, green 0.5 and blue 0 give 0x00007FFF.
uint32_t b2DrawTes::ToColor(const b2Color& color) {
    const uint32_t red = static_cast<uint32_t>(static_cast<int32_t>(255.0f * color.r));
    const uint32_t green = static_cast<uint32_t>(static_cast<int32_t>(255.0f * color.g));
    const uint32_t blue = static_cast<uint32_t>(static_cast<int32_t>(255.0f * color.b));
    return red | green << 8 | blue << 16;
}

void b2DrawTes::Line(const b2Vec2& from, const b2Vec2& to, uint32_t color) {
    if (TRenderer* renderer = GetRenderer()) renderer->DrawLine(ToPixel(from), ToPixel(to), color, 1.0f);
}

void b2DrawTes::DrawPolygon(const b2Vec2* vertices, int32 count, const b2Color& color) {
    const uint32_t c = ToColor(color);
    // Joins each vertex to the one before it; the first takes the last as its predecessor, which
    // closes the outline.
    for (int32 i = 0; i < count; ++i)
        Line(vertices[i == 0 ? count - 1 : i - 1], vertices[i], c);
}

void b2DrawTes::DrawSolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& color) {
    DrawPolygon(vertices, count, color);
}

void b2DrawTes::DrawCircle(const b2Vec2& center, float radius, const b2Color& color) {
    constexpr float kCos = 0.9238795f, kSin = 0.38268346f; // 22.5 degrees
    const uint32_t c = ToColor(color);
    b2Vec2 direction(1.0f, 0.0f);
    b2Vec2 previous = center + radius * direction;
    for (int32_t i = 0; i < 16; ++i) {
        // Turns the unit direction by 22.5 degrees with a rotation matrix; sixteen turns make the
        // full circle without calling sine or cosine.
        direction = b2Vec2(kCos * direction.x - kSin * direction.y, kSin * direction.x + kCos * direction.y);
        const b2Vec2 next = center + radius * direction;
        Line(previous, next, c);
        previous = next;
    }
}

void b2DrawTes::DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color) {
    DrawCircle(center, radius, color);
    Line(center, center + radius * axis, ToColor(color));
}

void b2DrawTes::DrawSegment(const b2Vec2& from, const b2Vec2& to, const b2Color& color) {
    Line(from, to, ToColor(color));
}

void b2DrawTes::DrawTransform(const b2Transform& transform) {
    constexpr float kAxis = 0.4f;
    constexpr uint32_t kRed = 0x0000FF;
    const b2Vec2& p = transform.p;
    Line(p, p + kAxis * b2Vec2(transform.q.c, transform.q.s), kRed);
    Line(p, p + kAxis * b2Vec2(-transform.q.s, transform.q.c), kRed);
}

b2DrawTes& GetPhysicsDebugDrawer() {
    static b2DrawTes drawer;
    return drawer;
}

void SetPhysicsDebugDrawFlags(bool showBoxes) {
    GetPhysicsDebugDrawer().SetFlags(showBoxes ? b2DrawTes::kFlagsWithBoxes : b2DrawTes::kFlags);
}
