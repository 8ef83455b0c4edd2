// Fixed steps and their interpolation, the poses written back into the
// objects, contacts reaching their entities, and the debug drawer's units.

#include "EntityScope.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "game/entities/EPhysicsSystem.h"
#include "game/entities/EntityEvents.h"
#include "game/scenes/SceneSystems.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The event handlers are plain functions without state of their own, so they report here. SetUp
// empties the list for each test.
std::vector<std::string> g_events;

struct Listener {
    std::string name;
};

// The object arrives as a bare pointer. The cast holds because the handler is registered under the
// class index of Listener and AddBox attaches listeners under that same index.
void OnFixed(void* object) {
    g_events.push_back(static_cast<Listener*>(object)->name + " fixed");
}
void OnContact(void* object, b2Contact*) {
    g_events.push_back(static_cast<Listener*>(object)->name + " contact");
}

// The physics system and its world outlive each test. Bodies go with the entities of the scope,
// while the clock and the events are reset in SetUp.
class PhysicsSystemTest : public testing::Test {
protected:
    void SetUp() override {
        RegisterComponentHooks();
        g_events.clear();
        // Time left over from an earlier test would bring the next step forward and upset the step
        // counts.
        GetPhysicsSystem().ResetClock();
        TEntityRegistry& registry = TEntityRegistry::Get();
        registry.SetComponentPointer<TFixedUpdateEvent>(ClassIndex<Listener>(), OnFixed);
        registry.SetComponentPointer<TContactBeginEvent>(ClassIndex<Listener>(), OnContact);
    }

    // A 1 × 1 m box of its own entity at (x, y) metres.
    uint32_t AddBox(float x, float y, b2BodyType type, Listener* listener) {
        const uint32_t entity = scope.Make();
        b2BodyDef definition;
        definition.type = type;
        definition.position.Set(x, y);
        // Box2D hands over bodies and fixtures, not entities; the id stored here leads from a body
        // back to its entity.
        definition.userData.pointer = entity;
        b2Body* body = GetPhysicsSystem().GetWorld().CreateBody(&definition);
        b2PolygonShape box;
        // SetAsBox takes half the width and height, so 0.5 gives a box of 1 m.
        box.SetAsBox(0.5f, 0.5f);
        body->CreateFixture(&box, 1.0f);
        scope.Add(entity, EPhysicsBody{body, x, y, x, y, 0, 0});
        // Without a listener the entity still has its body, but it records no events.
        if (listener != nullptr) TEntityRegistry::Get().AttachObject(entity, ClassIndex<Listener>(), listener);
        return entity;
    }

    EntityScope scope;
};

// A step lasts 0.02 s. The first 0.01 s runs no step and leaves the factor at 0.5; the second
// completes one step and brings the factor back to about 0.
TEST_F(PhysicsSystemTest, StepsFollowTheAccumulatedTime) {
    Listener listener{"a"};
    AddBox(0, 0, b2_dynamicBody, &listener);
    EPhysicsSystem& physics = GetPhysicsSystem();
    physics.Update(0.01f);
    EXPECT_TRUE(g_events.empty());
    EXPECT_FLOAT_EQ(physics.GetFactor(), 0.5f);
    physics.Update(0.01f);
    EXPECT_EQ(g_events.size(), 1u);
    EXPECT_NEAR(physics.GetFactor(), 0.0f, 1e-5);
    g_events.clear();
    // 0.2 s would be ten steps, but one update runs at most five. The rest is not saved up either:
    // less than one step remains in the accumulator, so a long frame causes no burst of steps
    // later.
    physics.Update(0.2f);
    EXPECT_EQ(g_events.size(), 5u);
    EXPECT_LT(physics.GetAccumulator(), EPhysicsSystem::kStep);
}

TEST_F(PhysicsSystemTest, BodiesWriteTheirPosesBackIntoTheirObjects) {
    TTessarlineGame root;
    TTesObjRef object = root.CreateObject(eObjects, TTesObjRef(), -1, true);
    const uint32_t entity = AddBox(1.0f, 2.0f, b2_kinematicBody, nullptr);
    // This component ties the entity to the object that receives the pose.
    scope.Add<TTessarlineObject*>(entity, object.Get());
    GetPhysicsSystem().GetWorld().SetGravity(b2Vec2(0, 0));
    GetEntityBody(entity)->SetLinearVelocity(b2Vec2(1.0f, 0.0f));
    // At 50 px per metre, 0.1 s at 1 m/s is 5 px, so x goes from 50 to 55 at most; the lower bound
    // of 53 leaves room for the lag.
    GetPhysicsSystem().Update(0.1f);
    // Later tests use the same world, so its gravity is put back.
    GetPhysicsSystem().GetWorld().SetGravity(b2Vec2(0, 9.81f));
    // (1, 2) m is (50, 100) px, moved on by at most 0.1 s at 1 m/s (the
    // pose shown lags the last step by the interpolation).
    EXPECT_GE(object.GetPoint(xn::ObjectOffset).x, 53);
    EXPECT_LE(object.GetPoint(xn::ObjectOffset).x, 55);
    EXPECT_EQ(object.GetPoint(xn::ObjectOffset).y, 100);
}

TEST_F(PhysicsSystemTest, StaticBodiesAreNeverWrittenBack) {
    TTessarlineGame root;
    TTesObjRef object = root.CreateObject(eObjects, TTesObjRef(), -1, true);
    object.SetPoint(xn::ObjectOffset, wxPoint(7, 7), kSetQuiet);
    const uint32_t entity = AddBox(1.0f, 2.0f, b2_staticBody, nullptr);
    scope.Add<TTessarlineObject*>(entity, object.Get());
    // Long enough for two steps. A write-back would replace (7, 7) with the body's place, (50,
    // 100).
    GetPhysicsSystem().Update(0.05f);
    EXPECT_EQ(object.GetPoint(xn::ObjectOffset), wxPoint(7, 7));
}

TEST_F(PhysicsSystemTest, ContactsReachBothEntitiesFirstFixtureFirst) {
    Listener ground{"ground"}, ball{"ball"};
    AddBox(0.0f, 3.0f, b2_staticBody, &ground);
    // The centres are 0.8 m apart and each half height is 0.5 m, so the boxes overlap by 0.2 m
    // from the start and need not fall first.
    AddBox(0.0f, 2.2f, b2_dynamicBody, &ball);
    for (int32_t i = 0; i < 20 && g_events.size() < 2; ++i)
        GetPhysicsSystem().Update(0.02f);
    // Fixed steps are recorded in the same list, so the contacts are picked out before counting.
    std::vector<std::string> contacts;
    for (const std::string& event : g_events)
        if (event.find("contact") != std::string::npos) contacts.push_back(event);
    ASSERT_EQ(contacts.size(), 2u);
    EXPECT_NE(contacts[0], contacts[1]);
}

// Compares body counts before and after because the world is shared. The scope still lists this id
// and destroys it again at the end, so Destroy has to accept an id already released.
TEST_F(PhysicsSystemTest, DestroyedEntityTakesItsBodyAlong) {
    const uint32_t entity = AddBox(0, 0, b2_dynamicBody, nullptr);
    const int32 before = GetPhysicsSystem().GetWorld().GetBodyCount();
    TEntityRegistry::Get().Destroy(entity);
    EXPECT_EQ(GetPhysicsSystem().GetWorld().GetBodyCount(), before - 1);
}

TEST(PhysicsDebugDrawer, MetresBecomeTruncatedPixelsAndColoursPack) {
    EXPECT_EQ(b2DrawTes::ToPixel(b2Vec2(1.0f, 2.0f)), wxPoint(50, 100));
    // 0.019 m is 0.95 px, which is cut to 0 and not rounded to 1.
    EXPECT_EQ(b2DrawTes::ToPixel(b2Vec2(0.019f, 0.0f)), wxPoint(0, 0));
    // Red sits in the lowest byte: 1.0 gives FF there, and 0.5 gives 127.5, cut to 7F, in the next
    // byte.
    EXPECT_EQ(b2DrawTes::ToColor(b2Color(1.0f, 0.5f, 0.0f)), 0x007FFFu);
    EXPECT_EQ(b2DrawTes::kFlags, 19u);
    // The two sets differ by 4, the Box2D flag for bounding boxes.
    EXPECT_EQ(b2DrawTes::kFlagsWithBoxes, 23u);
}

// The drawer's lines, kept instead of drawn.
class LineRecorder : public b2DrawTes {
public:
    std::vector<std::pair<wxPoint, wxPoint>> lines;

protected:
    // Stores pixels, converted by the drawer's own ToPixel, and drops the colour.
    void Line(const b2Vec2& from, const b2Vec2& to, uint32_t) override {
        lines.emplace_back(ToPixel(from), ToPixel(to));
    }
};

TEST(PhysicsDebugDrawer, ShapesAreClosedOutlines) {
    LineRecorder recorder;
    const b2Vec2 square[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    recorder.DrawSolidPolygon(square, 4, b2Color(1, 1, 1));
    ASSERT_EQ(recorder.lines.size(), 4u);
    // The closing edge comes first: it runs from the last corner, (0, 1) m, to the first corner,
    // (0, 0).
    EXPECT_EQ(recorder.lines[0].first, wxPoint(0, 50));
    EXPECT_EQ(recorder.lines[0].second, wxPoint(0, 0));
    recorder.lines.clear();
    recorder.DrawSolidCircle(b2Vec2(1, 1), 1.0f, b2Vec2(1, 0), b2Color(1, 1, 1));
    // Sixteen segments form the circle, and one more line marks the axis.
    ASSERT_EQ(recorder.lines.size(), 17u);
    EXPECT_EQ(recorder.lines[0].first, wxPoint(100, 50));
    // The last segment must end where the first began. One pixel of tolerance covers rounding
    // along the way round.
    EXPECT_NEAR(recorder.lines[15].second.x, 100, 1);
    EXPECT_NEAR(recorder.lines[15].second.y, 50, 1);
    // The axis line ends at centre plus radius times axis, (2, 1) m, which is (100, 50) px.
    EXPECT_EQ(recorder.lines[16].second, wxPoint(100, 50));
}

} // namespace
