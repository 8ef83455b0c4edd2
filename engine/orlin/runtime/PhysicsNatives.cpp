/*
 * Exposes Box2D worlds, bodies, fixtures, contacts and joints to compiled scripts as plain
 * functions over raw Box2D pointers. Vectors and transforms are converted between script and Box2D
 * structs, flags travel as bytes, and struct results are written through a leading result pointer.
 * Calls that add, remove or move bodies and fixtures first ask Refused, which logs and drops them
 * while the world is stepping or a script query is walking it; a dropped call is not retried
 * later. Arguments that Box2D would only assert on, such as a fixture of another body, are tested
 * before that. Objects stay owned by their world, so a pointer a script holds ends with the
 * object's destruction.
 */
#include "orlin/runtime/PhysicsNatives.h"

#include "orlin/runtime/PhysicsWorldNatives.h"
#include "orlin/runtime/RuntimeFailure.h"
#include "platform/Log.h"

#include <box2d/box2d.h>

namespace {

b2Vec2 Vec(const ScriptVec2& v) { return b2Vec2(v.e[0], v.e[1]); }
ScriptVec2 Script(const b2Vec2& v) { return ScriptVec2{{v.x, v.y}}; }
uint8_t Flag(bool value) { return value ? 1 : 0; }

// Box2D asserts on these in its debug builds and corrupts its lists in the
// others; a box query or ray cast walks the tree they change.
bool Refused(b2World* world, const wchar_t* what) {
    // The lock covers a running step, contact callbacks included; the second test covers script
    // queries, during which Box2D itself is not locked.
    if (!world->IsLocked() && !ScriptPhysicsQueryActive()) return false;
    if (GetLogLevel() >= 0)
        Log(0, world->IsLocked() ? L"%ls: the world is stepping" : L"%ls: the world is being queried", what);
    return true;
}

// Proxies exist for the shape's children while the body takes part.
int32_t ProxyCount(b2Fixture* fixture) {
    // A disabled body has no proxies, so its count is 0 and no child index passes. A polygon or
    // circle has one child, while a chain of 5 vertices has 4.
    return fixture->GetBody()->IsEnabled() ? fixture->GetShape()->GetChildCount() : 0;
}

} // namespace

void b2JointDefInit(ScriptJointDef* result) { *result = ScriptJointDef(); }
void b2MouseJointDefInit(ScriptMouseJointDef* result) { *result = ScriptMouseJointDef(); }

b2Joint* b2WorldCreateJoint(b2World* world, const ScriptJointDef* definition) {
    // The type is tested before the definition is read as a mouse joint. Only the step lock
    // matters here, not a running query, because a joint has no proxy in the tree that queries
    // walk.
    if (definition->type != kScriptMouseJoint || definition->bodyA == nullptr || definition->bodyB == nullptr ||
        world->IsLocked()) {
        if (GetLogLevel() >= 0) Log(0, L"b2World.CreateJoint: only a mouse joint between two bodies can be made now");
        return nullptr;
    }
    // The cast relies on the mouse definition starting with the fields of ScriptJointDef.
    const auto* mouse = reinterpret_cast<const ScriptMouseJointDef*>(definition);
    b2MouseJointDef made;
    made.userData.pointer = reinterpret_cast<uintptr_t>(mouse->userData);
    made.bodyA = mouse->bodyA;
    made.bodyB = mouse->bodyB;
    made.collideConnected = mouse->collideConnected != 0;
    made.target = Vec(mouse->target);
    made.maxForce = mouse->maxForce;
    // Box2D wants stiffness and damping, while scripts give a frequency and a damping ratio. The
    // masses of both bodies enter the conversion, so the bodies must be set above. With a static
    // bodyA, a bodyB of mass 2, 5 Hz and a ratio of 0.7, stiffness is about 1974 and damping about
    // 88. A later change of mass does not update them.
    b2LinearStiffness(made.stiffness, made.damping, mouse->frequencyHz, mouse->dampingRatio, made.bodyA, made.bodyB);
    // The joint copies the definition, so the local one may go out of scope.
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
    // The rotation is passed as sine, then cosine, in the order of ScriptTransform: a quarter turn
    // gives 1 and 0.
    const b2Transform& transform = body->GetTransform();
    *result = ScriptTransform{{{transform.p.x, transform.p.y}}, transform.q.s, transform.q.c};
}

// The body's user data holds the entity number itself, not an address; a body made without user
// data gives 0.
int32_t b2BodyGetEntityID(b2Body* body) { return static_cast<int32_t>(body->GetUserData().pointer); }

void b2FixtureGetAABB(b2AABB* result, b2Fixture* fixture, int32_t childIndex) {
    // GetAABB only asserts its index, so it is checked here against the proxies that exist now,
    // not just the shape's children.
    if (childIndex < 0 || childIndex >= ProxyCount(fixture)) RuntimeRangeFail();
    *result = fixture->GetAABB(childIndex);
}

// The value is mixed again from the two fixtures, undoing an earlier SetFriction on the contact:
// 0.4 and 0.9 give the root of 0.36, which is 0.6.
void b2ContactResetFriction(b2Contact* contact) { contact->ResetFriction(); }
// Restitution mixes by taking the larger value: 0.1 and 0.5 give 0.5.
void b2ContactResetRestitution(b2Contact* contact) { contact->ResetRestitution(); }

// These structs pass between scripts and Box2D without conversion, so both sides must agree on
// their layout. A Box2D build with other sizes stops here instead of shifting fields at run time.
static_assert(sizeof(b2BodyDef) == 64 && sizeof(b2FixtureDef) == 40 && sizeof(b2Filter) == 6);

// The Box2D defaults are not all zero: a body starts static, awake and enabled with gravity scale
// 1, so a zeroed block would not do.
void b2BodyDefInit(b2BodyDef* result) { *result = b2BodyDef(); }
// The default shape is null, and b2BodyCreateFixture refuses the definition until one is set.
void b2FixtureDefInit(b2FixtureDef* result) { *result = b2FixtureDef(); }
// The default filter collides with everything: category 1, mask 0xFFFF and group 0.
void b2FilterInit(b2Filter* result) { *result = b2Filter(); }
void b2UserDataInit(void** result) { *result = nullptr; }
// Sine and cosine are both 0 here, which differs from the identity rotation with its cosine of 1.
void b2TransformInit(ScriptTransform* result) { *result = ScriptTransform{{{0.0f, 0.0f}}, 0.0f, 0.0f}; }

void b2BodyCreateFixture(b2Body* body, const b2FixtureDef* definition) {
    // Box2D reads the shape to clone it, so null must be stopped here. Thanks to the clone, the
    // caller keeps its own shape.
    if (definition->shape == nullptr) {
        if (GetLogLevel() >= 0) Log(0, L"b2Body.CreateFixture: the definition has no shape");
        return;
    }
    if (!Refused(body->GetWorld(), L"b2Body.CreateFixture")) body->CreateFixture(definition);
}

void b2BodyDestroyFixture(b2Body* body, b2Fixture* fixture) {
    // The null test must come first, as GetBody reads the fixture. Removing another body's fixture
    // would search the wrong list.
    if (fixture == nullptr || fixture->GetBody() != body) {
        if (GetLogLevel() >= 0) Log(0, L"b2Body.DestroyFixture: the fixture is not one of the body's");
        return;
    }
    if (!Refused(body->GetWorld(), L"b2Body.DestroyFixture")) body->DestroyFixture(fixture);
}

void b2BodySetTransform(b2Body* body, const ScriptVec2* position, float angle) {
    // Moving a body also moves its fixtures' proxies in the tree, hence the guard. The angle is in
    // radians.
    if (!Refused(body->GetWorld(), L"b2Body.SetTransform")) body->SetTransform(Vec(*position), angle);
}
void b2BodyApplyForce(b2Body* body, const ScriptVec2* force, const ScriptVec2* point, uint8_t wake) {
    // No guard is needed, as a force only adds to the body's own sums until the next step. With
    // wake 0, a sleeping body ignores it; the same holds for the other forces and impulses below.
    body->ApplyForce(Vec(*force), Vec(*point), wake != 0);
}
void b2BodyApplyForceToCenter(b2Body* body, const ScriptVec2* force, uint8_t wake) {
    body->ApplyForceToCenter(Vec(*force), wake != 0);
}
void b2BodyApplyTorque(b2Body* body, float torque, uint8_t wake) { body->ApplyTorque(torque, wake != 0); }
void b2BodyApplyLinearImpulse(b2Body* body, const ScriptVec2* impulse, const ScriptVec2* point, uint8_t wake) {
    // An impulse changes velocity at once instead of over the step: 6 on a body of mass 2 adds 3
    // to its speed. A point away from the centre of mass adds spin too.
    body->ApplyLinearImpulse(Vec(*impulse), Vec(*point), wake != 0);
}
void b2BodyApplyLinearImpulseToCenter(b2Body* body, const ScriptVec2* impulse, uint8_t wake) {
    body->ApplyLinearImpulseToCenter(Vec(*impulse), wake != 0);
}
void b2BodyApplyAngularImpulse(b2Body* body, float impulse, uint8_t wake) {
    body->ApplyAngularImpulse(impulse, wake != 0);
}
// Must follow a change of fixture density, which leaves the body's mass as it was.
void b2BodyResetMassData(b2Body* body) { body->ResetMassData(); }

// A point is rotated and then moved by the body's position, a vector only rotated. For a body at
// (10, 0) turned by 90 degrees, the local point (1, 0) becomes (10, 1), but the vector (1, 0)
// becomes (0, 1).
void b2BodyGetWorldPoint(ScriptVec2* result, b2Body* body, const ScriptVec2* point) {
    *result = Script(body->GetWorldPoint(Vec(*point)));
}
void b2BodyGetWorldVector(ScriptVec2* result, b2Body* body, const ScriptVec2* vector) {
    *result = Script(body->GetWorldVector(Vec(*vector)));
}
// Undoes b2BodyGetWorldPoint: the position is subtracted first, then the rotation is reversed.
void b2BodyGetLocalPoint(ScriptVec2* result, b2Body* body, const ScriptVec2* point) {
    *result = Script(body->GetLocalPoint(Vec(*point)));
}
void b2BodyGetLocalVector(ScriptVec2* result, b2Body* body, const ScriptVec2* vector) {
    *result = Script(body->GetLocalVector(Vec(*vector)));
}
// Adds the spin's share to the velocity of the centre of mass: with velocity (1, 0), angular
// velocity 2 and a point 3 to the right of the centre, the result is (1, 6).
void b2BodyGetLinearVelocityFromWorldPoint(ScriptVec2* result, b2Body* body, const ScriptVec2* point) {
    *result = Script(body->GetLinearVelocityFromWorldPoint(Vec(*point)));
}
void b2BodyGetLinearVelocityFromLocalPoint(ScriptVec2* result, b2Body* body, const ScriptVec2* point) {
    *result = Script(body->GetLinearVelocityFromLocalPoint(Vec(*point)));
}

// This is the body's origin; the centre of mass, which b2BodyGetWorldCenter gives, may lie
// elsewhere.
void b2BodyGetPosition(ScriptVec2* result, b2Body* body) { *result = Script(body->GetPosition()); }
float b2BodyGetAngle(b2Body* body) { return body->GetAngle(); }
void b2BodyGetWorldCenter(ScriptVec2* result, b2Body* body) { *result = Script(body->GetWorldCenter()); }
void b2BodyGetLocalCenter(ScriptVec2* result, b2Body* body) { *result = Script(body->GetLocalCenter()); }
float b2BodyGetMass(b2Body* body) { return body->GetMass(); }
// Taken about the body's origin, not its centre of mass, so an offset centre raises it.
float b2BodyGetInertia(b2Body* body) { return body->GetInertia(); }
float b2BodyGetLinearDamping(b2Body* body) { return body->GetLinearDamping(); }
void b2BodySetLinearDamping(b2Body* body, float damping) { body->SetLinearDamping(damping); }
float b2BodyGetAngularDamping(b2Body* body) { return body->GetAngularDamping(); }
void b2BodySetAngularDamping(b2Body* body, float damping) { body->SetAngularDamping(damping); }
int32_t b2BodyGetType(b2Body* body) { return body->GetType(); }

void b2BodySetType(b2Body* body, int32_t type) {
    // The number comes from a script and is cast to the enum below, so only 0 (static), 1
    // (kinematic) and 2 (dynamic) get through.
    if (type < b2_staticBody || type > b2_dynamicBody) {
        if (GetLogLevel() >= 0) Log(0, L"b2Body.Type: %d is no body type", type);
        return;
    }
    // Changing the type drops the body's contacts and touches its proxies, so it waits on the same
    // guard as creation.
    if (!Refused(body->GetWorld(), L"b2Body.Type")) body->SetType(static_cast<b2BodyType>(type));
}

uint8_t b2BodyGetBullet(b2Body* body) { return Flag(body->IsBullet()); }
void b2BodySetBullet(b2Body* body, uint8_t flag) { body->SetBullet(flag != 0); }
uint8_t b2BodyGetSleepingAllowed(b2Body* body) { return Flag(body->IsSleepingAllowed()); }
// Forbidding sleep also wakes the body.
void b2BodySetSleepingAllowed(b2Body* body, uint8_t flag) { body->SetSleepingAllowed(flag != 0); }
uint8_t b2BodyGetAwake(b2Body* body) { return Flag(body->IsAwake()); }
// Putting a body to sleep clears its velocities and the forces gathered so far; waking it later
// does not bring them back.
void b2BodySetAwake(b2Body* body, uint8_t flag) { body->SetAwake(flag != 0); }
uint8_t b2BodyGetActive(b2Body* body) { return Flag(body->IsEnabled()); }
void b2BodySetActive(b2Body* body, uint8_t flag) {
    // Disabling destroys the proxies of the body's fixtures and enabling makes them anew, which is
    // why ProxyCount depends on this state.
    if (!Refused(body->GetWorld(), L"b2Body.Active")) body->SetEnabled(flag != 0);
}
uint8_t b2BodyGetFixedRotation(b2Body* body) { return Flag(body->IsFixedRotation()); }
// A change of this flag sets the angular velocity to 0 and recomputes the mass data.
void b2BodySetFixedRotation(b2Body* body, uint8_t flag) { body->SetFixedRotation(flag != 0); }
// Gives the head of a linked list, null when empty; scripts walk on with b2FixtureGetNext. The
// joint, contact and body lists work alike.
b2Fixture* b2BodyGetFixtureList(b2Body* body) { return body->GetFixtureList(); }
b2JointEdge* b2BodyGetJointList(b2Body* body) { return body->GetJointList(); }
b2ContactEdge* b2BodyGetContactList(b2Body* body) { return body->GetContactList(); }
b2Body* b2BodyGetNext(b2Body* body) { return body->GetNext(); }
b2World* b2BodyGetWorld(b2Body* body) { return body->GetWorld(); }

b2Body* b2WorldCreateBody(b2World* world, const b2BodyDef* definition) {
    // A refused call gives null, which the script has to expect whenever it creates bodies from a
    // contact callback.
    return Refused(world, L"b2World.CreateBody") ? nullptr : world->CreateBody(definition);
}

void b2WorldDestroyBody(b2World* world, b2Body* body) {
    // A body of another world would be unlinked from the wrong lists, so the owner is compared
    // first.
    if (body == nullptr || body->GetWorld() != world) {
        if (GetLogLevel() >= 0) Log(0, L"b2World.DestroyBody: the body is not one of the world's");
        return;
    }
    // The body's fixtures, contacts and joints go with it, so pointers to those end here as well.
    if (!Refused(world, L"b2World.DestroyBody")) world->DestroyBody(body);
}

void b2WorldDestroyJoint(b2World* world, b2Joint* joint) {
    // The joint's world is found through its first body, as the joint itself offers no way to ask
    // for it.
    if (joint == nullptr || joint->GetBodyA()->GetWorld() != world) {
        if (GetLogLevel() >= 0) Log(0, L"b2World.DestroyJoint: the joint is not one of the world's");
        return;
    }
    // Both joined bodies are woken, so that they react to the lost constraint.
    if (!Refused(world, L"b2World.DestroyJoint")) world->DestroyJoint(joint);
}

void b2WorldClearForces(b2World* world) { world->ClearForces(); }
void b2WorldShiftOrigin(b2World* world, const ScriptVec2* origin) {
    // The new origin is subtracted from positions: with (100, 0), a body at (100, 5) ends at (0,
    // 5). The tree shifts as well, hence the guard.
    if (!Refused(world, L"b2World.ShiftOrigin")) world->ShiftOrigin(Vec(*origin));
}
b2Body* b2WorldGetBodyList(b2World* world) { return world->GetBodyList(); }
b2Joint* b2WorldGetJointList(b2World* world) { return world->GetJointList(); }
b2Contact* b2WorldGetContactList(b2World* world) { return world->GetContactList(); }
uint8_t b2WorldGetAllowSleeping(b2World* world) { return Flag(world->GetAllowSleeping()); }
// Turning sleep off wakes the bodies that are asleep.
void b2WorldSetAllowSleeping(b2World* world, uint8_t flag) { world->SetAllowSleeping(flag != 0); }
uint8_t b2WorldGetWarmStarting(b2World* world) { return Flag(world->GetWarmStarting()); }
void b2WorldSetWarmStarting(b2World* world, uint8_t flag) { world->SetWarmStarting(flag != 0); }
uint8_t b2WorldGetContinuousPhysics(b2World* world) { return Flag(world->GetContinuousPhysics()); }
void b2WorldSetContinuousPhysics(b2World* world, uint8_t flag) { world->SetContinuousPhysics(flag != 0); }
uint8_t b2WorldGetSubStepping(b2World* world) { return Flag(world->GetSubStepping()); }
void b2WorldSetSubStepping(b2World* world, uint8_t flag) { world->SetSubStepping(flag != 0); }
int32_t b2WorldGetProxyCount(b2World* world) { return world->GetProxyCount(); }
int32_t b2WorldGetBodyCount(b2World* world) { return world->GetBodyCount(); }
int32_t b2WorldGetJointCount(b2World* world) { return world->GetJointCount(); }
int32_t b2WorldGetContactCount(b2World* world) { return world->GetContactCount(); }
int32_t b2WorldGetTreeHeight(b2World* world) { return world->GetTreeHeight(); }
int32_t b2WorldGetTreeBalance(b2World* world) { return world->GetTreeBalance(); }
float b2WorldGetTreeQuality(b2World* world) { return world->GetTreeQuality(); }
void b2WorldGetGravity(ScriptVec2* result, b2World* world) { *result = Script(world->GetGravity()); }
void b2WorldSetGravity(b2World* world, const ScriptVec2* gravity) { world->SetGravity(Vec(*gravity)); }
uint8_t b2WorldGetLocked(b2World* world) { return Flag(world->IsLocked()); }
uint8_t b2WorldGetAutoClearForces(b2World* world) { return Flag(world->GetAutoClearForces()); }
// With this off, forces last from one step to the next until b2WorldClearForces, which lets
// several small steps share one force.
void b2WorldSetAutoClearForces(b2World* world, uint8_t flag) { world->SetAutoClearForces(flag != 0); }

int32_t b2FixtureGetType(b2Fixture* fixture) { return fixture->GetType(); }
// Existing contacts are only marked here; the filter is applied to them in the next step.
void b2FixtureRefilter(b2Fixture* fixture) { fixture->Refilter(); }
uint8_t b2FixtureTestPoint(b2Fixture* fixture, const ScriptVec2* point) { return Flag(fixture->TestPoint(Vec(*point))); }
uint8_t b2FixtureGetIsSensor(b2Fixture* fixture) { return Flag(fixture->IsSensor()); }
void b2FixtureSetIsSensor(b2Fixture* fixture, uint8_t flag) { fixture->SetSensor(flag != 0); }
void b2FixtureGetFilterData(b2Filter* result, b2Fixture* fixture) { *result = fixture->GetFilterData(); }
// Setting the filter refilters by itself, so no separate b2FixtureRefilter call is needed.
void b2FixtureSetFilterData(b2Fixture* fixture, const b2Filter* filter) { fixture->SetFilterData(*filter); }
b2Body* b2FixtureGetBody(b2Fixture* fixture) { return fixture->GetBody(); }
b2Fixture* b2FixtureGetNext(b2Fixture* fixture) { return fixture->GetNext(); }
float b2FixtureGetDensity(b2Fixture* fixture) { return fixture->GetDensity(); }
// The body keeps its old mass until b2BodyResetMassData.
void b2FixtureSetDensity(b2Fixture* fixture, float density) { fixture->SetDensity(density); }
float b2FixtureGetFriction(b2Fixture* fixture) { return fixture->GetFriction(); }
// Contacts that already exist keep their mixed value until b2ContactResetFriction; new ones use
// this friction. Restitution behaves the same way.
void b2FixtureSetFriction(b2Fixture* fixture, float friction) { fixture->SetFriction(friction); }
float b2FixtureGetRestitution(b2Fixture* fixture) { return fixture->GetRestitution(); }
void b2FixtureSetRestitution(b2Fixture* fixture, float restitution) { fixture->SetRestitution(restitution); }

uint8_t b2ContactGetIsTouching(b2Contact* contact) { return Flag(contact->IsTouching()); }
uint8_t b2ContactGetEnabled(b2Contact* contact) { return Flag(contact->IsEnabled()); }
// Box2D enables the contact again when it next updates it, so a contact meant to stay off must be
// disabled anew in each step.
void b2ContactSetEnabled(b2Contact* contact, uint8_t flag) { contact->SetEnabled(flag != 0); }
b2Contact* b2ContactGetNext(b2Contact* contact) { return contact->GetNext(); }
b2Fixture* b2ContactGetFixtureA(b2Contact* contact) { return contact->GetFixtureA(); }
int32_t b2ContactGetChildIndexA(b2Contact* contact) { return contact->GetChildIndexA(); }
b2Fixture* b2ContactGetFixtureB(b2Contact* contact) { return contact->GetFixtureB(); }
int32_t b2ContactGetChildIndexB(b2Contact* contact) { return contact->GetChildIndexB(); }
float b2ContactGetFriction(b2Contact* contact) { return contact->GetFriction(); }
// Replaces the mixed value for this contact alone and lasts until it is set again or reset.
void b2ContactSetFriction(b2Contact* contact, float friction) { contact->SetFriction(friction); }
float b2ContactGetRestitution(b2Contact* contact) { return contact->GetRestitution(); }
void b2ContactSetRestitution(b2Contact* contact, float restitution) { contact->SetRestitution(restitution); }
float b2ContactGetTangentSpeed(b2Contact* contact) { return contact->GetTangentSpeed(); }
void b2ContactSetTangentSpeed(b2Contact* contact, float speed) { contact->SetTangentSpeed(speed); }

int32_t b2JointGetType(b2Joint* joint) { return joint->GetType(); }
b2Body* b2JointGetBodyA(b2Joint* joint) { return joint->GetBodyA(); }
b2Body* b2JointGetBodyB(b2Joint* joint) { return joint->GetBodyB(); }
void b2JointGetAnchorA(ScriptVec2* result, b2Joint* joint) { *result = Script(joint->GetAnchorA()); }
void b2JointGetAnchorB(ScriptVec2* result, b2Joint* joint) { *result = Script(joint->GetAnchorB()); }
b2Joint* b2JointGetNext(b2Joint* joint) { return joint->GetNext(); }
// The joint stores an impulse, and multiplying by the inverse step makes it a force: 0.5 at 60
// steps a second gives 30. Passing the step itself would give a far too small value.
void b2JointGetReactionForce(ScriptVec2* result, b2Joint* joint, float inverseStep) {
    *result = Script(joint->GetReactionForce(inverseStep));
}
float b2JointGetReactionTorque(b2Joint* joint, float inverseStep) { return joint->GetReactionTorque(inverseStep); }
uint8_t b2JointIsActive(b2Joint* joint) { return Flag(joint->IsEnabled()); }
uint8_t b2JointGetCollideConnected(b2Joint* joint) { return Flag(joint->GetCollideConnected()); }

// A joint has two edges, one in the list of each body. The other body is the far end as seen from
// the body whose list is walked.
b2Body* b2JointEdgeGetOtherBody(b2JointEdge* edge) { return edge->other; }
b2Joint* b2JointEdgeGetJoint(b2JointEdge* edge) { return edge->joint; }
b2JointEdge* b2JointEdgeGetPrev(b2JointEdge* edge) { return edge->prev; }
b2JointEdge* b2JointEdgeGetNext(b2JointEdge* edge) { return edge->next; }

void b2AABBInitCopy(b2AABB* result, const b2AABB* box) { *result = *box; }
void b2AABBInitCorners(b2AABB* result, const b2AABB* box, const ScriptVec2* lower, const ScriptVec2* upper) {
    *result = *box;
    // Both corners are replaced, so the result depends on lower and upper alone. They are not
    // sorted; b2AABBIsValid tells whether they are in order.
    result->lowerBound = Vec(*lower);
    result->upperBound = Vec(*upper);
}
uint8_t b2AABBIsValid(const b2AABB* box) { return Flag(box->IsValid()); }
void b2AABBGetCenter(ScriptVec2* result, const b2AABB* box) { *result = Script(box->GetCenter()); }
// Extents are half widths: a box from (0, 0) to (4, 2) gives (2, 1), and its perimeter is 12.
void b2AABBGetExtents(ScriptVec2* result, const b2AABB* box) { *result = Script(box->GetExtents()); }
float b2AABBGetPerimeter(const b2AABB* box) { return box->GetPerimeter(); }
// Grows the box in place to cover the other as well, whereas b2AABBCombineTwo discards the box's
// former bounds.
void b2AABBCombine(b2AABB* box, const b2AABB* other) { box->Combine(*other); }
void b2AABBCombineTwo(b2AABB* box, const b2AABB* first, const b2AABB* second) { box->Combine(*first, *second); }
// Shared edges count as inside, so a box contains itself.
uint8_t b2AABBContains(const b2AABB* box, const b2AABB* other) { return Flag(box->Contains(*other)); }
