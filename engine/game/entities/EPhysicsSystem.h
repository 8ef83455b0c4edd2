#pragma once

// The rigid-body simulation of scene objects: the one Box2D world, stepped in
// fixed steps of 0.02 s from the scene update (at most 5 a frame), the poses
// interpolated between the last two steps and written back into the objects'
// ObjectOffset and ObjectRotation, and contacts turned into entity events.
// Bodies are made by the scene objects, which keep them in EPhysicsBody and
// put the entity id in the body's user data. 50 pixels are one metre; y
// points down. b2DrawTes draws the world as lines for the debug overlay.
// Main thread only.

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

class TEntityRegistry;
struct EPhysicsBody;
class wxPoint;

class EPhysicsSystem : public b2ContactListener {
public:
    static constexpr float kStep = 0.02f;
    static constexpr int32_t kMaxSteps = 5;
    static constexpr float kPixelsPerMetre = 50.0f;

    explicit EPhysicsSystem(TEntityRegistry* registry);
    ~EPhysicsSystem() override;
    EPhysicsSystem(const EPhysicsSystem&) = delete;
    EPhysicsSystem& operator=(const EPhysicsSystem&) = delete;

    // The frame-update event, the due steps with their fixed-update events,
    // then the poses of this frame.
    void Update(float seconds);
    void SyncBodies();
    // The record of the body's entity, or null.
    EPhysicsBody* GetBodyComponent(b2Body* body);
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    b2World& GetWorld() { return *m_world; }
    float GetAccumulator() const { return m_accumulator; }
    float GetFactor() const { return m_factor; }
    // Back to no time simulated (a new game).
    void ResetClock() { m_accumulator = m_factor = 0.0f; }

private:
    void RecordPreviousPoses();

    TEntityRegistry* m_registry;
    b2World* m_world;
    float m_accumulator = 0.0f;
    float m_factor = 0.0f;
};

// The one physics system, built with the registry.
EPhysicsSystem& GetPhysicsSystem();
// Set while SyncBodies writes poses: the objects then do not push their
// offset and rotation back into the bodies.
bool& PhysicsSyncActive();
// Bodies whose destruction waited for a step to end; the scene update
// destroys them after the next step.
std::vector<b2Body*>& DeferredBodies();
// The EPhysicsBody destroy hook: the body goes now, or after the step.
void DestroyEntityBody(uint32_t entity);
// The body of an entity, or null.
b2Body* GetEntityBody(uint32_t entity);

class b2DrawTes : public b2Draw {
public:
    static constexpr uint32_t kFlags = e_shapeBit | e_jointBit | e_centerOfMassBit;
    static constexpr uint32_t kFlagsWithBoxes = kFlags | e_aabbBit;

    b2DrawTes() { SetFlags(kFlags); }

    void DrawPolygon(const b2Vec2* vertices, int32 count, const b2Color& color) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& color) override;
    void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override;
    void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color) override;
    void DrawSegment(const b2Vec2& from, const b2Vec2& to, const b2Color& color) override;
    void DrawTransform(const b2Transform& transform) override;
    void DrawPoint(const b2Vec2&, float, const b2Color&) override {}

    // A point in metres as a pixel (truncated), a colour as 0x00BBGGRR.
    static wxPoint ToPixel(const b2Vec2& point);
    static uint32_t ToColor(const b2Color& color);

protected:
    // Through the 2D renderer, opaque.
    virtual void Line(const b2Vec2& from, const b2Vec2& to, uint32_t color);
};

b2DrawTes& GetPhysicsDebugDrawer();
// "show aabbs" of the debug window adds the bounding boxes.
void SetPhysicsDebugDrawFlags(bool showBoxes);
