#include "orlin/runtime/PhysicsNatives.h"

#include "orlin/runtime/RuntimeFailure.h"
#include "platform/Log.h"

#include <box2d/box2d.h>

namespace {

b2Vec2 Vec(const ScriptVec2& v) { return b2Vec2(v.e[0], v.e[1]); }

// Proxies exist for the shape's children while the body takes part.
int32_t ProxyCount(b2Fixture* fixture) {
    return fixture->GetBody()->IsEnabled() ? fixture->GetShape()->GetChildCount() : 0;
}

} // namespace

void b2JointDefInit(ScriptJointDef* result) { *result = ScriptJointDef(); }
void b2MouseJointDefInit(ScriptMouseJointDef* result) { *result = ScriptMouseJointDef(); }

b2Joint* b2WorldCreateJoint(b2World* world, const ScriptJointDef* definition) {
    if (definition->type != kScriptMouseJoint || definition->bodyA == nullptr || definition->bodyB == nullptr ||
        world->IsLocked()) {
        if (GetLogLevel() >= 0) Log(0, L"b2World.CreateJoint: only a mouse joint between two bodies can be made now");
        return nullptr;
    }
    const auto* mouse = reinterpret_cast<const ScriptMouseJointDef*>(definition);
    b2MouseJointDef made;
    made.userData.pointer = reinterpret_cast<uintptr_t>(mouse->userData);
    made.bodyA = mouse->bodyA;
    made.bodyB = mouse->bodyB;
    made.collideConnected = mouse->collideConnected != 0;
    made.target = Vec(mouse->target);
    made.maxForce = mouse->maxForce;
    b2LinearStiffness(made.stiffness, made.damping, mouse->frequencyHz, mouse->dampingRatio, made.bodyA, made.bodyB);
    return world->CreateJoint(&made);
}

float b2BodyGetGravityScale(b2Body* body) { return body->GetGravityScale(); }
void b2BodySetGravityScale(b2Body* body, float scale) { body->SetGravityScale(scale); }

void b2BodyGetLinearVelocity(ScriptVec2* result, b2Body* body) {
    const b2Vec2& v = body->GetLinearVelocity();
    *result = ScriptVec2{{v.x, v.y}};
}

void b2BodySetLinearVelocity(b2Body* body, const ScriptVec2* velocity) { body->SetLinearVelocity(Vec(*velocity)); }
float b2BodyGetAngularVelocity(b2Body* body) { return body->GetAngularVelocity(); }
void b2BodySetAngularVelocity(b2Body* body, float velocity) { body->SetAngularVelocity(velocity); }

void b2BodyGetTransform(ScriptTransform* result, b2Body* body) {
    const b2Transform& transform = body->GetTransform();
    *result = ScriptTransform{{{transform.p.x, transform.p.y}}, transform.q.s, transform.q.c};
}

int32_t b2BodyGetEntityID(b2Body* body) { return static_cast<int32_t>(body->GetUserData().pointer); }

void b2FixtureGetAABB(b2AABB* result, b2Fixture* fixture, int32_t childIndex) {
    if (childIndex < 0 || childIndex >= ProxyCount(fixture)) RuntimeRangeFail();
    *result = fixture->GetAABB(childIndex);
}

void b2ContactResetFriction(b2Contact* contact) { contact->ResetFriction(); }
void b2ContactResetRestitution(b2Contact* contact) { contact->ResetRestitution(); }
