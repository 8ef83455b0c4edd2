// Physics natives over a small Box2D world: the setters scripts use, the
// transform's layout, mouse joints from script definitions, proxies,
// contacts, and the world's members that refuse what the library would
// assert on.

#include "orlin/runtime/PhysicsNatives.h"
#include "orlin/runtime/PhysicsWorldNatives.h"
#include "NativeTestSupport.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstddef>

namespace {

// Thrown by the range check handler, so that a failed check unwinds out of the native into
// EXPECT_THROW.
struct PhysicsRangeFailure {};

// Each test gets its own world, which owns the bodies, fixtures and joints made in it; tests hold
// plain pointers that end with the world or with an explicit destroy.
class Physics : public NativeTest {
protected:
    b2World world{b2Vec2(0.0f, 10.0f)};

    void SetUp() override {
        NativeTest::SetUp();
        TRuntimeFailures failures;
        failures.rangeCheck = [] { throw PhysicsRangeFailure{}; };
        SetRuntimeFailures(failures);
    }
    // SetAsBox takes half extents, so the body is a 2 x 2 square with mass 4 when dynamic. Box2D
    // clones the shape, which is why the local one may go out of scope. Friction stays at Box2D's
    // default, which the contact test relies on.
    b2Body* Body(b2BodyType type, float x = 0.0f, float y = 0.0f, float restitution = 0.0f) {
        b2BodyDef definition;
        definition.type = type;
        definition.position.Set(x, y);
        b2Body* body = world.CreateBody(&definition);
        b2PolygonShape box;
        box.SetAsBox(1.0f, 1.0f);
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.density = 1.0f;
        fixture.restitution = restitution;
        body->CreateFixture(&fixture);
        return body;
    }
};

TEST_F(Physics, SettersReadBackAndVelocitiesRespectTheBody) {
    b2Body* moving = Body(b2_dynamicBody);
    b2BodySetGravityScale(moving, 0.25f);
    EXPECT_EQ(b2BodyGetGravityScale(moving), 0.25f);
    moving->SetAngularDamping(3.0f);
    // Setting the damping must leave the gravity scale as it was.
    EXPECT_EQ(b2BodyGetGravityScale(moving), 0.25f);

    b2Body* ground = Body(b2_staticBody);
    const ScriptVec2 push{{3.0f, 4.0f}};
    // Box2D ignores velocities given to a static body, so both readings below stay zero.
    b2BodySetLinearVelocity(ground, &push);
    ScriptVec2 velocity;
    b2BodyGetLinearVelocity(&velocity, ground);
    EXPECT_EQ(velocity.e[0], 0.0f);
    b2BodySetAngularVelocity(ground, 2.0f);
    EXPECT_EQ(b2BodyGetAngularVelocity(ground), 0.0f);

    moving->SetAwake(false);
    // Box2D wakes a sleeping body only for a velocity that is not zero, so this one leaves it
    // asleep and the push after it wakes it.
    const ScriptVec2 still{{0.0f, 0.0f}};
    b2BodySetLinearVelocity(moving, &still);
    EXPECT_FALSE(moving->IsAwake());
    b2BodySetLinearVelocity(moving, &push);
    EXPECT_TRUE(moving->IsAwake());
    b2BodyGetLinearVelocity(&velocity, moving);
    EXPECT_EQ(velocity.e[1], 4.0f);
}

TEST_F(Physics, TransformHoldsTheSineAsRotation) {
    b2Body* body = Body(b2_dynamicBody, 2.0f, 3.0f);
    // A quarter turn tells the sine from the angle: the sine is 1, the angle about 1.57. The float
    // nearest to that angle is not exact, so the cosine is only near 0.
    body->SetTransform(b2Vec2(2.0f, 3.0f), static_cast<float>(M_PI / 2));
    ScriptTransform transform;
    b2BodyGetTransform(&transform, body);
    EXPECT_FLOAT_EQ(transform.rotation, 1.0f);
    EXPECT_NEAR(transform.cosine, 0.0f, 1e-6);
    EXPECT_EQ(transform.pos.e[0], 2.0f);
    EXPECT_EQ(transform.pos.e[1], 3.0f);
    static_assert(offsetof(ScriptTransform, rotation) == 8);
}

TEST_F(Physics, AMouseJointDefinitionReachesBox2DAsWritten) {
    // Scripts fill this structure by offset, so the fields must stay where they are: the target
    // takes the 8 bytes from 36, and three floats follow from 44.
    static_assert(offsetof(ScriptMouseJointDef, target) == 36 && offsetof(ScriptMouseJointDef, maxForce) == 44 &&
                  offsetof(ScriptMouseJointDef, frequencyHz) == 48 && offsetof(ScriptMouseJointDef, dampingRatio) == 52);
    b2Body* ground = Body(b2_staticBody);
    b2Body* held = Body(b2_dynamicBody, 5.0f, 0.0f);
    ScriptMouseJointDef definition;
    b2MouseJointDefInit(&definition);
    EXPECT_EQ(definition.type, kScriptMouseJoint);
    EXPECT_EQ(definition.frequencyHz, 5.0f);
    EXPECT_EQ(definition.dampingRatio, 0.7f);
    definition.bodyA = ground;
    definition.bodyB = held;
    definition.target = {5.5f, 0.5f};
    definition.maxForce = 250.0f;
    definition.frequencyHz = 3.0f;
    definition.dampingRatio = 0.5f;
    // The definition travels as the common joint type; its type field tells the native which joint
    // to build and so which fields follow.
    auto* joint =
        static_cast<b2MouseJoint*>(b2WorldCreateJoint(&world, reinterpret_cast<const ScriptJointDef*>(&definition)));
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->GetTarget().x, 5.5f);
    EXPECT_EQ(joint->GetTarget().y, 0.5f);
    EXPECT_EQ(joint->GetMaxForce(), 250.0f);
    float stiffness = 0.0f, damping = 0.0f;
    // The script gives a frequency and a damping ratio, the joint holds stiffness and damping.
    // Box2D's own conversion supplies the expected values: the ground has no mass, so the held
    // body's 4 counts; with 2 * pi * 3 = 18.85 the stiffness is 4 * 18.85^2, about 1421, and the
    // damping 2 * 4 * 0.5 * 18.85, about 75.
    b2LinearStiffness(stiffness, damping, 3.0f, 0.5f, ground, held);
    EXPECT_EQ(joint->GetStiffness(), stiffness);
    EXPECT_EQ(joint->GetDamping(), damping);
    // Rules out that the comparisons above passed on two zeros.
    EXPECT_GT(stiffness, 0.0f);

    ScriptJointDef other;
    b2JointDefInit(&other);
    // A definition as its init leaves it names no joint that can be built: the result is null,
    // with one line in the log.
    EXPECT_EQ(b2WorldCreateJoint(&world, &other), nullptr);
    EXPECT_EQ(LogLines(), 1);
}

TEST_F(Physics, BoxesOfProxiesOnlyWithinTheFixture) {
    b2Fixture* fixture = Body(b2_dynamicBody)->GetFixtureList();
    b2AABB box;
    b2FixtureGetAABB(&box, fixture, 0);
    // The bounds are compared loosely because Box2D adds a thin skin around polygons, so the box
    // is slightly larger than the shape.
    EXPECT_LE(box.lowerBound.x, -1.0f);
    EXPECT_GE(box.upperBound.x, 1.0f);
    // A polygon has a single proxy, so 0 is the only valid index.
    EXPECT_THROW(b2FixtureGetAABB(&box, fixture, 1), PhysicsRangeFailure);
    EXPECT_THROW(b2FixtureGetAABB(&box, fixture, -1), PhysicsRangeFailure);
    // Disabling a body removes its fixtures' proxies, so even index 0 is out of range afterwards.
    fixture->GetBody()->SetEnabled(false);
    EXPECT_THROW(b2FixtureGetAABB(&box, fixture, 0), PhysicsRangeFailure);
}

TEST_F(Physics, ContactsResetToTheFixturesMixedValues) {
    Body(b2_dynamicBody, 0.0f, 0.0f, 0.2f);
    Body(b2_dynamicBody, 0.5f, 0.0f, 0.6f);
    // The squares are 2 wide with centres 0.5 apart, so they overlap and one step is enough to
    // create their contact.
    world.Step(1.0f / 60.0f, 8, 3);
    b2Contact* contact = world.GetContactList();
    ASSERT_NE(contact, nullptr);
    contact->SetRestitution(0.9f);
    contact->SetFriction(0.01f);
    b2ContactResetRestitution(contact);
    // Box2D mixes restitution by taking the larger value, here 0.6 of 0.2 and 0.6. Friction is the
    // root of the product: sqrt(0.2 * 0.2) = 0.2.
    EXPECT_FLOAT_EQ(contact->GetRestitution(), 0.6f);
    EXPECT_EQ(contact->GetFriction(), 0.01f); // friction is not the restitution's business
    b2ContactResetFriction(contact);
    EXPECT_FLOAT_EQ(contact->GetFriction(), 0.2f); // both fixtures' default 0.2
}

// What Box2D asserts on (and corrupts its lists with when built without
// asserts) is logged and refused: a fixture or body of another owner, a
// body type out of range, bodies made while the world steps.
TEST_F(Physics, ForeignOrMidStepChangesAreRefused) {
    b2Body* body = Body(b2_dynamicBody);
    b2Body* other = Body(b2_dynamicBody, 5.0f, 0.0f);
    b2BodyDestroyFixture(body, other->GetFixtureList());
    b2BodyDestroyFixture(body, nullptr);
    EXPECT_NE(other->GetFixtureList(), nullptr);
    b2BodySetType(body, 7);
    EXPECT_EQ(b2BodyGetType(body), b2_dynamicBody);
    b2WorldDestroyBody(&world, nullptr);
    b2World elsewhere(b2Vec2(0.0f, 0.0f));
    b2WorldDestroyBody(&elsewhere, body);
    b2FixtureDef noShape;
    b2FixtureDefInit(&noShape);
    b2BodyCreateFixture(body, &noShape);
    // One line for each refusal: the foreign fixture, the null fixture, type 7, the null body, the
    // body of another world and the fixture without a shape.
    EXPECT_EQ(LogLines(), 6);
    EXPECT_EQ(world.GetBodyCount(), 2);

    // A contact listener runs while the world is locked.
    struct Making : b2ContactListener {
        b2World* world = nullptr;
        // Starts as a marker that is not null and is never dereferenced. Finding null after the
        // step proves both that the callback ran and that the creation was refused.
        b2Body* made = reinterpret_cast<b2Body*>(uintptr_t{1});
        void BeginContact(b2Contact*) override {
            b2BodyDef definition;
            b2BodyDefInit(&definition);
            made = b2WorldCreateBody(world, &definition);
        }
    } listener;
    listener.world = &world;
    world.SetContactListener(&listener);
    // Moves the second body onto the first, so that their contact begins within the next step.
    other->SetTransform(b2Vec2(0.5f, 0.0f), 0.0f);
    world.Step(1.0f / 60.0f, 8, 3);
    // The world outlives the local listener, so it must forget it before the test returns.
    world.SetContactListener(nullptr);
    EXPECT_EQ(listener.made, nullptr);
    EXPECT_EQ(LogLines(), 7);

    // With the step over, valid changes go through again: the refusals left nothing blocked.
    b2BodySetType(body, b2_staticBody);
    EXPECT_EQ(b2BodyGetType(body), b2_staticBody);
    b2WorldDestroyBody(&world, other);
    EXPECT_EQ(world.GetBodyCount(), 1);
}

TEST_F(Physics, BoxesCombineAndContain) {
    b2AABB small;
    const ScriptVec2 lower{{0.0f, 0.0f}}, upper{{1.0f, 2.0f}};
    // The box is both the result slot and the object itself. Its sides are 1 and 2, so the
    // perimeter is 2 * (1 + 2) = 6.
    b2AABBInitCorners(&small, &small, &lower, &upper);
    EXPECT_TRUE(b2AABBIsValid(&small));
    EXPECT_FLOAT_EQ(b2AABBGetPerimeter(&small), 6.0f);
    ScriptVec2 centre;
    b2AABBGetCenter(&centre, &small);
    EXPECT_FLOAT_EQ(centre.e[1], 1.0f);
    b2AABB wide = small;
    wide.upperBound.x = 4.0f;
    b2AABB both;
    b2AABBCombineTwo(&both, &small, &wide);
    EXPECT_TRUE(b2AABBContains(&both, &small));
    EXPECT_FALSE(b2AABBContains(&small, &wide));
    // Grows the first box in place, whereas the form with two operands writes their union to a
    // separate one.
    b2AABBCombine(&small, &wide);
    EXPECT_EQ(small.upperBound.x, 4.0f);
}

// A mouse joint's target only on a mouse joint; no game, no world; a ray
// of no length casts nothing (its callback is not asked).
TEST_F(Physics, WorldMembersRefuseWhatTheLibraryWouldAssertOn) {
    b2Body* first = Body(b2_dynamicBody);
    b2Body* second = Body(b2_dynamicBody, 3.0f, 0.0f);
    b2DistanceJointDef distance;
    distance.Initialize(first, second, first->GetPosition(), second->GetPosition());
    b2Joint* joint = world.CreateJoint(&distance);
    // Filled with values that are not zero, so the zeros below show that a refused read still
    // writes its slot.
    ScriptVec2 target{{7.0f, 7.0f}};
    b2MouseJointGetTarget(&target, joint);
    EXPECT_EQ(target.e[0], 0.0f);
    EXPECT_EQ(target.e[1], 0.0f);
    const ScriptVec2 moved{{1.0f, 2.0f}};
    b2MouseJointSetTarget(joint, &moved);
    EXPECT_EQ(LogLines(), 2);

    SetScriptPhysicsWorldSource(nullptr);
    EXPECT_EQ(b2WorldGetInstance(), nullptr);

    int notACallback = 0;
    // The same point serves as start and end. Box2D asserts on a ray without length, so the native
    // must return before it uses the callback, which here is only the address of an int.
    const ScriptVec2 point{{1.0f, 1.0f}};
    b2WorldRayCast(&world, &notACallback, &point, &point);
    EXPECT_EQ(LogLines(), 3);
    // The refused cast must not leave the query marked as running.
    EXPECT_FALSE(ScriptPhysicsQueryActive());
}

} // namespace
