/*
 * Describes the physics classes to the script compiler in two static tables. One holds signature
 * texts and field offsets, searched by class name through FindPhysicsClassText; the other is the
 * registration list of PhysicsClassEntries, made of records copied from the native class table and
 * of three callback interfaces put together here. Both are built on the first call and live until
 * exit, so the pointers and the span handed out stay valid. The static_asserts stop the build when
 * the mouse joint's offsets no longer match the Box2D struct.
 */
#include "orlin/codegen/PhysicsClassBindings.h"

#include "orlin/codegen/NativeClassTable.h"

#include <box2d/b2_mouse_joint.h>

#include <cstddef>
#include <cstring>
#include <iterator>

// The library's structs are not standard-layout; their offsets are fixed by
// its ABI all the same.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winvalid-offsetof"

namespace physicsclassbindings {
namespace {

// The script layout of the mouse joint's definition is the physics
// library's: scripts hand it to CreateJoint as it is. The library's base
// definition has a constructor, so the compiler puts the first own field
// into the base's tail padding at 36; a padding word there would move
// every later field past the library's.
static_assert(offsetof(b2MouseJointDef, type) == 0);
// The base part counts with 8-byte pointers: type at 0 is padded up to 8, then three pointers take
// 8, 16 and 24, which leaves collideConnected at 32.
static_assert(offsetof(b2MouseJointDef, userData) == 8);
static_assert(offsetof(b2MouseJointDef, bodyA) == 16);
static_assert(offsetof(b2MouseJointDef, bodyB) == 24);
// The table below repeats the offsets 0, 8, 16, 24 and 32 as plain numbers, for b2JointDef as well
// as b2MouseJointDef. If one of these asserts has to change, both entries must change with it.
static_assert(offsetof(b2MouseJointDef, collideConnected) == 32);
// The flag at 32 takes one byte and a vec2 of floats needs an address divisible by 4, hence 36. An
// ABI that rounds the base up to its full 40 bytes before placing derived members stops the build
// here.
static_assert(offsetof(b2MouseJointDef, target) == 36);
static_assert(offsetof(b2MouseJointDef, maxForce) == 44);
// This float and the next are the places scripts reach as frequencyHz and dampingRatio. The table
// takes their offsets from the library's own members, so the script names can differ while the
// places cannot.
static_assert(offsetof(b2MouseJointDef, stiffness) == 48);
static_assert(offsetof(b2MouseJointDef, damping) == 52);
// The last float starts at 52 and takes 4 bytes, so the fields end at 56; padding after them does
// no harm, hence "at least".
static_assert(sizeof(b2MouseJointDef) >= 56);

// One entry per class, with the lists a class does not need left empty. Overloads are separate
// texts, as the two forms of Combine show. A property's flag says whether scripts may set it: a
// body's LinearVelocity can be written, its Mass only read. Offsets are bytes from the start of
// the object: in b2AABB the upper corner is at 8 because the vec2 before it takes two 4-byte
// floats. The table is returned by reference, since FindPhysicsClassText gives out pointers into
// it.
const std::vector<TPhysicsClassText>& Texts() {
    static const std::vector<TPhysicsClassText> texts = {
        {.name = "b2Transform",
         .methods = {"static Init(): b2Transform"},
         .fields = {{"pos", "vec2", 0}, {"rotation", "float", 8}}},
        {.name = "b2FixtureDef", .methods = {"static Init(): b2FixtureDef"}},
        // Object (the body's scene object) belongs to the game's bindings:
        // naming the data-table class here would declare it before its
        // fields are there.
        {.name = "b2Body",
         .methods = {"CreateFixture(b2FixtureDef def): void", "DestroyFixture(b2Fixture def): void",
                     "SetTransform(vec2 position, float angle): void",
                     "ApplyForce(vec2 force, vec2 point, bool wake): void",
                     "ApplyForceToCenter(vec2 force, bool wake): void", "ApplyTorque(float torque, bool wake): void",
                     "ApplyLinearImpulse(vec2 impulse, vec2 point, bool wake): void",
                     "ApplyLinearImpulseToCenter(vec2 impulse, bool wake): void",
                     "ApplyAngularImpulse(float impulse, bool wake): void", "ResetMassData(): void",
                     "GetWorldPoint(vec2 localPoint): vec2", "GetWorldVector(vec2 localVector): vec2",
                     "GetLocalPoint(vec2 worldPoint): vec2", "GetLocalVector(vec2 worldVector): vec2",
                     "GetLinearVelocityFromWorldPoint(vec2 worldPoint): vec2",
                     "GetLinearVelocityFromLocalPoint(vec2 localPoint): vec2"},
         .properties = {{"Transform: b2Transform", false},   {"Position: vec2", false},
                        {"Angle: float", false},             {"WorldCenter: vec2", false},
                        {"LocalCenter: vec2", false},        {"LinearVelocity: vec2", true},
                        {"AngularVelocity: float", true},    {"Mass: float", false},
                        {"Inertia: float", false},           {"LinearDamping: float", true},
                        {"AngularDamping: float", true},     {"GravityScale: float", true},
                        {"Type: b2BodyType", true},          {"Bullet: bool", true},
                        {"SleepingAllowed: bool", true},     {"Awake: bool", true},
                        {"Active: bool", true},              {"FixedRotation: bool", true},
                        {"FixtureList: b2Fixture", false},   {"JointList: b2JointEdge", false},
                        {"ContactList: b2ContactEdge", false}, {"Next: b2Body", false},
                        {"EntityID: int", false},            {"Object: Object", false},
                        {"World: b2World", false}}},
        {.name = "b2JointEdge",
         .properties = {{"OtherBody: b2Body", false},
                        {"Joint: b2Joint", false},
                        {"Prev: b2JointEdge", false},
                        {"Next: b2JointEdge", false}}},
        {.name = "b2BodyDef", .methods = {"static Init(): b2BodyDef"}},
        {.name = "b2Filter", .methods = {"static Init(): b2Filter"}},
        {.name = "userdata", .methods = {"static Init(): userdata"}},
        {.name = "b2AABB",
         .methods = {"static Init(b2AABB t): b2AABB", "static Init(b2AABB t, vec2 lower, vec2 upper): b2AABB",
                     "IsValid(): bool", "GetCenter(): vec2", "GetExtents(): vec2", "GetPerimeter(): float",
                     "Combine(b2AABB aabb): void", "Combine(b2AABB aabb1, b2AABB aabb2): void",
                     "Contains(b2AABB aabb): bool"},
         .fields = {{"lowerBound", "vec2", 0}, {"upperBound", "vec2", 8}}},
        {.name = "b2Joint",
         .methods = {"GetReactionForce(float inv_dt): vec2", "GetReactionTorque(float inv_dt): float",
                     "IsActive(): bool", "GetCollideConnected(): bool"},
         .properties = {{"Type: b2JointType", false},
                        {"BodyA: b2Body", false},
                        {"BodyB: b2Body", false},
                        {"AnchorA: vec2", false},
                        {"AnchorB: vec2", false},
                        {"Next: b2Joint", false}}},
        {.name = "b2JointDef",
         .methods = {"static Init(): b2JointDef"},
         .fields = {{"type", "b2JointType", 0},
                    {"userData", "IntPtr", 8},
                    {"bodyA", "b2Body", 16},
                    {"bodyB", "b2Body", 24},
                    {"collideConnected", "bool", 32}}},
        // Scripts write a frequency and a damping ratio where the library
        // keeps the stiffness and damping they become.
        {.name = "b2MouseJointDef",
         .methods = {"static Init(): b2MouseJointDef"},
         .fields = {{"type", "b2JointType", 0},
                    {"userData", "IntPtr", 8},
                    {"bodyA", "b2Body", 16},
                    {"bodyB", "b2Body", 24},
                    {"collideConnected", "bool", 32},
                    {"target", "vec2", int32_t(offsetof(b2MouseJointDef, target))},
                    {"maxForce", "float", int32_t(offsetof(b2MouseJointDef, maxForce))},
                    {"frequencyHz", "float", int32_t(offsetof(b2MouseJointDef, stiffness))},
                    {"dampingRatio", "float", int32_t(offsetof(b2MouseJointDef, damping))}}},
        {.name = "b2MouseJoint", .properties = {{"Target: vec2", true}}},
        // The world's one static is its instance; the rest describe the
        // instance.
        {.name = "b2World",
         .methods = {"SetContactFilter(b2ContactFilter filter): void", "CreateBody(b2BodyDef def): b2Body",
                     "DestroyBody(b2Body body): void", "CreateJoint(b2JointDef def): b2Joint",
                     "DestroyJoint(b2Joint joint): void", "ClearForces(): void", "DrawDebugData(): void",
                     "QueryAABB(b2QueryCallback callback, b2AABB aabb): void",
                     "RayCast(b2RayCastCallback callback, vec2 point1, vec2 point2): void",
                     "ShiftOrigin(vec2 newOrigin): void"},
         .properties = {{"static Instance: b2World", false}, {"BodyList: b2Body", false},
                        {"JointList: b2Joint", false},       {"ContactList: b2Contact", false},
                        {"AllowSleeping: bool", true},       {"WarmStarting: bool", true},
                        {"ContinuousPhysics: bool", true},   {"SubStepping: bool", true},
                        {"ProxyCount: int", false},          {"BodyCount: int", false},
                        {"JointCount: int", false},          {"ContactCount: int", false},
                        {"TreeHeight: int", false},          {"TreeBalance: int", false},
                        {"TreeQuality: float", false},       {"Gravity: vec2", true},
                        {"Locked: bool", false},             {"AutoClearForces: bool", true}}},
        {.name = "b2Fixture",
         .methods = {"GetType(): b2ShapeType", "Refilter(): void", "TestPoint(vec2 p): bool",
                     "GetAABB(int childIndex): b2AABB"},
         .properties = {{"IsSensor: bool", true},
                        {"FilterData: b2Filter", true},
                        {"Body: b2Body", false},
                        {"Next: b2Fixture", false},
                        {"Density: float", true},
                        {"Friction: float", true},
                        {"Restitution: float", true}}},
        {.name = "b2Contact",
         .methods = {"ResetFriction(): void", "ResetRestitution(): void"},
         .properties = {{"IsTouching: bool", false},
                        {"Enabled: bool", true},
                        {"Next: b2Contact", false},
                        {"FixtureA: b2Fixture", false},
                        {"ChildIndexA: int", false},
                        {"FixtureB: b2Fixture", false},
                        {"ChildIndexB: int", false},
                        {"Friction: float", true},
                        {"Restitution: float", true},
                        {"TangentSpeed: float", true}}},
    };
    return texts;
}

// Type indexes of StaticType().
enum : int32_t { kBool = 6, kFloat = 13, kVec2 = 19, kFixture = 77 };

// Closes each method list below. Callback passes a list on as a bare pointer, so the null name is
// what marks its end; a list without this entry would be read past its last method.
constexpr NativeMethodInfo kEnd = {nullptr, 0, 0, 0, nullptr, 0, nullptr};
// Parameter lists end with a null name in the same way. The type indexes are fixed numbers, so a
// new numbering of StaticType() has to be carried over to the enum above by hand.
constexpr NativeParamInfo kTwoFixtures[] = {{"fixtureA", kFixture}, {"fixtureB", kFixture}, {nullptr, 0}};
constexpr NativeParamInfo kOneFixture[] = {{"fixture", kFixture}, {nullptr, 0}};
constexpr NativeParamInfo kRayHit[] = {
    {"fixture", kFixture}, {"point", kVec2}, {"normal", kVec2}, {"fraction", kFloat}, {nullptr, 0}};
// The name arrays repeat the parameter names in the same order but have no closing null:
// kRayHitNames has four entries where kRayHit has five. A parameter that is added or renamed must
// be changed in both.
const char* const kTwoFixtureNames[] = {"fixtureA", "fixtureB"};
const char* const kOneFixtureNames[] = {"fixture"};
const char* const kRayHitNames[] = {"fixture", "point", "normal", "fraction"};

// The callback interfaces: a script class implementing one is handed to the
// world, which calls the method on it.
constexpr NativeMethodInfo kContactFilterMethods[] = {
    {"ShouldCollide", 0, 0, kBool, kTwoFixtures, 1, kTwoFixtureNames}, kEnd};
// The area query and the ray cast both call a method named ReportFixture, but with different
// parameters and results, bool here and float for the ray. They therefore need separate lists and
// cannot share one interface.
constexpr NativeMethodInfo kQueryCallbackMethods[] = {
    {"ReportFixture", 0, 0, kBool, kOneFixture, 1, kOneFixtureNames}, kEnd};
constexpr NativeMethodInfo kRayCastCallbackMethods[] = {
    {"ReportFixture", 0, 0, kFloat, kRayHit, 1, kRayHitNames}, kEnd};

// The values are matched to the members of NativeClassInfo by position, so a member inserted there
// shifts those after it. The method list is kept as a pointer, which the arrays above allow
// because they last as long as the program.
NativeClassInfo Callback(const char* name, const NativeMethodInfo* methods) {
    return {name, 0, nullptr, nullptr, nullptr, methods, nullptr, nullptr, nullptr, nullptr, 0, 1};
}

} // namespace
} // namespace physicsclassbindings

// Compares the full name, case included, and must not be given null, which strcmp cannot read. A
// null result is normal: b2ContactEdge and the three callback interfaces are registered below but
// have no entry in the texts.
const TPhysicsClassText* FindPhysicsClassText(const char* name) {
    for (const TPhysicsClassText& text : physicsclassbindings::Texts())
        if (std::strcmp(text.name, name) == 0) return &text;
    return nullptr;
}

// The result of each FindNativeClass call is dereferenced, so every name listed must be known to
// the native class table by the first call. A class added here needs its record there first; the
// callback interfaces are built in place instead.
std::span<const NativeClassInfo> PhysicsClassEntries() {
    using physicsclassbindings::Callback;
    // Static because a span does not own what it shows. The records are copies made once, so a
    // later change to the native table's records does not reach them.
    static const NativeClassInfo kClasses[] = {
        *FindNativeClass("b2Transform"),
        *FindNativeClass("b2FixtureDef"),
        *FindNativeClass("b2Body"),
        *FindNativeClass("b2JointEdge"),
        *FindNativeClass("b2BodyDef"),
        *FindNativeClass("b2Filter"),
        *FindNativeClass("userdata"),
        *FindNativeClass("b2AABB"),
        *FindNativeClass("b2Joint"),
        *FindNativeClass("b2JointDef"),
        *FindNativeClass("b2MouseJointDef"),
        *FindNativeClass("b2MouseJoint"),
        *FindNativeClass("b2World"),
        *FindNativeClass("b2Fixture"),
        *FindNativeClass("b2ContactEdge"),
        *FindNativeClass("b2Contact"),
        Callback("b2ContactFilter", physicsclassbindings::kContactFilterMethods),
        Callback("b2QueryCallback", physicsclassbindings::kQueryCallbackMethods),
        Callback("b2RayCastCallback", physicsclassbindings::kRayCastCallbackMethods),
    };
    // The span takes its length from the array type, so a new entry needs no count to be updated.
    return kClasses;
}

#pragma clang diagnostic pop
