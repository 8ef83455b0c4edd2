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
struct b2BodyDef;
struct b2Filter;
struct b2FixtureDef;
struct b2JointEdge;
struct b2ContactEdge;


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

// The plain forwards of the script classes, each the Box2D member of the
// same name. Bodies and joints are not made or destroyed while the world
// steps, and a fixture or joint goes only through its own body or world.
void b2BodyDefInit(b2BodyDef* result);
void b2FixtureDefInit(b2FixtureDef* result);
void b2FilterInit(b2Filter* result);
void b2UserDataInit(void** result);
void b2TransformInit(ScriptTransform* result);

void b2BodyCreateFixture(b2Body* body, const b2FixtureDef* definition);
void b2BodyDestroyFixture(b2Body* body, b2Fixture* fixture);
void b2BodySetTransform(b2Body* body, const ScriptVec2* position, float angle);
void b2BodyApplyForce(b2Body* body, const ScriptVec2* force, const ScriptVec2* point, uint8_t wake);
void b2BodyApplyForceToCenter(b2Body* body, const ScriptVec2* force, uint8_t wake);
void b2BodyApplyTorque(b2Body* body, float torque, uint8_t wake);
void b2BodyApplyLinearImpulse(b2Body* body, const ScriptVec2* impulse, const ScriptVec2* point, uint8_t wake);
void b2BodyApplyLinearImpulseToCenter(b2Body* body, const ScriptVec2* impulse, uint8_t wake);
void b2BodyApplyAngularImpulse(b2Body* body, float impulse, uint8_t wake);
void b2BodyResetMassData(b2Body* body);
void b2BodyGetWorldPoint(ScriptVec2* result, b2Body* body, const ScriptVec2* point);
void b2BodyGetWorldVector(ScriptVec2* result, b2Body* body, const ScriptVec2* vector);
void b2BodyGetLocalPoint(ScriptVec2* result, b2Body* body, const ScriptVec2* point);
void b2BodyGetLocalVector(ScriptVec2* result, b2Body* body, const ScriptVec2* vector);
void b2BodyGetLinearVelocityFromWorldPoint(ScriptVec2* result, b2Body* body, const ScriptVec2* point);
void b2BodyGetLinearVelocityFromLocalPoint(ScriptVec2* result, b2Body* body, const ScriptVec2* point);
void b2BodyGetPosition(ScriptVec2* result, b2Body* body);
float b2BodyGetAngle(b2Body* body);
void b2BodyGetWorldCenter(ScriptVec2* result, b2Body* body);
void b2BodyGetLocalCenter(ScriptVec2* result, b2Body* body);
float b2BodyGetMass(b2Body* body);
float b2BodyGetInertia(b2Body* body);
float b2BodyGetLinearDamping(b2Body* body);
void b2BodySetLinearDamping(b2Body* body, float damping);
float b2BodyGetAngularDamping(b2Body* body);
void b2BodySetAngularDamping(b2Body* body, float damping);
int32_t b2BodyGetType(b2Body* body);
// A type outside static, kinematic and dynamic is logged and changes nothing.
void b2BodySetType(b2Body* body, int32_t type);
uint8_t b2BodyGetBullet(b2Body* body);
void b2BodySetBullet(b2Body* body, uint8_t flag);
uint8_t b2BodyGetSleepingAllowed(b2Body* body);
void b2BodySetSleepingAllowed(b2Body* body, uint8_t flag);
uint8_t b2BodyGetAwake(b2Body* body);
void b2BodySetAwake(b2Body* body, uint8_t flag);
uint8_t b2BodyGetActive(b2Body* body);
void b2BodySetActive(b2Body* body, uint8_t flag);
uint8_t b2BodyGetFixedRotation(b2Body* body);
void b2BodySetFixedRotation(b2Body* body, uint8_t flag);
b2Fixture* b2BodyGetFixtureList(b2Body* body);
b2JointEdge* b2BodyGetJointList(b2Body* body);
b2ContactEdge* b2BodyGetContactList(b2Body* body);
b2Body* b2BodyGetNext(b2Body* body);
b2World* b2BodyGetWorld(b2Body* body);

b2Body* b2WorldCreateBody(b2World* world, const b2BodyDef* definition);
void b2WorldDestroyBody(b2World* world, b2Body* body);
void b2WorldDestroyJoint(b2World* world, b2Joint* joint);
void b2WorldClearForces(b2World* world);
void b2WorldShiftOrigin(b2World* world, const ScriptVec2* origin);
b2Body* b2WorldGetBodyList(b2World* world);
b2Joint* b2WorldGetJointList(b2World* world);
b2Contact* b2WorldGetContactList(b2World* world);
uint8_t b2WorldGetAllowSleeping(b2World* world);
void b2WorldSetAllowSleeping(b2World* world, uint8_t flag);
uint8_t b2WorldGetWarmStarting(b2World* world);
void b2WorldSetWarmStarting(b2World* world, uint8_t flag);
uint8_t b2WorldGetContinuousPhysics(b2World* world);
void b2WorldSetContinuousPhysics(b2World* world, uint8_t flag);
uint8_t b2WorldGetSubStepping(b2World* world);
void b2WorldSetSubStepping(b2World* world, uint8_t flag);
int32_t b2WorldGetProxyCount(b2World* world);
int32_t b2WorldGetBodyCount(b2World* world);
int32_t b2WorldGetJointCount(b2World* world);
int32_t b2WorldGetContactCount(b2World* world);
int32_t b2WorldGetTreeHeight(b2World* world);
int32_t b2WorldGetTreeBalance(b2World* world);
float b2WorldGetTreeQuality(b2World* world);
void b2WorldGetGravity(ScriptVec2* result, b2World* world);
void b2WorldSetGravity(b2World* world, const ScriptVec2* gravity);
uint8_t b2WorldGetLocked(b2World* world);
uint8_t b2WorldGetAutoClearForces(b2World* world);
void b2WorldSetAutoClearForces(b2World* world, uint8_t flag);

int32_t b2FixtureGetType(b2Fixture* fixture);
void b2FixtureRefilter(b2Fixture* fixture);
uint8_t b2FixtureTestPoint(b2Fixture* fixture, const ScriptVec2* point);
uint8_t b2FixtureGetIsSensor(b2Fixture* fixture);
void b2FixtureSetIsSensor(b2Fixture* fixture, uint8_t flag);
void b2FixtureGetFilterData(b2Filter* result, b2Fixture* fixture);
void b2FixtureSetFilterData(b2Fixture* fixture, const b2Filter* filter);
b2Body* b2FixtureGetBody(b2Fixture* fixture);
b2Fixture* b2FixtureGetNext(b2Fixture* fixture);
float b2FixtureGetDensity(b2Fixture* fixture);
void b2FixtureSetDensity(b2Fixture* fixture, float density);
float b2FixtureGetFriction(b2Fixture* fixture);
void b2FixtureSetFriction(b2Fixture* fixture, float friction);
float b2FixtureGetRestitution(b2Fixture* fixture);
void b2FixtureSetRestitution(b2Fixture* fixture, float restitution);

uint8_t b2ContactGetIsTouching(b2Contact* contact);
uint8_t b2ContactGetEnabled(b2Contact* contact);
void b2ContactSetEnabled(b2Contact* contact, uint8_t flag);
b2Contact* b2ContactGetNext(b2Contact* contact);
b2Fixture* b2ContactGetFixtureA(b2Contact* contact);
int32_t b2ContactGetChildIndexA(b2Contact* contact);
b2Fixture* b2ContactGetFixtureB(b2Contact* contact);
int32_t b2ContactGetChildIndexB(b2Contact* contact);
float b2ContactGetFriction(b2Contact* contact);
void b2ContactSetFriction(b2Contact* contact, float friction);
float b2ContactGetRestitution(b2Contact* contact);
void b2ContactSetRestitution(b2Contact* contact, float restitution);
float b2ContactGetTangentSpeed(b2Contact* contact);
void b2ContactSetTangentSpeed(b2Contact* contact, float speed);

int32_t b2JointGetType(b2Joint* joint);
b2Body* b2JointGetBodyA(b2Joint* joint);
b2Body* b2JointGetBodyB(b2Joint* joint);
void b2JointGetAnchorA(ScriptVec2* result, b2Joint* joint);
void b2JointGetAnchorB(ScriptVec2* result, b2Joint* joint);
b2Joint* b2JointGetNext(b2Joint* joint);
void b2JointGetReactionForce(ScriptVec2* result, b2Joint* joint, float inverseStep);
float b2JointGetReactionTorque(b2Joint* joint, float inverseStep);
uint8_t b2JointIsActive(b2Joint* joint);
uint8_t b2JointGetCollideConnected(b2Joint* joint);

b2Body* b2JointEdgeGetOtherBody(b2JointEdge* edge);
b2Joint* b2JointEdgeGetJoint(b2JointEdge* edge);
b2JointEdge* b2JointEdgeGetPrev(b2JointEdge* edge);
b2JointEdge* b2JointEdgeGetNext(b2JointEdge* edge);

void b2AABBInitCopy(b2AABB* result, const b2AABB* box);
void b2AABBInitCorners(b2AABB* result, const b2AABB* box, const ScriptVec2* lower, const ScriptVec2* upper);
uint8_t b2AABBIsValid(const b2AABB* box);
void b2AABBGetCenter(ScriptVec2* result, const b2AABB* box);
void b2AABBGetExtents(ScriptVec2* result, const b2AABB* box);
float b2AABBGetPerimeter(const b2AABB* box);
void b2AABBCombine(b2AABB* box, const b2AABB* other);
void b2AABBCombineTwo(b2AABB* box, const b2AABB* first, const b2AABB* second);
uint8_t b2AABBContains(const b2AABB* box, const b2AABB* other);
