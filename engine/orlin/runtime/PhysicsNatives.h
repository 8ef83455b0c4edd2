#pragma once

// Scripts' physics natives over Box2D. Bodies, fixtures, contacts and
// joints are plain pointers to Box2D's objects; the definition structs are
// laid out as scripts declare them. Values are taken by address and struct
// results written through a hidden result address.

#include "orlin/runtime/VectorNatives.h"

#include <cstdint>

class b2Body;
class b2Contact;
class b2Fixture;
class b2Joint;
class b2World;
struct b2AABB;


// The body's transform: position, then the sine and cosine of its angle.
struct ScriptTransform {
    ScriptVec2 pos;
    float rotation = 0.0f; // the sine
    float cosine = 1.0f;
};
static_assert(sizeof(ScriptTransform) == 16);

// The joint definitions as scripts write them: a mouse joint is given as a
// frequency and a damping ratio, which Box2D takes as stiffness and damping.
struct ScriptJointDef {
    int32_t type = 0;
    void* userData = nullptr;
    b2Body* bodyA = nullptr;
    b2Body* bodyB = nullptr;
    uint8_t collideConnected = 0;
};
static_assert(sizeof(ScriptJointDef) == 40);

struct ScriptMouseJointDef {
    int32_t type = 5;
    void* userData = nullptr;
    b2Body* bodyA = nullptr;
    b2Body* bodyB = nullptr;
    uint8_t collideConnected = 0;
    ScriptVec2 target;
    float maxForce = 0.0f;
    float frequencyHz = 5.0f;
    float dampingRatio = 0.7f;
};
static_assert(sizeof(ScriptMouseJointDef) == 56);

constexpr int32_t kScriptMouseJoint = 5;

void b2JointDefInit(ScriptJointDef* result);
void b2MouseJointDefInit(ScriptMouseJointDef* result);
// A mouse joint from its definition; null (logged) for a definition of a
// kind scripts cannot fill in.
b2Joint* b2WorldCreateJoint(b2World* world, const ScriptJointDef* definition);

float b2BodyGetGravityScale(b2Body* body);
void b2BodySetGravityScale(b2Body* body, float scale);
void b2BodyGetLinearVelocity(ScriptVec2* result, b2Body* body);
// Nothing on a static body; a value other than zero wakes the body.
void b2BodySetLinearVelocity(b2Body* body, const ScriptVec2* velocity);
float b2BodyGetAngularVelocity(b2Body* body);
void b2BodySetAngularVelocity(b2Body* body, float velocity);
void b2BodyGetTransform(ScriptTransform* result, b2Body* body);
int32_t b2BodyGetEntityID(b2Body* body);

// The fat box of one proxy; an index outside the fixture's proxies is the
// range failure.
void b2FixtureGetAABB(b2AABB* result, b2Fixture* fixture, int32_t childIndex);

void b2ContactResetFriction(b2Contact* contact);
// Back to the fixtures' mixed restitution.
void b2ContactResetRestitution(b2Contact* contact);
