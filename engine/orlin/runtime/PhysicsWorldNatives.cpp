/*
 * Backs the script calls that let Box2D call into scripts, plus access to the current world, debug
 * drawing and a mouse joint's target. Small adapter classes derive from Box2D's callback classes;
 * each packs its arguments into a struct and passes it with a plain function to
 * RuntimeCallGuarded, which reports failure as false so the adapter can pick a fallback answer.
 * Contact filters stay installed between calls and are therefore owned by a map keyed by world,
 * while query and ray adapters live on the stack for one walk. A counter shared by both kinds of
 * walk tells other code when the tree is in use.
 */
#include "orlin/runtime/PhysicsWorldNatives.h"

#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/runtime/RuntimeFailure.h"
#include "platform/Log.h"

#include <box2d/box2d.h>

#include <map>
#include <memory>

namespace {

// Asked anew on each b2WorldGetInstance call, so the world is not cached here.
ScriptPhysicsWorldSource worldSource = nullptr;
// One count for all worlds. It is a count and not a flag because a callback may start a walk of
// its own: a ray cast inside a box query goes 1, 2, 1, 0, and the outer walk stays marked until it
// ends.
int32_t activeQueries = 0;

b2Vec2 WorldVec(const ScriptVec2& v) { return b2Vec2(v.e[0], v.e[1]); }

// A callback interface has one method: slot 0 of the table the interface
// pointer points at. Its entry takes the interface pointer as receiver.
void* InterfaceEntry(void* callback) {
    // The pointer must not be null here. A null table gives a null entry, and each adapter then
    // falls back in its own way: the filter to Box2D's rule, the query and the ray cast by ending
    // the walk.
    void** table = *static_cast<void***>(callback);
    return table != nullptr ? table[0] : nullptr;
}

// The guard passes one context pointer, so the entry, the receiver and the arguments travel
// together.
struct TShouldCollideCall {
    void* entry;
    void* filter;
    b2Fixture* a;
    b2Fixture* b;
};

int64_t ShouldCollideBody(void* context) {
    const auto* call = static_cast<TShouldCollideCall*>(context);
    return reinterpret_cast<int64_t (*)(void*, b2Fixture*, b2Fixture*)>(call->entry)(call->filter, call->a, call->b);
}

// The script object decides; when its call fails, Box2D's own filter does.
class TScriptContactFilter : public b2ContactFilter {
public:
    // The reference is counted on the object's start, which ScriptObjectStart finds from the
    // interface pointer. The destructor releases through the same lookup, and copying is deleted
    // because a copy would release a second time.
    explicit TScriptContactFilter(void* filter) : m_filter(filter) { ScriptObjectAddRef(ScriptObjectStart(filter)); }
    ~TScriptContactFilter() override { ScriptObjectRelease(ScriptObjectStart(m_filter)); }
    TScriptContactFilter(const TScriptContactFilter&) = delete;
    TScriptContactFilter& operator=(const TScriptContactFilter&) = delete;

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        TShouldCollideCall call{InterfaceEntry(m_filter), m_filter, a, b};
        int64_t answer = 0;
        if (call.entry == nullptr || !RuntimeCallGuarded(&ShouldCollideBody, &call, answer))
            return b2ContactFilter::ShouldCollide(a, b);
        // Just the low byte carries the script's boolean; the rest of the register may hold
        // leftovers. An answer of 0x1200 therefore reads as false.
        return (answer & 0xFF) != 0;
    }

private:
    void* m_filter;
};

// A real filter object is needed to restore the default: Box2D takes a null filter as no
// filtering, which would drop the category, mask and group checks.
b2ContactFilter& LibraryFilter() {
    static b2ContactFilter filter;
    return filter;
}

// Never destroyed: the script objects they hold must not be released after
// the script world has gone at exit.
std::map<b2World*, std::unique_ptr<TScriptContactFilter>>& Filters() {
    static auto* filters = new std::map<b2World*, std::unique_ptr<TScriptContactFilter>>();
    return *filters;
}

struct TReportFixtureCall {
    void* entry;
    void* callback;
    b2Fixture* fixture;
};

int64_t ReportFixtureBody(void* context) {
    const auto* call = static_cast<TReportFixtureCall*>(context);
    return reinterpret_cast<int64_t (*)(void*, b2Fixture*)>(call->entry)(call->callback, call->fixture);
}

// A failed call ends only itself: the query goes on to the next fixture.
class TScriptQuery : public b2QueryCallback {
public:
    explicit TScriptQuery(void* callback) : m_callback(callback), m_entry(InterfaceEntry(callback)) {}
    bool ReportFixture(b2Fixture* fixture) override {
        TReportFixtureCall call{m_entry, m_callback, fixture};
        int64_t answer = 0;
        // False ends the query, since without an entry no later fixture could be reported either.
        if (m_entry == nullptr) return false;
        if (!RuntimeCallGuarded(&ReportFixtureBody, &call, answer)) return true;
        return (answer & 0xFF) != 0;
    }

private:
    void* m_callback;
    void* m_entry;
};

struct TRayHitCall {
    void* entry;
    void* callback;
    b2Fixture* fixture;
    ScriptVec2 point;
    ScriptVec2 normal;
    float fraction;
    // A float result does not fit the guard's integer answer, so RayHitBody leaves it here and
    // returns a 0 that nobody reads.
    float answer;
};

int64_t RayHitBody(void* context) {
    auto* call = static_cast<TRayHitCall*>(context);
    using THit = float (*)(void*, b2Fixture*, const ScriptVec2*, const ScriptVec2*, float);
    call->answer = reinterpret_cast<THit>(call->entry)(call->callback, call->fixture, &call->point, &call->normal,
                                                      call->fraction);
    return 0;
}

// A failed call ends only itself: its fixture is passed over (-1) and the
// cast goes on.
class TScriptRayCast : public b2RayCastCallback {
public:
    explicit TScriptRayCast(void* callback) : m_callback(callback), m_entry(InterfaceEntry(callback)) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        TRayHitCall call{m_entry, m_callback, fixture, {{point.x, point.y}}, {{normal.x, normal.y}}, fraction, 0.0f};
        int64_t unused = 0;
        if (m_entry == nullptr) return 0.0f;
        if (!RuntimeCallGuarded(&RayHitBody, &call, unused)) return -1.0f;
        // The script's value goes to Box2D unchanged: -1 skips the fixture, 0 ends the cast, the
        // hit's fraction shortens the ray to this point and 1 goes on at full length.
        return call.answer;
    }

private:
    void* m_callback;
    void* m_entry;
};

// The tree must not change under the walk.
class TQueryScope {
public:
    TQueryScope() { ++activeQueries; }
    ~TQueryScope() { --activeQueries; }
    TQueryScope(const TQueryScope&) = delete;
    TQueryScope& operator=(const TQueryScope&) = delete;
};

// Guards the static_casts to b2MouseJoint below, which have no check of their own.
bool IsMouseJoint(b2Joint* joint, const wchar_t* what) {
    if (joint->GetType() == e_mouseJoint) return true;
    if (GetLogLevel() >= 0) Log(0, L"%ls: the joint is not a mouse joint", what);
    return false;
}

} // namespace

void SetScriptPhysicsWorldSource(ScriptPhysicsWorldSource source) { worldSource = source; }
b2World* b2WorldGetInstance() { return worldSource != nullptr ? worldSource() : nullptr; }
bool ScriptPhysicsQueryActive() { return activeQueries > 0; }

void b2WorldSetContactFilter(b2World* world, void* filter) {
    if (world == nullptr) RuntimeNullFail();
    // The filter asked during the step must outlive its own call.
    if (world->IsLocked()) {
        if (GetLogLevel() >= 0) Log(0, L"b2World.SetContactFilter: the world is stepping");
        return;
    }
    // The new adapter takes its reference before the old one is released, so setting the same
    // script object again never drops its count to zero in between.
    std::unique_ptr<TScriptContactFilter> made = filter ? std::make_unique<TScriptContactFilter>(filter) : nullptr;
    world->SetContactFilter(made ? static_cast<b2ContactFilter*>(made.get()) : &LibraryFilter());
    // The one it replaces goes after the world no longer calls it.
    if (made) Filters()[world] = std::move(made);
    else Filters().erase(world);
}

// Call this while the world still exists, because the default filter is installed on it before the
// script's is destroyed. A world without an entry is left as it is.
void ForgetScriptContactFilter(b2World* world) {
    const auto found = Filters().find(world);
    if (found == Filters().end()) return;
    world->SetContactFilter(&LibraryFilter());
    Filters().erase(found);
}

void b2WorldQueryAABB(b2World* world, void* callback, const b2AABB* box) {
    if (world == nullptr || callback == nullptr) RuntimeNullFail();
    TScriptQuery query(callback);
    // Counts the walk until the function is left; the destructor lowers the count again.
    TQueryScope scope;
    world->QueryAABB(&query, *box);
}

void b2WorldRayCast(b2World* world, void* callback, const ScriptVec2* from, const ScriptVec2* to) {
    if (world == nullptr || callback == nullptr) RuntimeNullFail();
    // Box2D asserts on a ray of zero length. The squared length is tested, so a difference as
    // small as 1e-30 also counts as none: its square underflows to 0 in a float.
    if ((WorldVec(*to) - WorldVec(*from)).LengthSquared() <= 0.0f) {
        if (GetLogLevel() >= 0) Log(0, L"b2World.RayCast: the ray has no length");
        return;
    }
    TScriptRayCast cast(callback);
    TQueryScope scope;
    world->RayCast(&cast, WorldVec(*from), WorldVec(*to));
}

void b2WorldDrawDebugData(b2World* world) {
    if (world == nullptr) RuntimeNullFail();
    world->DebugDraw();
}

// The result is zeroed before the kind check, so a refused joint still leaves a defined value.
void b2MouseJointGetTarget(ScriptVec2* result, b2Joint* joint) {
    *result = ScriptVec2{{0.0f, 0.0f}};
    if (!IsMouseJoint(joint, L"b2MouseJoint.Target")) return;
    const b2Vec2& target = static_cast<b2MouseJoint*>(joint)->GetTarget();
    *result = ScriptVec2{{target.x, target.y}};
}

void b2MouseJointSetTarget(b2Joint* joint, const ScriptVec2* target) {
    if (IsMouseJoint(joint, L"b2MouseJoint.Target=")) static_cast<b2MouseJoint*>(joint)->SetTarget(WorldVec(*target));
}
