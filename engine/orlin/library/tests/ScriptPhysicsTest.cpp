// Scripts drive a world through b2World.Instance: they make bodies and a
// mouse joint from definitions filled field by field, read what the world
// simulated, and hand their own objects to the world as contact filter,
// box query and ray cast, whose failing calls end only themselves. Each
// case runs as machine code and interpreted.

#include "LibraryModeTest.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/GameScripts.h"
#include "orlin/codegen/ScriptGuard.h"
#include "orlin/codegen/ScriptInterpretation.h"
#include "orlin/library/LibraryUnits.h"
#include "orlin/runtime/PhysicsWorldNatives.h"
#include "platform/Log.h"
#include "platform/tests/LogCapture.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
int PhysicsLogCount(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The world source is registered as a plain function without arguments, which can't carry the
// fixture along; this pointer is how it finds the running test's world.
b2World* scriptPhysicsWorld = nullptr;
b2World* ScriptPhysicsWorld() { return scriptPhysicsWorld; }

// The parameter: 1 interprets.
class ScriptPhysics : public LibraryModeTest {
protected:
    // GoogleTest builds a new fixture object for each case, so no bodies or joints carry over.
    // Gravity is +10 along y, which means a falling body's y grows.
    b2World world{b2Vec2(0.0f, 10.0f)};

    // A fatal assertion in the base's SetUp leaves only that function, so the failure is asked for
    // here before the world is offered to scripts.
    void SetUp() override {
        LibraryModeTest::SetUp();
        if (HasFatalFailure()) return;
        scriptPhysicsWorld = &world;
        SetScriptPhysicsWorldSource(&ScriptPhysicsWorld);
    }
    // Runs even when SetUp stopped early. The script filter is dropped while the world still
    // exists, and the source is unset before the pointer behind it is cleared; the base is torn
    // down last.
    void TearDown() override {
        ForgetScriptContactFilter(&world);
        SetScriptPhysicsWorldSource(nullptr);
        scriptPhysicsWorld = nullptr;
        LibraryModeTest::TearDown();
    }

    // The source with its classes' names made the mode's own ("@").
    bool Compile(std::string source) {
        // The search goes on from the place just replaced; the digit put there is no '@', so the
        // loop moves forward. Falling9701@ becomes Falling97010 compiled and Falling97011
        // interpreted, which keeps the two modes' classes apart.
        for (size_t at = source.find('@'); at != std::string::npos; at = source.find('@', at))
            source.replace(at, 1, std::to_string(GetParam()));
        // Constructors run only after the batch compiled; on false none of the source's classes
        // should be called.
        if (!CompileGameScriptBatch({}, source)) return false;
        RunGameScriptConstructors();
        return true;
    }

    // Takes the owner's name without the '@' and adds the mode's number itself. It looks only at
    // the latest compiled batch and returns the first method of that name, so overloads can't be
    // told apart. When nothing matches it records a failure and returns null, which both callers
    // check.
    FunctionDef* Function(const char* owner, const char* name) {
        const std::string named = owner + std::to_string(GetParam());
        for (ClassDef* made : LastCompiledGameClasses()) {
            if (made->name != InternSymbol(named)) continue;
            for (FunctionDef* function : made->methods)
                if (function->name == InternSymbol(name)) return function;
        }
        ADD_FAILURE() << owner << "." << name << " was not compiled";
        return nullptr;
    }

    // The static function's int result; a failed call fails the test.
    int64_t Run(const char* owner, const char* name) {
        // The call hands back 64 bits, but a script int has 32; the cast below keeps the low half
        // with its sign, so a result such as -500 compares correctly whatever the upper half
        // holds.
        int64_t result = 0;
        FunctionDef* function = Function(owner, name);
        EXPECT_TRUE(function && TryCallCompiledFunction(function, result)) << owner << "." << name;
        return static_cast<int32_t>(result);
    }

    // True only if the function exists and its call failed. A misspelt name gives false and a
    // recorded failure, so it can't pass for the expected error.
    bool Fails(const char* owner, const char* name) {
        int64_t result = 0;
        FunctionDef* function = Function(owner, name);
        return function && !TryCallCompiledFunction(function, result);
    }

    // SetAsBox takes half extents: 0.5 makes a box one unit wide and high. Box2D clones the shape,
    // so the local one may go out of scope, and the density gives a dynamic body its mass.
    static void AddBox(b2Body* body, float halfSize) {
        b2PolygonShape shape;
        shape.SetAsBox(halfSize, halfSize);
        body->CreateFixture(&shape, 1.0f);
    }
};

// The script functions share the static body that Make stores, so Make has to run first. Fallen
// has to be read before Turned, because Turned puts the body back at the origin.
TEST_P(ScriptPhysics, BodiesAreMadeAndReadBackAfterTheWorldSteps) {
    LogCapture log;
    ASSERT_TRUE(Compile(R"(
class Falling9701@ {
    static b2Body body;
    static int Make() {
        b2World w = b2World.Instance;
        b2BodyDef definition = b2BodyDef();
        body = w.CreateBody(definition);
        body.Type = b2BodyType.DynamicBody;
        body.GravityScale = 0.5;
        return w.BodyCount;
    }
    static int Scale() { return int(body.GravityScale * 100.0); }
    static int Fallen() { return int(body.Position.y * 10000.0); }
    static int Turned() {
        body.SetTransform(vec2(0.0, 0.0), 1.5707964);
        b2Transform t = body.Transform;
        return int(t.rotation * 1000.0 + 0.5);
    }
    static int Lists() {
        b2World w = b2World.Instance;
        int fixtures = 0;
        b2Fixture f = w.BodyList.FixtureList;
        while (f != null) { fixtures++; f = f.Next; }
        return fixtures * 10 + (w.BodyList.Next == null ? 1 : 0);
    }
}
)")) << log.Text();
    EXPECT_EQ(Run("Falling9701", "Make"), 1);
    ASSERT_EQ(world.GetBodyCount(), 1);
    b2Body* body = world.GetBodyList();
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    EXPECT_FLOAT_EQ(body->GetGravityScale(), 0.5f);
    EXPECT_EQ(Run("Falling9701", "Scale"), 50) << "the gravity scale reads back";
    AddBox(body, 0.5f);
    // Half of gravity 10 accelerates the body by 5. Ten steps of 1/60 move it by 5 * (1 + 2 + ...
    // + 10) / 3600, about 0.076, so Fallen gives roughly 763. The script truncates to an int,
    // hence the tolerance of 1 further down.
    for (int i = 0; i < 10; ++i) world.Step(1.0f / 60.0f, 8, 3);
    EXPECT_GT(body->GetPosition().y, 0.0f);
    EXPECT_NEAR(double(Run("Falling9701", "Fallen")), body->GetPosition().y * 10000.0, 1.0);
    // The sine of a quarter turn is 1. The script adds 0.5 before truncating, so a sine a hair
    // below 1 still gives 1000 and not 999.
    EXPECT_EQ(Run("Falling9701", "Turned"), 1000) << "the transform's rotation is the sine";
    EXPECT_EQ(Run("Falling9701", "Lists"), 11) << "one fixture, one body";
}

// Make has to run first: Listed takes a body from the world it filled, and Retarget changes the
// joint it made. The joint is created from a copy of the definition, so the values checked below
// also went through an assignment.
TEST_P(ScriptPhysics, AMouseJointDefinitionFilledByAssignmentReachesTheWorld) {
    LogCapture log;
    ASSERT_TRUE(Compile(R"(
class Pull9702@ {
    static int Make() {
        b2World w = b2World.Instance;
        b2Body ground = w.CreateBody(b2BodyDef());
        b2Body moved = w.CreateBody(b2BodyDef());
        moved.Type = b2BodyType.DynamicBody;
        b2MouseJointDef d = b2MouseJointDef();
        d.bodyA = ground;
        d.bodyB = moved;
        d.target = vec2(1.5, 2.5);
        d.maxForce = 100.0;
        d.frequencyHz = 3.0;
        d.dampingRatio = 0.25;
        b2MouseJointDef copy = d;
        b2Joint joint = w.CreateJoint(copy);
        return joint == null ? 0 : w.JointCount;
    }
    // Definitions holding bodies and a vector are values an array keeps.
    static int Listed() {
        b2MouseJointDef d = b2MouseJointDef();
        d.bodyB = b2World.Instance.BodyList;
        d.target = vec2(7.0, 8.0);
        b2MouseJointDef[] kept = new b2MouseJointDef[](2);
        kept[0] = d;
        kept[1] = b2MouseJointDef();
        d.target = vec2(0.0, 0.0);
        b2MouseJointDef first = kept[0];
        return int(first.target.x * 10.0 + first.target.y) + (first.bodyB == d.bodyB ? 100 : 0) +
               (kept[1].bodyB == null ? 1000 : 0) + int(kept[1].frequencyHz) * 10000;
    }
    static int Retarget() {
        b2MouseJoint joint = b2World.Instance.JointList;
        joint.Target = vec2(4.0, 5.0);
        return int(joint.Target.x * 10.0 + joint.Target.y);
    }
}
)")) << log.Text();
    ASSERT_EQ(Run("Pull9702", "Make"), 1) << log.Text();
    ASSERT_NE(world.GetJointList(), nullptr);
    // Fatal on purpose: the static_cast that follows checks nothing, so the type must be certain
    // before it.
    ASSERT_EQ(world.GetJointList()->GetType(), e_mouseJoint);
    auto* joint = static_cast<b2MouseJoint*>(world.GetJointList());
    EXPECT_EQ(joint->GetTarget(), b2Vec2(1.5f, 2.5f));
    EXPECT_FLOAT_EQ(joint->GetMaxForce(), 100.0f);
    float stiffness = 0.0f, damping = 0.0f;
    // The script sets a frequency and a damping ratio, while the joint holds stiffness and
    // damping. The expected pair is computed from the same 3.0 and 0.25 and the joint's own
    // bodies, so it follows their masses.
    b2LinearStiffness(stiffness, damping, 3.0f, 0.25f, joint->GetBodyA(), joint->GetBodyB());
    EXPECT_FLOAT_EQ(joint->GetStiffness(), stiffness);
    EXPECT_FLOAT_EQ(joint->GetDamping(), damping);
    // The digits add up as 7 * 10 + 8 = 78 for the kept target, 100 for the same body, 1000 for
    // the untouched entry's null body and 5 * 10000 for its default frequency. Were the array to
    // share d, the later zero target would lose the 78.
    EXPECT_EQ(Run("Pull9702", "Listed"), 51178) << "copies keep their own target, body and defaults";
    EXPECT_EQ(Run("Pull9702", "Retarget"), 45);
    // Read from the Box2D joint itself, which shows that the script's assignment changed the joint
    // and not a copy.
    EXPECT_EQ(joint->GetTarget(), b2Vec2(4.0f, 5.0f));
}

// The world's and the bodies' lists walk through their Next members: the
// contacts of two overlapping boxes, a joint's edge on each of its bodies,
// the bodies themselves; each list ends in null.
TEST_P(ScriptPhysics, TheWorldsListsWalkToTheirEnds) {
    LogCapture log;
    ASSERT_TRUE(Compile(R"(
class Walks9706@ {
    static int Contacts() {
        int count = 0;
        for (b2Contact c = b2World.Instance.ContactList; c != null; c = c.Next) {
            if (c.IsTouching && c.FixtureA != null && c.FixtureB != null) {
                count++;
            }
        }
        return count;
    }
    static int Edges() {
        b2World w = b2World.Instance;
        int found = 0;
        for (b2Body b = w.BodyList; b != null; b = b.Next) {
            found += 1000;
            for (b2JointEdge e = b.JointList; e != null; e = e.Next) {
                if (e.OtherBody != b && e.Joint != null && e.Joint.BodyA != null) {
                    found += 10;
                }
            }
            if (b.ContactList != null) {
                found += 1;
            }
        }
        return found;
    }
}
)")) << log.Text();
    b2BodyDef definition;
    definition.type = b2_dynamicBody;
    b2Body* first = world.CreateBody(&definition);
    // The boxes reach 0.5 to either side, so a shift of 0.5 leaves them overlapping by half their
    // width.
    definition.position.Set(0.5f, 0.0f);
    b2Body* second = world.CreateBody(&definition);
    AddBox(first, 0.5f);
    AddBox(second, 0.5f);
    b2DistanceJointDef joined;
    joined.Initialize(first, second, first->GetPosition(), second->GetPosition());
    // Box2D doesn't collide jointed bodies by default; without this flag the contact list would
    // stay empty.
    joined.collideConnected = true;
    world.CreateJoint(&joined);
    world.SetGravity(b2Vec2(0.0f, 0.0f));
    // Contacts are created and updated during a step, so one is needed before the lists are
    // walked.
    world.Step(1.0f / 60.0f, 8, 3);
    ASSERT_NE(world.GetContactList(), nullptr) << "the boxes overlap";
    // The script counts only touching contacts that have both fixtures, so equality with the
    // world's count also checks those members.
    EXPECT_EQ(Run("Walks9706", "Contacts"), world.GetContactCount()) << log.Text();
    // Each body adds 1000 for itself, 10 for its joint edge and 1 for having contacts: 2 * 1011 =
    // 2022.
    EXPECT_EQ(Run("Walks9706", "Edges"), 2022) << "two bodies, each with the joint's edge and the contact";
}

// Finder returns true to go on, so it counts each fixture reported. Broken counts its call before
// it indexes a null array. Ray returns the fraction, which cuts the ray at that hit, so the last x
// stored is the nearest one. Everywhere starts from an existing fixture's box, so the world needs
// a body with a fixture first.
const char* const kCallbacks = R"(
class Finder9703@ : b2QueryCallback {
    int found = 0;
    bool ReportFixture(b2Fixture fixture) { found++; return true; }
}
class Broken9703@ : b2QueryCallback {
    int calls = 0;
    bool ReportFixture(b2Fixture fixture) {
        calls++;
        int[] none = null;
        return none[0] == 1;
    }
}
class Ray9703@ : b2RayCastCallback {
    float x = 0.0;
    float ReportFixture(b2Fixture fixture, vec2 point, vec2 normal, float fraction) {
        x = point.x;
        return fraction;
    }
}
class Apart9703@ : b2ContactFilter {
    bool ShouldCollide(b2Fixture a, b2Fixture b) { return false; }
}
class Queries9703@ {
    static b2AABB Everywhere() {
        b2AABB box = b2World.Instance.BodyList.FixtureList.GetAABB(0);
        box.lowerBound = vec2(-10.0, -10.0);
        box.upperBound = vec2(10.0, 10.0);
        return box;
    }
    static int Query() {
        Finder9703@ finder = new Finder9703@();
        b2World.Instance.QueryAABB(finder, Everywhere());
        return finder.found;
    }
    static int Broken() {
        Broken9703@ broken = new Broken9703@();
        b2World.Instance.QueryAABB(broken, Everywhere());
        return broken.calls * 10 + 1;
    }
    static int Ray() {
        Ray9703@ ray = new Ray9703@();
        b2World.Instance.RayCast(ray, vec2(-10.0, 0.0), vec2(10.0, 0.0));
        b2World.Instance.RayCast(ray, vec2(1.0, 1.0), vec2(1.0, 1.0));
        return int(ray.x * 1000.0);
    }
    static int Apart() {
        b2World.Instance.SetContactFilter(new Apart9703@());
        return 1;
    }
    static int Together() {
        b2World.Instance.SetContactFilter(null);
        return 1;
    }
    static int Draw() {
        b2World.Instance.DrawDebugData();
        return 1;
    }
}
)";

// Counts primitives of whatever kind, so a test can tell how much was drawn without a screen.
class CountingDraw : public b2Draw {
public:
    int calls = 0;
    void DrawPolygon(const b2Vec2*, int32, const b2Color&) override { ++calls; }
    void DrawSolidPolygon(const b2Vec2*, int32, const b2Color&) override { ++calls; }
    void DrawCircle(const b2Vec2&, float, const b2Color&) override { ++calls; }
    void DrawSolidCircle(const b2Vec2&, float, const b2Vec2&, const b2Color&) override { ++calls; }
    void DrawSegment(const b2Vec2&, const b2Vec2&, const b2Color&) override { ++calls; }
    void DrawTransform(const b2Transform&) override { ++calls; }
    void DrawPoint(const b2Vec2&, float, const b2Color&) override { ++calls; }
};

// Queries and casts work before the first step, because a fixture enters the broad phase when it
// is created. The filter part comes after them and needs steps, as contacts are made there.
TEST_P(ScriptPhysics, ScriptObjectsAnswerTheWorldsQueriesCastsAndFilter) {
    LogCapture log;
    ASSERT_TRUE(Compile(kCallbacks)) << log.Text();
    b2BodyDef definition;
    definition.type = b2_dynamicBody;
    b2Body* first = world.CreateBody(&definition);
    definition.position.Set(0.6f, 0.0f);
    b2Body* second = world.CreateBody(&definition);
    AddBox(first, 0.5f);
    AddBox(second, 0.5f);

    EXPECT_EQ(Run("Queries9703", "Query"), 2);
    // Two fixtures give two failed calls, 2 * 10 + 1 = 21; the 1 is added only when the script
    // function goes on after the query.
    EXPECT_EQ(Run("Queries9703", "Broken"), 21) << "each failed callback ended itself, not the query or its caller";
    EXPECT_EQ(PhysicsLogCount(log.Text(), "nullcheck fail"), 2) << log.Text();
    // The ray starts at x = -10 and first meets the left face of the box at the origin, x = -0.5,
    // or -500. The second cast has equal ends; it is logged and leaves x as it was.
    EXPECT_EQ(Run("Queries9703", "Ray"), -500) << log.Text();
    EXPECT_NE(log.Text().find("b2World.RayCast: the ray has no length"), std::string::npos);

    EXPECT_EQ(Run("Queries9703", "Apart"), 1);
    world.Step(1.0f / 60.0f, 8, 3);
    EXPECT_EQ(world.GetContactCount(), 0) << "the script's filter keeps the boxes apart";
    // Changing the filter makes no contact by itself. Box2D offers a pair again once a proxy is
    // touched or moves far enough, so Refilter has to come between this call and the step.
    EXPECT_EQ(Run("Queries9703", "Together"), 1);
    first->GetFixtureList()->Refilter(); // the pair is looked at again
    world.Step(1.0f / 60.0f, 8, 3);
    EXPECT_EQ(world.GetContactCount(), 1) << "the library's filter again";

    CountingDraw draw;
    // With shapes alone enabled, each box is one polygon call, two in total; joints, bounds or
    // transforms would add to the count.
    draw.SetFlags(b2Draw::e_shapeBit);
    world.SetDebugDraw(&draw);
    EXPECT_EQ(Run("Queries9703", "Draw"), 1);
    EXPECT_EQ(draw.calls, 2);
    // The draw object is local and the world outlives it, so the pointer must be cleared before
    // the test returns.
    world.SetDebugDraw(nullptr);
}

// A box's two constructors take a box to start from: its own type first is
// a value here, not the storage the construction fills.
TEST_P(ScriptPhysics, BoxesAreBuiltFromABoxAndFromABoxWithNewCorners) {
    LogCapture log;
    ASSERT_TRUE(Compile(R"(
class Boxes9705@ {
    static b2AABB Seed() {
        b2AABB seed = b2World.Instance.BodyList.FixtureList.GetAABB(0);
        seed.lowerBound = vec2(-1.0, -2.0);
        seed.upperBound = vec2(3.0, 4.0);
        return seed;
    }
    static int Copied() {
        b2AABB seed = Seed();
        b2AABB copy = b2AABB(seed);
        seed.lowerBound = vec2(0.0, 0.0);
        return int(copy.lowerBound.x) * 1000 + int(copy.lowerBound.y) * 100 + int(copy.upperBound.x) * 10 +
               int(copy.upperBound.y);
    }
    static int Cornered() {
        b2AABB seed = Seed();
        b2AABB moved = b2AABB(seed, vec2(5.0, 6.0), vec2(7.0, 8.0));
        return int(moved.lowerBound.x) * 1000 + int(moved.lowerBound.y) * 100 + int(moved.upperBound.x) * 10 +
               int(moved.upperBound.y) + (int(seed.upperBound.y) == 4 ? 10000 : 0);
    }
    static int Inside() {
        b2AABB outer = b2AABB(Seed(), vec2(-10.0, -10.0), vec2(10.0, 10.0));
        return (outer.Contains(b2AABB(Seed())) ? 1 : 0) + (outer.IsValid() ? 10 : 0);
    }
}
)")) << log.Text();
    // Seed reads the first body's first fixture, so this has to exist before the script functions
    // run.
    const b2BodyDef definition;
    AddBox(world.CreateBody(&definition), 0.5f); // the box to start from
    // The seed's lower corner is zeroed after the copy; a shared box would give 34 instead of
    // -1166.
    EXPECT_EQ(Run("Boxes9705", "Copied"), -1000 - 200 + 30 + 4) << "the copy keeps the seed's corners";
    EXPECT_EQ(Run("Boxes9705", "Cornered"), 10000 + 5000 + 600 + 70 + 8) << "new corners, the seed unchanged";
    // 1 for holding the seed's box and 10 for being valid.
    EXPECT_EQ(Run("Boxes9705", "Inside"), 11);
}

// Without a game the instance is null, and its members fail the script's
// call as any null receiver does.
TEST_P(ScriptPhysics, WithoutAWorldItsMembersFailTheCall) {
    LogCapture log;
    ASSERT_TRUE(Compile(R"(
class Empty9704@ {
    static int Missing() { return b2World.Instance == null ? 1 : 0; }
    static int Count() { return b2World.Instance.BodyCount; }
}
)")) << log.Text();
    // Unset only after compiling, since SetUp had registered the source; the calls below then find
    // no world.
    SetScriptPhysicsWorldSource(nullptr);
    EXPECT_EQ(Run("Empty9704", "Missing"), 1);
    // Run would report the failed call as a test failure, so the expected one goes through Fails.
    EXPECT_TRUE(Fails("Empty9704", "Count"));
    EXPECT_NE(log.Text().find("nullcheck"), std::string::npos) << log.Text();
}

INSTANTIATE_TEST_SUITE_P(BothModes, ScriptPhysics, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                             // GoogleTest puts this in the case's name, so it may hold only
                             // letters, digits and underscores.
                             return info.param ? std::string("Interpreted") : std::string("MachineCode");
                         });

} // namespace
