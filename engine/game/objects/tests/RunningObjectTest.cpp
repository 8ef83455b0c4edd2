// A scene object as an entity: its components from the data object's fields,
// its activity and its default animation.

#include "AnimationFixture.h"

#include "game/entities/EntityComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/objects/TObject.h"

// Builds object data in the store, wraps it in a running TObject and reads the resulting
// components back from the entity registry. The TObject constructor turns the fields into
// components, so a test sets its fields on the data from MakeObject before it constructs the
// object. Find asks the registry by the object's entity and gives null where a component is
// absent, which is how the tests tell that a feature is off. The animation tests also watch the
// list of running animations, which is shared beyond the single object and has to agree with the
// object's own components.
class RunningObjectTest : public AnimationTest {
protected:
    TTesObjRef MakeObject() {
        TTesObjRef object = root.CreateObject(eObjects, TTesObjRef(), -1, true);
        object.SetName(TUtf8String::FromCStr("door"));
        // 100 on both axes is the neutral value, for which no scroll component is made. Tests that
        // want one change a single axis.
        object.SetInt(xn::ObjectScrollFactorX, 100, kSetQuiet);
        object.SetInt(xn::ObjectScrollFactorY, 100, kSetQuiet);
        object.SetFloat(xn::ObjectScaleX, 1.0f, kSetQuiet);
        object.SetFloat(xn::ObjectScaleY, 1.0f, kSetQuiet);
        return object;
    }
    // The tests ask again after each change of state rather than keep the pointer, because
    // components come and go with the object's activity.
    template <class T> T* Find(const TObject& object) {
        return TEntityRegistry::Get().Find<T>(object.GetEntity());
    }
};

TEST_F(RunningObjectTest, VisibilityIsClampedIntoTheAlpha) {
    // The percentage is divided by 100 and held between 0 and 1: 150 would be 1.5 and becomes 1,
    // -5 becomes 0, and 40 gives 0.4.
    for (auto [visibility, alpha] : {std::pair{150, 1.0f}, {-5, 0.0f}, {40, 0.4f}}) {
        TTesObjRef data = MakeObject();
        data.SetInt(xn::ObjectVisibility, visibility, kSetQuiet);
        // The target gets the same value, so the alpha doesn't depend on a fade between the two.
        data.SetInt(xn::ObjectDestVisibility, visibility, kSetQuiet);
        TObject object(data);
        ASSERT_NE(Find<RColor>(object), nullptr);
        EXPECT_FLOAT_EQ(Find<RColor>(object)->a, alpha) << visibility;
    }
}

TEST_F(RunningObjectTest, ScrollFactorsOnlyWhenNotBothAHundred) {
    TTesObjRef plain = MakeObject();
    TObject still(plain);
    EXPECT_EQ(Find<RScrollFactor>(still), nullptr);
    TTesObjRef parallax = MakeObject();
    // One axis off 100 is enough for the component, which then carries both factors: 100 gives x
    // 1.0 and 50 gives y 0.5.
    parallax.SetInt(xn::ObjectScrollFactorY, 50, kSetQuiet);
    TObject moving(parallax);
    ASSERT_NE(Find<RScrollFactor>(moving), nullptr);
    EXPECT_FLOAT_EQ(Find<RScrollFactor>(moving)->x, 1.0f);
    EXPECT_FLOAT_EQ(Find<RScrollFactor>(moving)->y, 0.5f);
}

TEST_F(RunningObjectTest, PolygonMakesTheObjectInteractable) {
    TObject without(MakeObject());
    EXPECT_EQ(Find<EInteractable>(without), nullptr);
    EXPECT_EQ(Find<EInteractionArea>(without), nullptr);
    TTesObjRef data = MakeObject();
    data.SetPoints(xn::ObjectPolygon, TPointList{{0, 0}, {10, 0}, {10, 5}}, kSetQuiet);
    TObject with(data);
    ASSERT_NE(Find<EInteractionArea>(with), nullptr);
    EXPECT_NE(Find<EInteractable>(with), nullptr);
    // The bounds count the outermost points as pixels of their own: x from 0 to 10 makes a width
    // of 11, y from 0 to 5 a height of 6.
    EXPECT_EQ(Find<EInteractionArea>(with)->bounds, TRect(0, 0, 11, 6));
}

TEST_F(RunningObjectTest, WalkPositionSortKeyAndTransform) {
    TTesObjRef data = MakeObject();
    data.SetPoint(xn::ObjectPosition, wxPoint(30, 40), kSetQuiet);
    data.SetPoint(xn::ObjectOffset, wxPoint(5, 6), kSetQuiet);
    data.SetInt(xn::ObjectCenter, 250, kSetQuiet);
    TObject object(data);
    ASSERT_NE(Find<EWalkPosition>(object), nullptr);
    // The walk position is position plus offset: 30 + 5 = 35 and 40 + 6 = 46. The transform below
    // keeps the offset apart, and the sort key is the centre field, not the position.
    EXPECT_EQ(Find<EWalkPosition>(object)->x, 35);
    EXPECT_EQ(Find<EWalkPosition>(object)->y, 46);
    EXPECT_FLOAT_EQ(Find<EParent>(object)->key, 250.0f);
    ASSERT_NE(Find<RTransforms>(object), nullptr);
    EXPECT_FLOAT_EQ(Find<RTransforms>(object)->offsetX, 5.0f);
}

TEST_F(RunningObjectTest, DefaultAnimationPlaysWhileActive) {
    TTesObjRef data = MakeObject();
    const TTesObjRef animation = MakeAnimation(2, 100, 0);
    // The default animation has to be in the object's own list as well as linked as the default;
    // the list is what permits the start.
    data.SetLinks(xn::ObjectAnimations, std::vector<TTessarlineObject*>{animation.Get()}, false);
    data.SetLink(xn::ObjectAnimation, animation, false);
    TObject object(data);
    ASSERT_TRUE(object.IsActive());
    ASSERT_NE(Find<RAnimation>(object), nullptr);
    EXPECT_EQ(Find<RAnimation>(object)->animation, object.GetCurrentAnimation());
    EXPECT_NE(Find<ERenderable>(object), nullptr);
    object.SetActive(false);
    EXPECT_EQ(Find<RAnimation>(object), nullptr);
    EXPECT_EQ(Find<EActive>(object), nullptr);
    EXPECT_EQ(GetRunningAnimationCount(), 0u);
    // Switching off twice must change nothing. Switching on again then starts one new animation,
    // so the count is 1 and not 2.
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_NE(object.GetCurrentAnimation(), nullptr);
    EXPECT_EQ(GetRunningAnimationCount(), 1u);
}

TEST_F(RunningObjectTest, AnimationOutsideTheObjectsListIsNotStarted) {
    TTesObjRef data = MakeObject();
    // Only the default link is set here and the list stays empty. The object becomes active all
    // the same, just without an animation.
    data.SetLink(xn::ObjectAnimation, MakeAnimation(2, 100, 0), false);
    TObject object(data);
    EXPECT_TRUE(object.IsActive());
    EXPECT_EQ(object.GetCurrentAnimation(), nullptr);
    EXPECT_EQ(GetRunningAnimationCount(), 0u);
}

// An animation that ends by itself is deleted by the running list: the
// object must let go of it before that.
TEST_F(RunningObjectTest, EndedDefaultAnimationLeavesNoDanglingComponent) {
    TTesObjRef data = MakeObject();
    const TTesObjRef animation = MakeAnimation(2, 100, 1);
    data.SetLinks(xn::ObjectAnimations, std::vector<TTessarlineObject*>{animation.Get()}, false);
    data.SetLink(xn::ObjectAnimation, animation, false);
    TObject object(data);
    // Four steps carry the single pass beyond its end, where the running list deletes the
    // animation. The null checks below matter because a pointer kept in the object or its
    // component would then lead to freed memory.
    for (int32_t i = 0; i < 4; ++i)
        UpdateAnimations(100);
    EXPECT_EQ(GetRunningAnimationCount(), 0u);
    EXPECT_EQ(object.GetCurrentAnimation(), nullptr);
    EXPECT_EQ(Find<RAnimation>(object), nullptr);
}

TEST_F(RunningObjectTest, ValueConditionSwitchesTheObject) {
    TTesObjRef value = root.CreateObject(eValues, TTesObjRef(), -1, true);
    value.SetInt(xn::ValueInt, 3, kSetQuiet);
    TTesObjRef data = MakeObject();
    data.SetLink(xn::ObjectValue, value, false);
    data.SetInt(xn::ObjectValueInt, 5, kSetQuiet);
    // With operator 0 the wanted 5 isn't met by the value 3 but is met by 5.
    data.SetInt(xn::ObjectValueOperator, 0, kSetQuiet);
    {
        // The inner block ends the object's life before the last change of the value, which is the
        // step that would reach a destroyed object if it were still registered.
        TObject object(data);
        EXPECT_FALSE(object.IsActive());
        // The change switches the object at once, with no update in between.
        value.SetInt(xn::ValueInt, 5, kSetAlways);
        EXPECT_TRUE(object.IsActive());
    }
    // The object is gone: the value must not reach it any more.
    value.SetInt(xn::ValueInt, 4, kSetAlways);
}
