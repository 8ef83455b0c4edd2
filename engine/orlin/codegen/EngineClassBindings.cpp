#include "orlin/codegen/EngineClassBindings.h"

#include "orlin/codegen/NativeClassIndex.h"

#include <box2d/b2_mouse_joint.h>

#include <cstddef>
#include <cstring>
#include <cstdint>
#include <iterator>
#include <string>

// The library's structs are not standard-layout; their offsets are fixed by
// its ABI all the same.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winvalid-offsetof"

namespace engineclassbindings {
namespace {

// Type indexes of StaticType().
enum : int32_t {
    kString = 0,
    kIntPtr = 2,
    kVoid = 3,
    kBool = 6,
    kInt = 7,
    kFloat = 13,
    kColor = 32,
    kMovie = 60,
    kFunc = 65,
    kBody = 59,
    kWorld = 81,
    kJoint = 82,
    kJointType = 87,
    kMouseJointDef = 89,
    kContact = 93,
    kEventType = 99,
    kPoint = 26,
};

// The script layout of the mouse joint's definition is the physics
// library's: scripts hand it to CreateJoint as it is. The library's base
// definition has a constructor, so the compiler puts the first own field
// into the base's tail padding at 36; a padding word there would move
// every later field past the library's.
static_assert(offsetof(b2MouseJointDef, type) == 0);
static_assert(offsetof(b2MouseJointDef, userData) == 8);
static_assert(offsetof(b2MouseJointDef, bodyA) == 16);
static_assert(offsetof(b2MouseJointDef, bodyB) == 24);
static_assert(offsetof(b2MouseJointDef, collideConnected) == 32);
static_assert(offsetof(b2MouseJointDef, target) == 36);
static_assert(offsetof(b2MouseJointDef, maxForce) == 44);
static_assert(offsetof(b2MouseJointDef, stiffness) == 48);
static_assert(offsetof(b2MouseJointDef, damping) == 52);
constexpr int32_t kMouseJointDefSize = int32_t(sizeof(b2MouseJointDef));
static_assert(kMouseJointDefSize >= 56);

constexpr NativeParamEntry kNoParams[] = {{nullptr, 0}};
constexpr NativeParamEntry kFile[] = {{"file", kString}, {nullptr, 0}};
constexpr NativeParamEntry kArea[] = {{"x", kFloat}, {"y", kFloat}, {"w", kFloat}, {"h", kFloat}, {nullptr, 0}};
constexpr NativeParamEntry kJointDefStorage[] = {{"f", kMouseJointDef}, {nullptr, 0}};
const char* const kFileNames[] = {"file"};
const char* const kAreaNames[] = {"x", "y", "w", "h"};
const char* const kStorageNames[] = {"f"};

constexpr NativeMethodRecord kEnd = {nullptr, 0, 0, 0, nullptr, 0, nullptr};
constexpr NativePropertyRecord kNoProperty = {nullptr, 0, 0, nullptr, nullptr, 0};

NativeMethodRecord movieMethods[] = {
    {"Open", 1, 0, kMovie, kFile, 0, kFileNames},
    {"Draw", 0, 0, kBool, kNoParams, 0, nullptr},
    {"Draw", 0, 0, kBool, kArea, 0, kAreaNames},
    {"Pause", 0, 0, kVoid, kNoParams, 0, nullptr},
    {"Resume", 0, 0, kVoid, kNoParams, 0, nullptr},
    {"Finish", 0, 0, kVoid, kNoParams, 0, nullptr},
    kEnd,
};

// Settable where a setter is named; Callback is called when the movie ends.
struct TPropertyRow {
    const char* name;
    bool settable;
};
constexpr TPropertyRow kMovieRows[] = {{"Time", true},   {"Duration", false}, {"Loop", true},
                                       {"Blend", true},  {"Color", true},     {"Callback", true}};
NativePropertyRecord movieProperties[] = {
    {"Time", 0, 1, nullptr, nullptr, kFloat},  {"Duration", 0, 1, nullptr, nullptr, kFloat},
    {"Loop", 0, 1, nullptr, nullptr, kBool},   {"Blend", 0, 1, nullptr, nullptr, kBool},
    {"Color", 0, 1, nullptr, nullptr, kColor}, {"Callback", 0, 1, nullptr, nullptr, kFunc},
    kNoProperty,
};

// MouseEvent is a value with two methods: a behaviour takes the event for
// itself or lets it pass.
NativeMethodRecord mouseEventMethods[] = {
    {"Capture", 0, 0, kVoid, kNoParams, 0, nullptr},
    {"Skip", 0, 0, kVoid, kNoParams, 0, nullptr},
    kEnd,
};
// Position (a point at 4) joins when the value structs are declared.
constexpr NativeFieldRecord kMouseEventFields[] = {
    {"Type", kEventType, 0}, {"Position", kPoint, 4}, {"Button", kInt, 12}, {nullptr, 0, 0}};
constexpr NativeFieldRecord kControllerEventFields[] = {{"Type", kEventType, 0}, {"Value", kFloat, 4},
                                                         {"Axis", kInt, 8},       {"Device", kInt, 12},
                                                         {"Button", kInt, 16},    {nullptr, 0, 0}};
constexpr NativeFieldRecord kKeyEventFields[] = {
    {"Type", kEventType, 0}, {"KeyCode", kInt, 4}, {"Char", kString, 8}, {"Mod", kInt, 16}, {nullptr, 0, 0}};

// The world's one static is its instance; the rest describe the instance.
constexpr TPropertyRow kWorldRows[] = {
    {"Instance", false},     {"BodyList", false},     {"JointList", false},         {"ContactList", false},
    {"AllowSleeping", true}, {"WarmStarting", true},  {"ContinuousPhysics", true},  {"SubStepping", true},
    {"ProxyCount", false},   {"BodyCount", false},    {"JointCount", false},        {"ContactCount", false},
    {"TreeHeight", false},   {"TreeBalance", false},  {"TreeQuality", false},
    {"Locked", false},       {"AutoClearForces", true}};
NativePropertyRecord worldProperties[] = {
    {"Instance", 1, 0, nullptr, nullptr, kWorld},     {"BodyList", 0, 1, nullptr, nullptr, kBody},
    {"JointList", 0, 1, nullptr, nullptr, kJoint},    {"ContactList", 0, 1, nullptr, nullptr, kContact},
    {"AllowSleeping", 0, 1, nullptr, nullptr, kBool}, {"WarmStarting", 0, 1, nullptr, nullptr, kBool},
    {"ContinuousPhysics", 0, 1, nullptr, nullptr, kBool}, {"SubStepping", 0, 1, nullptr, nullptr, kBool},
    {"ProxyCount", 0, 1, nullptr, nullptr, kInt},     {"BodyCount", 0, 1, nullptr, nullptr, kInt},
    {"JointCount", 0, 1, nullptr, nullptr, kInt},     {"ContactCount", 0, 1, nullptr, nullptr, kInt},
    {"TreeHeight", 0, 1, nullptr, nullptr, kInt},     {"TreeBalance", 0, 1, nullptr, nullptr, kInt},
    {"TreeQuality", 0, 1, nullptr, nullptr, kFloat},
    {"Locked", 0, 1, nullptr, nullptr, kBool},        {"AutoClearForces", 0, 1, nullptr, nullptr, kBool},
    kNoProperty,
};

// The bodies (16, 24) and target (a vec2) join with the physics natives and
// the value structs; the struct's size already covers them.
constexpr NativeFieldRecord kMouseJointDefFields[] = {
    {"type", kJointType, 0},
    {"userData", kIntPtr, 8},
    {"collideConnected", kBool, 32},
    {"maxForce", kFloat, int32_t(offsetof(b2MouseJointDef, maxForce))},
    {"frequencyHz", kFloat, int32_t(offsetof(b2MouseJointDef, stiffness))},
    {"dampingRatio", kFloat, int32_t(offsetof(b2MouseJointDef, damping))},
    {nullptr, 0, 0}};
NativeMethodRecord mouseJointDefMethods[] = {
    {"Init", 1, 0, kVoid, kJointDefStorage, 0, kStorageNames},
    kEnd,
};

void Fill(NativeMethodRecord* records, const char* owner) {
    for (NativeMethodRecord* record = records; record->name; ++record) {
        int overloads = 0;
        for (const NativeMethodRecord* other = records; other->name; ++other)
            overloads += std::strcmp(other->name, record->name) == 0 ? 1 : 0;
        record->entry = reinterpret_cast<uint64_t>(MemberNative(owner, record->name, record->params, overloads > 1));
    }
}

template <size_t N>
void Fill(NativePropertyRecord* records, const TPropertyRow (&rows)[N], const char* owner) {
    for (size_t i = 0; i < N; ++i) {
        const std::string name = std::string(owner) + "::" + rows[i].name;
        records[i].getter = NotBuiltNative(name.c_str());
        if (rows[i].settable) records[i].setter = NotBuiltNative((name + "=").c_str());
    }
}

void FillLaterNatives() {
    Fill(movieMethods, "Movie");
    Fill(movieProperties, kMovieRows, "Movie");
    Fill(mouseEventMethods, "MouseEvent");
    Fill(worldProperties, kWorldRows, "b2World");
    Fill(mouseJointDefMethods, "b2MouseJointDef");
}

NativeClassEntry Entry(const char* name, int32_t size, const NativeMethodRecord* methods,
                       const NativePropertyRecord* properties, const NativeFieldRecord* fields,
                       uint8_t nativePointer = 0) {
    return {name, size, nullptr, nullptr, nullptr, methods, properties, fields, nullptr, nullptr, nativePointer, 0};
}

} // namespace
} // namespace engineclassbindings

std::span<const NativeClassEntry> EngineClassEntries() {
    static const NativeClassEntry kClasses[] = {
        (engineclassbindings::FillLaterNatives(), engineclassbindings::Entry("H_TesObj", 0, nullptr, nullptr, nullptr)),
        engineclassbindings::Entry("Movie", 0, engineclassbindings::movieMethods, engineclassbindings::movieProperties, nullptr),
        engineclassbindings::Entry("MouseEvent", 16, engineclassbindings::mouseEventMethods, nullptr, engineclassbindings::kMouseEventFields),
        engineclassbindings::Entry("ControllerEvent", 20, nullptr, nullptr, engineclassbindings::kControllerEventFields),
        engineclassbindings::Entry("KeyEvent", 24, nullptr, nullptr, engineclassbindings::kKeyEventFields),
        engineclassbindings::Entry("b2ContactEdge", 0, nullptr, nullptr, nullptr, 1),
        engineclassbindings::Entry("b2World", 0, nullptr, engineclassbindings::worldProperties, nullptr, 1),
        engineclassbindings::Entry("b2MouseJointDef", engineclassbindings::kMouseJointDefSize, engineclassbindings::mouseJointDefMethods, nullptr, engineclassbindings::kMouseJointDefFields),
    };
    return kClasses;
}

#pragma clang diagnostic pop
