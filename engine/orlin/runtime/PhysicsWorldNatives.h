#pragma once

// The world members of scripts' physics that call back into scripts or
// reach the running game: the world's instance, the contact filter, box
// queries and ray casts (each callback a script object implementing the
// callback interface, called under a guard of its own: a failing callback
// ends only its own call, and the walk goes on without its answer), the
// debug drawing, and the mouse joint's target.

#include "orlin/runtime/VectorNatives.h"

#include <cstdint>

class b2Joint;
class b2World;
struct b2AABB;

// The running game's world; null without a game (b2World.Instance reads null).
using ScriptPhysicsWorldSource = b2World* (*)();
void SetScriptPhysicsWorldSource(ScriptPhysicsWorldSource source);
b2World* b2WorldGetInstance();

// True while a box query or ray cast walks the world's tree: bodies and
// fixtures are then neither made nor destroyed, as while it steps.
bool ScriptPhysicsQueryActive();

// filter is an interface pointer of a script object (null: Box2D's own
// filter again); the world holds a reference until another filter replaces
// it. Refused (logged) while the world steps.
void b2WorldSetContactFilter(b2World* world, void* filter);
void b2WorldQueryAABB(b2World* world, void* callback, const b2AABB* box);
// A ray of no length is logged and casts nothing.
void b2WorldRayCast(b2World* world, void* callback, const ScriptVec2* from, const ScriptVec2* to);
void b2WorldDrawDebugData(b2World* world);

// Of a mouse joint; another kind of joint is logged and reads (0, 0).
void b2MouseJointGetTarget(ScriptVec2* result, b2Joint* joint);
void b2MouseJointSetTarget(b2Joint* joint, const ScriptVec2* target);

// The contact filter scripts set on a world goes with the world's end (the
// game's world lives until exit; tests' worlds call it).
void ForgetScriptContactFilter(b2World* world);
