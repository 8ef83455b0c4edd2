// The scene update pass: scroll with screen shake, parallax, local
// transforms, fades and the draw order it leaves.

#include "game/entities/tests/EntityScope.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "game/entities/ObjectComponents.h"
#include "game/entities/SceneComponents.h"
#include "game/objects/TGWaySystem.h"
#include "game/scenes/SceneSystems.h"
#include "render/math/Matrix3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Elements 6 and 7 of the 3 × 3 matrix hold the translation. It is rounded, not cut, so a float
// result such as 99.99 still compares equal to 100.
wxPoint Translation(const RTransform& transform) {
    return wxPoint(int32_t(std::lround(transform.matrix[6])), int32_t(std::lround(transform.matrix[7])));
}

// A scene root 1600 × 720 seen through a 1280 × 720 view.
uint32_t MakeScene(EntityScope& scope, float scrollX) {
    const uint32_t scene = scope.Make();
    scope.Add(scene, RTransform());
    RSceneScroll scroll;
    scroll.x = scrollX;
    // The scene is 1600 - 1280 = 320 wider than the view and exactly as high, so x can scroll from
    // 0 to 320.
    scroll.viewWidth = 1280;
    scroll.viewHeight = 720;
    scroll.sceneSize = wxPoint(1600, 720);
    scope.Add(scene, scroll);
    return scene;
}

TEST(SceneUpdatePass, ShakeMovesTheScrolledScene) {
    EntityScope scope;
    const uint32_t scene = MakeScene(scope, 100.0f);
    const wxPoint shake(5, -3);
    // Scroll and shake are both subtracted: x is -100 - 5 = -105 and y is 0 - (-3) = 3.
    UpdateSceneEntities(0, &shake);
    EXPECT_EQ(Translation(*scope.Find<RTransform>(scene)), wxPoint(-105, 3));
}

TEST(SceneUpdatePass, ScrollIsClampedToTheSceneBeyondTheView) {
    struct Case {
        float scroll;
        int32_t sceneWidth;
        float clamped;
    };
    // The upper limit is scene width less view width: 500 is cut to 1600 - 1280 = 320, and -20
    // rises to 0. A scene of 1000 is narrower than the view, 1000 - 1280 = -280, and there the
    // lower limit 0 has to win.
    for (const Case& c : {Case{500.0f, 1600, 320.0f}, Case{-20.0f, 1600, 0.0f}, Case{200.0f, 1000, 0.0f}}) {
        EntityScope scope;
        const uint32_t scene = MakeScene(scope, c.scroll);
        scope.Find<RSceneScroll>(scene)->sceneSize.x = c.sceneWidth;
        UpdateSceneEntities(0, nullptr);
        EXPECT_EQ(scope.Find<RSceneScroll>(scene)->x, c.clamped) << c.scroll << " in " << c.sceneWidth;
    }
}

TEST(SceneUpdatePass, ChildTakesParallaxAndLocalTransform) {
    EntityScope scope;
    const uint32_t scene = MakeScene(scope, 200.0f);
    const uint32_t far = scope.Make(scene);
    scope.Add(far, RTransform());
    // Half of the scene's scroll of 200 reaches this child, hence -100 below. The other child has
    // no factor and takes all of it, then adds its own offset: -200 + 10 = -190 and 0 + 20 = 20.
    scope.Add(far, RScrollFactor{0.5f, 1.0f});
    const uint32_t moved = scope.Make(scene);
    scope.Add(moved, RTransform());
    RTransforms local;
    local.offsetX = 10.0f;
    local.offsetY = 20.0f;
    scope.Add(moved, local);
    UpdateSceneEntities(0, nullptr);
    EXPECT_EQ(Translation(*scope.Find<RTransform>(far)), wxPoint(-100, 0));
    EXPECT_EQ(Translation(*scope.Find<RTransform>(moved)), wxPoint(-190, 20));
}

TEST(SceneUpdatePass, RotationTurnsAboutItsCentre) {
    EntityScope scope;
    const uint32_t scene = MakeScene(scope, 0.0f);
    const uint32_t turned = scope.Make(scene);
    scope.Add(turned, RTransform());
    RTransforms local;
    // A quarter turn in radians. Turned about the origin instead, the point (50, 25) would land at
    // (-25, 50) or (25, -50), far outside the tolerance below.
    local.rotation = float(M_PI / 2);
    local.centerX = 50;
    local.centerY = 25;
    scope.Add(turned, local);
    UpdateSceneEntities(0, nullptr);
    // The centre stays where it is.
    const Vec3 centre = Matrix3TransformPoint(scope.Find<RTransform>(turned)->matrix.data(), Vec3{50, 25, 1});
    EXPECT_NEAR(centre.x, 50.0f, 1e-3);
    EXPECT_NEAR(centre.y, 25.0f, 1e-3);
}

TEST(SceneUpdatePass, FadeReachesHalfwayAtHalfTimeAndEnds) {
    TTessarlineGame root;
    TTesObjRef object = root.CreateObject(eObjects, TTesObjRef(), -1, true);
    // Declared after the game root and so destroyed before it: the entity holds a plain pointer to
    // an object of that game.
    EntityScope scope;
    const uint32_t entity = scope.Make();
    scope.Add(entity, RColor{1, 1, 1, 0});
    scope.Add(entity, RAlphaField{xn::ObjectVisibility});
    scope.Add<TTessarlineObject*>(entity, object.Get());
    // The target 100 is a percentage; 500 is in the unit of the pass's time step. Five steps of 50
    // make 250, half the duration, so alpha is 0.5 and the field 50.
    FadeEntityAlpha(entity, 100, 500);
    for (int32_t i = 0; i < 5; ++i)
        UpdateSceneEntities(50, nullptr);
    EXPECT_FLOAT_EQ(scope.Find<RColor>(entity)->a, 0.5f);
    EXPECT_EQ(object.GetInt(xn::ObjectVisibility), 50);
    for (int32_t i = 0; i < 5; ++i)
        UpdateSceneEntities(50, nullptr);
    EXPECT_EQ(object.GetInt(xn::ObjectVisibility), 100);
    // At exactly 500 the field has its final value but the fade component is still there; a pass
    // beyond the duration, here by 1, removes it.
    EXPECT_NE(scope.Find<RToDestAlpha>(entity), nullptr);
    UpdateSceneEntities(1, nullptr);
    EXPECT_EQ(scope.Find<RToDestAlpha>(entity), nullptr);
    EXPECT_FLOAT_EQ(scope.Find<RColor>(entity)->a, 1.0f);
}

TEST(SceneUpdatePass, ScaledCharacterTakesTheWaySystemSizeTimesItsFactor) {
    TTessarlineGame root;
    TTesObjRef point = root.CreateObject(ePoints, TTesObjRef(), -1, true);
    point.SetInt(xn::PointSize, 80, kSetQuiet);
    TTesObjRef waySystemData = root.CreateObject(eWaySystems, TTesObjRef(), -1, true);
    waySystemData.SetLinks(xn::WaySystemPoints, std::vector<TTessarlineObject*>{point.Get()}, false);
    TGWaySystem waySystem;
    waySystem.Load(waySystemData);
    TTesObjRef character = root.CreateObject(eCharacters, TTesObjRef(), -1, true);
    character.SetBool(xn::CharacterScale, true, kSetQuiet);
    // The factor is a percentage: the size 80 of the only point × 50 / 100 = 40.
    character.SetInt(xn::CharacterScaleFactor, 50, kSetQuiet);
    EntityScope scope;
    const uint32_t entity = scope.Make();
    scope.Add(entity, ECharacterOnScene());
    scope.Add(entity, EWalkPosition{10, 10});
    scope.Add<TTessarlineObject*>(entity, character.Get());
    scope.Add<TGWaySystem*>(entity, &waySystem);
    UpdateSceneEntities(0, nullptr);
    EXPECT_FLOAT_EQ(character.GetFloat(xn::CharacterSize), 40.0f);
}

// Walked from the last entry, the pool gives depth, then parent, then key
// ascending: a parent first, its children by key.
TEST(SceneUpdatePass, OrderSortsByDepthParentAndKey) {
    EntityScope scope;
    const uint32_t scene = scope.Make();
    const uint32_t high = scope.Make(scene, 300.0f);
    // NaN compares false with every number, so the sort has to give it a fixed place: ahead of 120
    // and 300.
    const uint32_t nan = scope.Make(scene, std::nanf(""));
    const uint32_t low = scope.Make(scene, 120.0f);
    const uint32_t other = scope.Make(-1, 5.0f);
    UpdateSceneEntities(0, nullptr);
    std::vector<uint32_t> order;
    TComponentPool<EParent>* pool = TEntityRegistry::Get().Assure<EParent>();
    for (size_t i = pool->Size(); i-- > 0;) {
        const uint32_t entity = pool->EntityAt(i);
        // The registry is shared, so the pool may hold entities from elsewhere; only this test's
        // five are compared.
        if (entity == scene || entity == high || entity == nan || entity == low || entity == other)
            order.push_back(entity);
    }
    const std::vector<uint32_t> expected = {scene, other, nan, low, high};
    EXPECT_EQ(order, expected);
}

} // namespace
