// Which entity of a scene a point hits for a command: areas and characters by
// the command's ButtonUse, the current character left out, sort values and
// pool order deciding overlaps, and a character's transparent pixels letting
// the point through.

#include "game/scenes/SceneHitTest.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "game/entities/tests/EntityScope.h"
#include "game/objects/RunningAnimations.h"
#include "game/scenes/THScene.h"
#include "lua/geometry/PolygonGeometry.h"
#include "platform/tests/ScratchDir.h"
#include "render/math/Matrix3.h"
#include "render/tests/PictureFiles.h"
#include "render/tests/support/PictureTestHost.h"

#include <gtest/gtest.h>

namespace {

// Builds entities by hand under one scene and asks HitTestSceneEntities which of them a point
// hits. Areas carry polygons and characters carry a running animation, and the sort value given to
// each helper becomes the entity's key under the scene. No update or draw pass runs, so whatever
// the hit test needs has to be set by the helpers.
class SceneHitTest : public testing::Test {
protected:
    void SetUp() override {
        // Running animations are shared beyond a single fixture, so leftovers are removed before
        // the test as well as after it.
        DeleteAllAnimations();
        host.Install();
        // Columns 0 to 3 of the 8 are transparent. The tests use x = 1 for a transparent pixel and
        // x = 6 for an opaque one.
        work.Write("half.png", LeftHalfTransparentPng(8, 8));
    }
    void TearDown() override { DeleteAllAnimations(); }

    uint32_t Child(float sort, const wxPoint& at) {
        const uint32_t entity = entities.Make(scene.GetEntity(), sort);
        RTransform transform;
        Matrix3Translation(transform.matrix.data(), float(at.x), float(at.y));
        // The inverse is stored beside the matrix and nothing here derives it, so both must be
        // written as a matching pair. For an entity at (100, 50) it takes the scene point (105,
        // 55) to (5, 5).
        Matrix3Translation(transform.inverse.data(), float(-at.x), float(-at.y));
        entities.Add(entity, transform);
        entities.Add(entity, EActive());
        entities.Add(entity, EInteractable());
        return entity;
    }
    // A 10 × 10 square area with its corner at the point.
    uint32_t Area(float sort, const wxPoint& at = wxPoint(0, 0)) {
        const uint32_t entity = Child(sort, at);
        EInteractionArea area;
        SplitPolygonList(TPointList{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, area.polygons);
        // Reaches one past the corners at 10, so the far edges of the square still lie within the
        // bounds.
        area.bounds = TRect(0, 0, 11, 11);
        // The area is moved into the registry, as it is not needed here any more and holds the
        // polygon lists.
        TEntityRegistry::Get().Emplace(entity, std::move(area));
        return entity;
    }
    // A character showing the half-transparent picture at (0, 0).
    uint32_t Character(float sort, bool selectable = true) {
        const uint32_t entity = Child(sort, wxPoint(0, 0));
        // Builds the chain of data objects a walking character has: the character, an outfit below
        // it and a walk animation below that.
        TTesObjRef character = root.CreateObject(eCharacters, TTesObjRef(), -1, true);
        character.SetBool(xn::CharacterSelectable, selectable, kSetQuiet);
        TTesObjRef outfit = root.CreateObject(eOutfits, character, xn::CharacterOutfits, true);
        TTesObjRef animation = root.CreateObject(eAnimations, outfit, xn::OutfitWalkAnimations, true);
        animation.SetSprites(xn::AnimationSprites,
                             TSpriteList{TSprite(wxString::FromStdString(work / "half.png"))}, kSetQuiet);
        animation.SetInt(xn::AnimationNumberOfLoops, 0, kSetQuiet);
        animation.SetInt(xn::AnimationPause, 100, kSetQuiet);
        TCAnimation* running = StartAnimation(animation, -1, false, -1, 100.0f);
        // The component holds a pointer only. The animation itself is removed by
        // DeleteAllAnimations in TearDown.
        entities.Add(entity, RAnimation{running});
        // Ties the entity to its data object, where the selectable flag was set above.
        entities.Add(entity, character.Get());
        // No EInteractionArea is added: such an entity is hit through the picture of its
        // animation, not through polygons.
        entities.Add(entity, EInteractWithAnimation());
        return entity;
    }
    TTesObjRef Command(int32_t use, bool onCurrent = false) {
        TTesObjRef command = root.CreateObject(eButtons, TTesObjRef(), -1, true);
        command.SetInt(xn::ButtonUse, use, kSetQuiet);
        command.SetBool(xn::ButtonUseOnCurrentCharacter, onCurrent, kSetQuiet);
        return command;
    }
    // Gives the entity that was hit as a signed number, or -1 when the point hits nothing, which
    // is why the tests cast their entities to int32_t.
    int32_t Hit(const wxPoint& point, const TCommandTargets& targets) {
        return HitTestSceneEntities(scene.GetEntity(), point, targets);
    }

    TTessarlineGame root;
    PictureTestHost host;
    ScratchDir work;
    TGScene scene;
    // Declared after the scene and the game and so destroyed before them, taking the children away
    // while their parent still exists.
    EntityScope entities;
    // Areas and characters both count and -1 excludes nobody, so tests with it depend on the
    // entities alone.
    const TCommandTargets everything{true, true, -1};
};

TEST_F(SceneHitTest, TargetsFollowTheCommandsUse) {
    struct Case {
        const char* what;
        int32_t use; // -1: no command
        bool onCurrent;
        TCommandTargets expected;
    };
    const int32_t current = 7;
    // The current character is excluded just where characters are allowed and the command does not
    // include the current one. Elsewhere the excluded entity is -1, even though 7 is passed in. A
    // use outside 0 to 2 allows neither kind of target.
    for (const Case& c :
         {Case{"no command", -1, false, {true, false, -1}}, Case{"on all", 0, false, {true, true, current}},
          Case{"on all, current too", 0, true, {true, true, -1}},
          Case{"on characters", 1, false, {false, true, current}},
          Case{"on objects", 2, false, {true, false, -1}}, Case{"unknown", 5, false, {false, false, -1}}}) {
        SCOPED_TRACE(c.what);
        // A negative use in the table stands for an empty reference in place of a command object.
        const TCommandTargets targets =
            GetCommandTargets(c.use < 0 ? TTesObjRef() : Command(c.use, c.onCurrent), current);
        EXPECT_EQ(targets.areasAllowed, c.expected.areasAllowed);
        EXPECT_EQ(targets.charactersAllowed, c.expected.charactersAllowed);
        EXPECT_EQ(targets.excludedEntity, c.expected.excludedEntity);
    }
}

TEST_F(SceneHitTest, WithoutACommandCharactersAreNeverHit) {
    const uint32_t area = Area(1.0f);
    const uint32_t character = Character(5.0f);
    // Without a command areas alone are allowed, so the character with sort 5 is passed over and
    // the area with sort 1 behind it is hit.
    const TCommandTargets none = GetCommandTargets(TTesObjRef(), -1);
    EXPECT_EQ(Hit(wxPoint(6, 2), none), int32_t(area)) << "the area behind the character";
    EXPECT_EQ(Hit(wxPoint(6, 2), everything), int32_t(character))
        << "with a command the character is in front";
}

// The three overlap at (6, 2), with the area in front at sort 9 and the current character next at
// 5. Reaching the one at sort 1 proves that both were left out. With the second command the
// current character counts again and wins by its sort.
TEST_F(SceneHitTest, UseOnCharactersLeavesOutTheCurrentCharacter) {
    const uint32_t behind = Character(1.0f);
    const uint32_t current = Character(5.0f);
    Area(9.0f);
    const int32_t id = int32_t(current);
    EXPECT_EQ(Hit(wxPoint(6, 2), GetCommandTargets(Command(1), id)), int32_t(behind))
        << "areas are not targets, the current character is left out";
    EXPECT_EQ(Hit(wxPoint(6, 2), GetCommandTargets(Command(1, true), id)), id);
}

TEST_F(SceneHitTest, ATransparentPixelHitsTheObjectBehind) {
    const uint32_t area = Area(1.0f);
    const uint32_t character = Character(5.0f);
    // Three points along one row: x = 1 is in the transparent half, x = 6 in the opaque half, and
    // x = 9 is beyond the 8 wide picture but still within the area, which is 10 wide.
    EXPECT_EQ(Hit(wxPoint(1, 2), everything), int32_t(area)) << "left half: transparent";
    EXPECT_EQ(Hit(wxPoint(6, 2), everything), int32_t(character));
    EXPECT_EQ(Hit(wxPoint(9, 2), everything), int32_t(area)) << "outside the picture";
}

TEST_F(SceneHitTest, AnUnselectableCharacterIsNeverHit) {
    const uint32_t area = Area(1.0f);
    Character(5.0f, false);
    // The same point hits an opaque pixel of a selectable character in the tests above, so the
    // flag is what lets it through.
    EXPECT_EQ(Hit(wxPoint(6, 2), everything), int32_t(area));
}

TEST_F(SceneHitTest, TheGreaterSortWinsAndTiesKeepTheLaterEntry) {
    const uint32_t low = Area(1.0f);
    const uint32_t high = Area(2.0f);
    EXPECT_EQ(Hit(wxPoint(5, 5), everything), int32_t(high));
    // Raises the key in place, giving both areas a sort of 2. The entity made later keeps the hit,
    // so the order of creation settles a tie.
    entities.Find<EParent>(low)->key = 2.0f;
    EXPECT_EQ(Hit(wxPoint(5, 5), everything), int32_t(high)) << "stored later";
}

TEST_F(SceneHitTest, AreasAreTestedInTheEntitysOwnFrame) {
    const uint32_t moved = Area(1.0f, wxPoint(100, 50));
    EXPECT_EQ(Hit(wxPoint(105, 55), everything), int32_t(moved));
    // In the entity's own frame this point is (-95, -45), far outside the square. It would be a
    // hit if the position were ignored.
    EXPECT_EQ(Hit(wxPoint(5, 5), everything), -1);
}

TEST_F(SceneHitTest, OnlyActiveChildrenOfTheSceneAboveTheLowestSortCount) {
    const uint32_t inactive = Area(3.0f);
    TEntityRegistry::Get().Remove<EActive>(inactive);
    // Active and under the point, but its sort is the lowest value itself. An entity needs a
    // greater one to count.
    Area(-10000.0f);
    EXPECT_EQ(Hit(wxPoint(5, 5), everything), -1);
    TGScene other;
    // Put together by hand, because Child attaches to the fixture's own scene. It is complete and
    // has the highest sort of the test, so the parent is the reason it is not hit.
    const uint32_t elsewhere = entities.Make(other.GetEntity(), 4.0f);
    entities.Add(elsewhere, RTransform());
    entities.Add(elsewhere, EActive());
    entities.Add(elsewhere, EInteractable());
    EInteractionArea area;
    SplitPolygonList(TPointList{{0, 0}, {10, 0}, {10, 10}}, area.polygons);
    area.bounds = TRect(0, 0, 11, 11);
    TEntityRegistry::Get().Emplace(elsewhere, std::move(area));
    // The area is a triangle this time, with (5, 5) on its slanted edge. The point (6, 2) is
    // clearly inside.
    EXPECT_EQ(Hit(wxPoint(6, 2), everything), -1) << "a child of another scene";
}

} // namespace
