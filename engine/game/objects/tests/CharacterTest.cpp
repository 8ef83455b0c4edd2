// Running characters: the animation chosen for a direction, the walking step
// by the walk animation's steps and by time, turns by turn pairs and by a
// full-turn animation, reach, walks planned through the way system, and the
// reactions to field writes.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TEventHandlerInterface.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/objects/TCAnimation.h"
#include "game/objects/TGCharacter.h"
#include "game/objects/tests/AnimationFixture.h"
#include "game/objects/tests/WayData.h"
#include "platform/tests/ScratchDir.h"
#include "render/tests/PictureFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Tests drive a character in one of two ways: by writing its fields with notification, to which it
// reacts as it would to a script, or by calling its methods. Frame then lets time pass for the
// animations and the character together. Animations are put into the outfit first and become
// usable through Redress.
class Characters : public AnimationTest {
protected:
    void SetUp() override {
        // The base comes first, because it provides the root in which everything below is created.
        AnimationTest::SetUp();
        scene = root.CreateObject(eScenes, root.GetGameObject(), xn::GameSceneLinks, true);
        root.GetGameObject().SetLink(xn::GameCurrentScene, scene, false);
        // Both limits are set to 0, so the turn tests do not depend on the values a new game
        // object starts with.
        root.GetGameObject().SetInt(xn::GameMinimumTurnAngle, 0, kSetQuiet);
        root.GetGameObject().SetInt(xn::GameMinimumWalkTurnAngle, 0, kSetQuiet);
    }

    // A character on the scene whose outfit has only the lists a test fills.
    std::unique_ptr<THCharacter> MakeCharacter(const wxPoint& at, int32_t direction = 0) {
        TTesObjRef data = root.CreateObject(eCharacters, root.GetGameObject(), xn::GameCharacterLinks, true);
        TTesObjRef outfit = data.GetLink(xn::CharacterCurrentOutfit);
        // The outfit created with the character is emptied before LoadAppearance reads it. A test
        // therefore knows that a list it did not fill has no entries, and that the first animation
        // it adds has index 0.
        for (int32_t list : {xn::OutfitWalkAnimations, xn::OutfitStandingAnimations, xn::OutfitTalkAnimations,
                             xn::OutfitTurnAnimations, xn::OutfitRandomAnimations})
            outfit.SetLinks(list, TObjectVector(), false);
        auto character = std::make_unique<THCharacter>(data, scene);
        character->LoadAppearance();
        character->SetScene(scene, at, direction);
        return character;
    }
    TTesObjRef AddAnimation(const TGCharacter& character, int32_t list, int32_t direction, int32_t frames = 2,
                            int32_t pause = 100) {
        TTesObjRef outfit = character.GetLink(xn::CharacterCurrentOutfit);
        TTesObjRef animation = root.CreateObject(eAnimations, outfit, list, true);
        TSpriteList sprites;
        // The frames are names without files behind them. That is enough for timing and order; a
        // test that needs a picture's size writes a real file.
        for (int32_t i = 0; i < frames; ++i)
            sprites.emplace_back(wxString::FromStdString("frame" + std::to_string(i) + ".png"));
        animation.SetSprites(xn::AnimationSprites, sprites, kSetQuiet);
        animation.SetInt(xn::AnimationPause, pause, kSetQuiet);
        animation.SetInt(xn::AnimationDirection, direction, kSetQuiet);
        // Returned so that a test can set more fields, such as an end direction or walk steps,
        // before it calls Redress.
        return animation;
    }
    // Walks move at frame changes of the walk animation, not every frame.
    static void WalkByFrames(TGCharacter& character) {
        // With sliding on, the position follows the time; off, it changes only together with the
        // frame.
        character.GetLink(xn::CharacterCurrentOutfit).SetBool(xn::OutfitSlideWalkAnimation, false, kSetQuiet);
    }
    // Reloads the outfit's lists after a test filled them.
    static void Redress(TGCharacter& character) {
        // The reference is kept first, because the next line takes the outfit away. Going through
        // an empty outfit makes the second call a real change, so the lists are read again.
        const TTesObjRef outfit = character.GetLink(xn::CharacterCurrentOutfit);
        character.SetOutfit(TTesObjRef());
        character.SetOutfit(outfit);
    }
    // One frame of the main loop: the animations, then the character.
    static void Frame(TGCharacter& character, int32_t milliseconds) {
        // The order matters: the character walks by the frame changes of its animation, and if it
        // were updated first, it would see each change one frame late.
        UpdateAnimations(milliseconds);
        character.Update(milliseconds);
    }

    TTesObjRef scene;
};

TEST_F(Characters, TheAnimationForADirectionIsTheNearestOnTheCircle) {
    struct Case {
        std::vector<int32_t> directions;
        int32_t variant, direction, index;
    };
    // Distances are measured around the circle. For 315 the directions 270 and 0 are both 45 away,
    // and index 0 wins. For 46 the distance to 0 is 46 and to 90 is 44, so index 1 is taken. For
    // 100 both entries of 90 are equally near, and variant 1 takes the second of them; variant 5
    // has no counterpart and falls back to the first.
    const std::vector<Case> cases = {
        {{0, 90, 180, 270}, 0, 45, 0},                              // a tie goes to the lower entry
        {{0, 90, 180, 270}, 0, 315, 0},                             // a tie across 0 goes to the first
        {{0, 90, 180, 270}, 0, 46, 1},  {{90, 90, 270}, 1, 100, 1}, // the variant picks among equals
        {{90, 90, 270}, 5, 100, 0},                                 // a variant beyond the run: its first
        {{10, 200}, 0, 5, 0},           {{0, 90}, 0, 45, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.direction << " variant " << c.variant);
        // Every case gets a new character, so no animations of an earlier case are left in the
        // list.
        std::unique_ptr<THCharacter> character = MakeCharacter(wxPoint(10, 10));
        for (int32_t direction : c.directions)
            AddAnimation(*character, xn::OutfitWalkAnimations, direction);
        Redress(*character);
        character->SetInt(xn::CharacterAnimIndex, c.variant, kSetQuiet);
        EXPECT_EQ(character->ChooseAnimationIndex(c.direction, kAnimWalk), c.index);
    }
}

TEST_F(Characters, AnEmptyDirectionListChoosesNothing) {
    std::unique_ptr<THCharacter> character = MakeCharacter(wxPoint(10, 10));
    // The result is -1 and not an index, so a caller must check it before reaching into the list.
    EXPECT_EQ(character->ChooseAnimationIndex(90, kAnimStanding), -1);
}

// Each frame change moves the character by the step of the frame it leaves,
// scaled by its size; between frame changes it stands still.
TEST_F(Characters, WalkStepsMoveByTheLeftFramesDistanceAtEachFrameChange) {
    std::unique_ptr<THCharacter> character = MakeCharacter(wxPoint(0, 50));
    TTesObjRef walk = AddAnimation(*character, xn::OutfitWalkAnimations, 0, 4, 100);
    // One step per frame. At a size of 50 percent the steps 4, 4, 6, 6 become 2, 2, 3, 3 pixels,
    // which is what the test collects.
    walk.SetFloats(xn::AnimationWalkSteps, TFloatList{4, 4, 6, 6}, kSetQuiet);
    Redress(*character);
    WalkByFrames(*character);
    character->SetFloat(xn::CharacterSize, 50.0f, kSetQuiet);
    // The walk is started by the notification of this write. A quiet write would only store the
    // value, as the test of a restored walk relies on.
    character->SetPoint(xn::CharacterDestination, wxPoint(200, 50), kSetChanged);
    ASSERT_EQ(character->GetState(), kStateWalking);
    std::vector<int32_t> moved;
    int32_t x = 0;
    for (int i = 0; i < 4; ++i) {
        Frame(*character, 50); // half a frame's pause: no new frame, no step
        EXPECT_EQ(character->GetPosition().x, x);
        // The second half completes the pause of 100 ms, the frame changes, and the step of the
        // frame just left is added to the position.
        Frame(*character, 50);
        moved.push_back(character->GetPosition().x - x);
        x = character->GetPosition().x;
    }
    EXPECT_EQ(moved, (std::vector<int32_t>{2, 2, 3, 3}));
    EXPECT_EQ(character->GetPoint(xn::CharacterPosition), character->GetPosition()) << "mirrored quietly";
}

TEST_F(Characters, WithoutStepsTheSpeedIsPixelsPerSecond) {
    std::unique_ptr<THCharacter> character = MakeCharacter(wxPoint(0, 50));
    AddAnimation(*character, xn::OutfitWalkAnimations, 0, 2, 40);
    Redress(*character);
    // 200 pixels per second are 8 pixels in the 40 ms of a frame, so the character stands at 8, 16
    // and 24 after the three frames.
    character->GetLink(xn::CharacterCurrentOutfit).SetInt(xn::OutfitCharacterSpeed, 200, kSetQuiet);
    WalkByFrames(*character);
    character->SetPoint(xn::CharacterDestination, wxPoint(200, 50), kSetChanged);
    for (int i = 1; i <= 3; ++i) {
        Frame(*character, 40);
        EXPECT_EQ(character->GetPosition().x, 8 * i);
    }
}

TEST_F(Characters, AWalkEndsAtTheDestinationStanding) {
    std::unique_ptr<THCharacter> character = MakeCharacter(wxPoint(0, 50));
    AddAnimation(*character, xn::OutfitWalkAnimations, 0, 2, 40);
    AddAnimation(*character, xn::OutfitStandingAnimations, 0, 1, 100);
    Redress(*character);
    character->GetLink(xn::CharacterCurrentOutfit).SetBool(xn::OutfitSlideWalkAnimation, true, kSetQuiet);
    character->SetPoint(xn::CharacterDestination, wxPoint(35, 50), kSetChanged);
    // The loop ends when the walk does, or after 20 frames; the state checked next tells which of
    // the two it was.
    for (int i = 0; i < 20 && character->GetState() == kStateWalking; ++i)
        Frame(*character, 40);
    EXPECT_EQ(character->GetState(), kStateStanding);
    Frame(*character, 40); // the next update shows the standing animation
    // The position is exactly the destination, so the last step is shortened and does not run past
    // it.
    EXPECT_EQ(character->GetPosition(), wxPoint(35, 50));
    EXPECT_EQ(character->GetPoint(xn::CharacterDestination), wxPoint(35, 50));
    EXPECT_EQ(character->GetCurrentAnimationType(), kAnimStanding);
}

TEST_F(Characters, AWalkToItsOwnPositionNeverStarts) {
    std::unique_ptr<THCharacter> character = MakeCharacter(wxPoint(30, 40));
    // A walk animation is there, so the walk stays away because of the equal positions and not for
    // lack of an animation.
    AddAnimation(*character, xn::OutfitWalkAnimations, 0);
    Redress(*character);
    character->SetPoint(xn::CharacterDestination, wxPoint(30, 40), kSetChanged);
    EXPECT_EQ(character->GetState(), kStateStanding);
}

TEST_F(Characters, ATurnTakesThePairThatEndsClosestFirst) {
    std::unique_ptr<THCharacter> character = MakeCharacter(wxPoint(30, 40), 0);
    TTesObjRef wide = AddAnimation(*character, xn::OutfitTurnAnimations, 0);
    wide.SetInt(xn::AnimationEndDirection, 90, kSetQuiet);
    TTesObjRef near = AddAnimation(*character, xn::OutfitTurnAnimations, 10);
    near.SetInt(xn::AnimationEndDirection, 85, kSetQuiet);
    Redress(*character);
    character->TurnTo(90, false);
    EXPECT_EQ(character->GetState(), kStateTurning);
    ASSERT_NE(character->GetCurrentAnimation(), nullptr);
    EXPECT_TRUE(character->GetCurrentAnimation()->GetAnimationRef() == near);
    // The new direction is in force while the turn is still being shown; code that reads it during
    // the turn gets the target and not an angle in between.
    EXPECT_EQ(character->GetDirection(), 90);
}

TEST_F(Characters, AFullTurnStepsThroughTheDirectionsTheShortWay) {
    std::unique_ptr<THCharacter> character = MakeCharacter(wxPoint(30, 40), 0);
    TTesObjRef full = AddAnimation(*character, xn::OutfitTurnAnimations, 0, 8, 50);
    // A turn animation that starts and ends in the same direction is taken as a full circle, with
    // its frames spread over all directions.
    full.SetInt(xn::AnimationEndDirection, 0, kSetQuiet);
    Redress(*character);
    character->TurnTo(270, false);
    ASSERT_EQ(character->GetState(), kStateTurning);
    // Eight frames are 45 degrees apart, so 270 degrees is frame 270 / 45 = 6.
    EXPECT_EQ(character->GetFullTurnTargetFrame(), 6);
    std::vector<int32_t> shown{character->GetCurrentAnimation()->GetFrameIndex()};
    for (int i = 0; i < 10 && character->GetState() == kStateTurning; ++i) {
        Frame(*character, 50);
        // The outfit has no standing animation, so there may be no current animation once the turn
        // is over.
        if (character->GetCurrentAnimation() != nullptr)
            shown.push_back(character->GetCurrentAnimation()->GetFrameIndex());
    }
    // From 0 to 270 it is 90 degrees one way and 270 the other. The short way runs backward across
    // the start of the circle, from frame 0 to 7 and 6.
    EXPECT_EQ(shown, (std::vector<int32_t>{0, 7, 6}));
    EXPECT_EQ(character->GetState(), kStateStanding);
}

// A full-turn animation without frames has no directions to show: the
// character turns at once instead of dividing by its frame count.
TEST_F(Characters, AFullTurnWithoutFramesTurnsAtOnce) {
    std::unique_ptr<THCharacter> character = MakeCharacter(wxPoint(30, 40), 0);
    TTesObjRef full = AddAnimation(*character, xn::OutfitTurnAnimations, 0, 0);
    full.SetInt(xn::AnimationEndDirection, 0, kSetQuiet);
    Redress(*character);
    character->TurnTo(270, false);
    // No frame has passed yet: the turn is complete when TurnTo returns.
    EXPECT_EQ(character->GetState(), kStateStanding);
    EXPECT_EQ(character->GetDirection(), 270);
}

TEST_F(Characters, FollowReachGrowsWithBothSizes) {
    std::unique_ptr<THCharacter> follower = MakeCharacter(wxPoint(100, 100));
    std::unique_ptr<THCharacter> leader = MakeCharacter(wxPoint(130, 120));
    follower->SetInt(xn::CharacterFollowReachDistance, 50, kSetQuiet);
    // 30 across and 20 down add up to 50, and the limit itself still counts as in reach. One pixel
    // more, at 131, is too far.
    EXPECT_TRUE(follower->IsInReachOf(*leader, true)) << "a city-block distance of 50";
    // Written with notification, so that the running character takes the new position over from
    // the field.
    leader->SetPoint(xn::CharacterPosition, wxPoint(131, 120), kSetChanged);
    EXPECT_FALSE(follower->IsInReachOf(*leader, true));
    follower->SetFloat(xn::CharacterSize, 200.0f, kSetQuiet);
    EXPECT_TRUE(follower->IsInReachOf(*leader, true)) << "(200 + 100) × 50 / 200 = 75";
}

TEST_F(Characters, ActionReachIsFiftyOrOneAndAHalfFramesWide) {
    ScratchDir work;
    work.Write("figure.png", GradientPng(40, 80));
    std::unique_ptr<THCharacter> actor = MakeCharacter(wxPoint(100, 100));
    // Without a current animation there is no width to go by, and the reach is the fixed 50.
    std::unique_ptr<THCharacter> other = MakeCharacter(wxPoint(160, 100));
    EXPECT_FALSE(actor->IsInReachOf(*other, false)) << "60 is beyond 50";
    other->SetPoint(xn::CharacterPosition, wxPoint(150, 100), kSetChanged);
    EXPECT_TRUE(actor->IsInReachOf(*other, false));
    TTesObjRef standing = AddAnimation(*actor, xn::OutfitStandingAnimations, 0, 1);
    // A real picture 40 pixels wide is needed here, since the reach is computed from the width of
    // the frame shown: 1.5 × 40 = 60, just the distance to the other character.
    standing.SetSprites(xn::AnimationSprites,
                        TSpriteList{TSprite(wxString::FromStdString(work / "figure.png"))}, kSetQuiet);
    Redress(*actor);
    ASSERT_NE(actor->GetCurrentAnimation(), nullptr);
    other->SetPoint(xn::CharacterPosition, wxPoint(160, 100), kSetChanged);
    EXPECT_TRUE(actor->IsInReachOf(*other, false)) << "1.5 × 40";
    // The place is only 50 away from the actor, less than the 60 that sufficed a moment ago, and
    // the answer is still no. Once such a place is set, being near the other character is not
    // enough.
    actor->SetPoint(xn::CharacterActionDestPosition, wxPoint(150, 100), kSetQuiet);
    EXPECT_FALSE(actor->IsInReachOf(*other, false)) << "only the place to stand counts";
}

// Two characters close enough by distance, with a wall between them: the
// segment between the two is tested, not a point at one of them.
TEST_F(Characters, AWallBetweenTwoCharactersEndsTheReach) {
    TWayData way;
    // The first box is the outer border, the second a wall from x 110 to 120 inside it.
    way.SetBorders({Box(0, 0, 400, 300), Box(110, 50, 120, 200)});
    TTesObjRef waySystem = root.CreateObject(eWaySystems, scene, xn::SceneWaySystems, true);
    TPointList borders;
    // The borders are copied from the helper's own way system into the one that belongs to this
    // scene.
    way.waySystem.GetPoints(xn::WaySystemBorder, borders);
    waySystem.SetPoints(xn::WaySystemBorder, borders, kSetQuiet);
    scene.SetLink(xn::SceneCurrentWaySystem, waySystem, false);
    std::unique_ptr<THCharacter> actor = MakeCharacter(wxPoint(100, 100));
    std::unique_ptr<THCharacter> other = MakeCharacter(wxPoint(130, 100));
    ASSERT_TRUE(actor->HasBorders());
    EXPECT_FALSE(actor->IsInReachOf(*other, false));
    // Also 30 pixels away, but on the same side of the wall, so it is the wall and not the
    // distance that decided before.
    other->SetPoint(xn::CharacterPosition, wxPoint(100, 130), kSetChanged);
    EXPECT_TRUE(actor->IsInReachOf(*other, false));
}

// A walk blocked by an obstacle goes by the way points around it and ends
// at the destination.
TEST_F(Characters, ABlockedWalkGoesAroundByTheWayPoints) {
    TTesObjRef waySystem = root.CreateObject(eWaySystems, scene, xn::SceneWaySystems, true);
    TPointList borders;
    // The obstacle reaches down to the lower border at 300, which leaves only the strip above y =
    // 100 as a way to the other side.
    PolygonsToPointList(Polygons({Box(0, 0, 400, 300), Box(150, 100, 250, 300)}), borders);
    waySystem.SetPoints(xn::WaySystemBorder, borders, kSetQuiet);
    std::vector<TTesObjRef> points;
    for (const wxPoint& at : {wxPoint(100, 60), wxPoint(300, 60), wxPoint(330, 250)}) {
        TTesObjRef point = root.CreateObject(ePoints, waySystem, xn::WaySystemPoints, true);
        point.SetPoint(xn::PointPosition, at, kSetQuiet);
        points.push_back(point);
    }
    // The links form a chain across the top and down the right side. The planned path can only go
    // from point to point where such a link exists.
    TWayData::Link(points[0], points[1]);
    TWayData::Link(points[1], points[2]);
    scene.SetLink(xn::SceneCurrentWaySystem, waySystem, false);
    std::unique_ptr<THCharacter> character = MakeCharacter(wxPoint(60, 250));
    AddAnimation(*character, xn::OutfitWalkAnimations, 0, 2, 40);
    Redress(*character);
    character->GetLink(xn::CharacterCurrentOutfit).SetBool(xn::OutfitSlideWalkAnimation, true, kSetQuiet);
    // The straight line from (60, 250) to here runs through the obstacle, so the walk has to use
    // the way points.
    character->SetPoint(xn::CharacterDestination, wxPoint(340, 280), kSetChanged);
    ASSERT_EQ(character->GetState(), kStateWalking);
    // y grows downward, so the highest place reached is the smallest y, and the search starts from
    // the bottom border.
    int32_t highest = 300;
    for (int i = 0; i < 400 && character->GetState() == kStateWalking; ++i) {
        Frame(*character, 40);
        highest = std::min(highest, character->GetPosition().y);
        const wxPoint& at = character->GetPosition();
        // The comparisons are strict, so walking along the edge of the obstacle is allowed.
        EXPECT_FALSE(at.x > 150 && at.x < 250 && at.y > 100)
            << "inside the obstacle at " << at.x << "," << at.y;
    }
    EXPECT_EQ(character->GetPosition(), wxPoint(340, 280));
    EXPECT_LE(highest, 60) << "it went over the top of the obstacle";
}

// The writes a character reacts to with a write of its own are written back
// without notification: one script write is one event.
struct EventCounter : TEventHandlerInterface {
    int32_t field = 0;
    int32_t count = 0;
    // The comparison adds 1 or 0; events for other fields do not count.
    void HandleEvent(int32_t fieldId, TTessarlineObject*) override { count += fieldId == field; }
};

TEST_F(Characters, ASceneWriteIsMovedWithoutEchoingTheWrite) {
    TTesObjRef hall = root.CreateObject(eScenes, root.GetGameObject(), xn::GameSceneLinks, true);
    TTesObjRef door = root.CreateObject(eObjects, hall, xn::SceneObjects, true);
    door.SetPoint(xn::ObjectPosition, wxPoint(70, 80), kSetQuiet);
    std::unique_ptr<THCharacter> character = MakeCharacter(wxPoint(10, 20));
    EventCounter counter;
    counter.field = xn::CharacterScene;
    character->AddListener(&counter, false);
    // The last argument asks for the notification, and the character answers it by moving to the
    // scene. Were its own write back announced too, the count would be 2.
    character->SetLink(xn::CharacterScene, hall, true);
    // The counter is declared after the character and so destroyed before it; the character must
    // not keep a pointer to it.
    character->RemoveListener(&counter);
    EXPECT_EQ(counter.count, 1);
    EXPECT_TRUE(character->GetScene() == hall);
    EXPECT_EQ(character->GetPosition(), wxPoint(70, 80)) << "the new scene's first object";
}

TEST_F(Characters, APadPushIntoAWallOnlyTurns) {
    TTesObjRef waySystem = root.CreateObject(eWaySystems, scene, xn::SceneWaySystems, true);
    TPointList borders;
    PolygonsToPointList(Polygons({Box(0, 0, 400, 300)}), borders);
    waySystem.SetPoints(xn::WaySystemBorder, borders, kSetQuiet);
    scene.SetLink(xn::SceneCurrentWaySystem, waySystem, false);
    // Two pixels below the top border and facing down (270), so that the turn to 90 is visible.
    std::unique_ptr<THCharacter> character = MakeCharacter(wxPoint(200, 2), 270);
    character->WalkByStick(0.0f, -1.0f); // straight up, into the top border
    EXPECT_EQ(character->GetState(), kStateStanding);
    EXPECT_EQ(character->GetDirection(), 90);
    EXPECT_EQ(character->GetPosition(), wxPoint(200, 2));
    // The outfit has no walk animation, and the walk starts all the same.
    character->WalkByStick(1.0f, 0.0f);
    EXPECT_EQ(character->GetState(), kStateWalking);
    character->WalkByStick(0.0f, 0.0f);
    EXPECT_EQ(character->GetState(), kStateStanding) << "the stick at rest stops the walk";
}

TEST_F(Characters, CharacterStateTwoStopsAWalk) {
    std::unique_ptr<THCharacter> character = MakeCharacter(wxPoint(0, 50));
    AddAnimation(*character, xn::OutfitWalkAnimations, 0, 2, 40);
    Redress(*character);
    character->SetPoint(xn::CharacterDestination, wxPoint(200, 50), kSetChanged);
    Frame(*character, 40);
    ASSERT_EQ(character->GetState(), kStateWalking);
    character->SetInt(xn::CharacterState, kStateStanding, kSetChanged);
    EXPECT_EQ(character->GetState(), kStateStanding);
    // The destination is pulled back to where the character stands, so nothing is left of the
    // walk.
    EXPECT_EQ(character->GetPoint(xn::CharacterDestination), character->GetPosition());
}

// The scene's hit test finds a character through the picture of its
// animation, and only an entity tagged so.
TEST_F(Characters, ARunningCharacterIsFoundThroughItsPicture) {
    std::unique_ptr<THCharacter> character = MakeCharacter(wxPoint(0, 50));
    TEntityRegistry& registry = TEntityRegistry::Get();
    EXPECT_NE(registry.Find<EInteractable>(character->GetEntity()), nullptr);
    EXPECT_NE(registry.Find<EInteractWithAnimation>(character->GetEntity()), nullptr);
}

TEST_F(Characters, TheTintColoursButLeavesTheAlpha) {
    std::unique_ptr<THCharacter> character = MakeCharacter(wxPoint(0, 50));
    // A half-transparent start value makes it visible if the tint overwrites the alpha.
    TEntityRegistry::Get().Find<RColor>(character->GetEntity())->a = 0.5f;
    // Red is in the lowest byte: 255 gives full red and no green or blue, each scaled to a range
    // of 0 to 1.
    character->SetInt(xn::CharacterTint, 255, kSetChanged);
    const RColor& color = *TEntityRegistry::Get().Find<RColor>(character->GetEntity());
    EXPECT_FLOAT_EQ(color.r, 1.0f);
    EXPECT_FLOAT_EQ(color.g, 0.0f);
    EXPECT_FLOAT_EQ(color.b, 0.0f);
    EXPECT_FLOAT_EQ(color.a, 0.5f);
}

TEST_F(Characters, RandomAnimationsComeWithinTheirTimes) {
    std::unique_ptr<THCharacter> character = MakeCharacter(wxPoint(0, 50));
    TTesObjRef outfit = character->GetLink(xn::CharacterCurrentOutfit);
    // Equal limits leave a single possible value, which makes the random time predictable.
    outfit.SetInt(xn::OutfitRandomMinTime, 2000, kSetQuiet);
    outfit.SetInt(xn::OutfitRandomMaxTime, 2000, kSetQuiet);
    character->ScheduleRandomAnimation();
    EXPECT_EQ(character->GetNextRandomTime(), 2000);
    outfit.SetInt(xn::OutfitRandomMinTime, -1, kSetQuiet);
    outfit.SetInt(xn::OutfitRandomMaxTime, -1, kSetQuiet);
    // The time is drawn at random, so it is drawn 50 times. Limits of -1 stand for the default
    // range, from 10000 up to but not including 30000 ms.
    for (int i = 0; i < 50; ++i) {
        character->ScheduleRandomAnimation();
        EXPECT_GE(character->GetNextRandomTime(), 10000);
        EXPECT_LT(character->GetNextRandomTime(), 30000);
    }
}

TEST_F(Characters, ARandomAnimationPlaysAfterItsTimeOfIdling) {
    std::unique_ptr<THCharacter> character = MakeCharacter(wxPoint(0, 50));
    AddAnimation(*character, xn::OutfitStandingAnimations, 0, 1, 100);
    TTesObjRef idle = AddAnimation(*character, xn::OutfitRandomAnimations, -1, 3, 100);
    TTesObjRef outfit = character->GetLink(xn::CharacterCurrentOutfit);
    outfit.SetInt(xn::OutfitRandomMinTime, 2000, kSetQuiet);
    outfit.SetInt(xn::OutfitRandomMaxTime, 2000, kSetQuiet);
    Redress(*character);
    // The time is drawn from the outfit's limits at this moment, so the limits have to be set
    // before.
    character->ScheduleRandomAnimation();
    // 20 frames of 100 ms make exactly 2000 ms. The comparison is strict, so the animation comes
    // only with the next frame, at 2100.
    for (int i = 0; i < 20; ++i)
        Frame(*character, 100);
    EXPECT_EQ(character->GetCurrentAnimationType(), kAnimStanding) << "2000 ms is not more than 2000";
    Frame(*character, 100);
    EXPECT_EQ(character->GetCurrentAnimationType(), kAnimRandom);
    ASSERT_NE(character->GetCurrentAnimation(), nullptr);
    EXPECT_TRUE(character->GetCurrentAnimation()->GetAnimationRef() == idle);
}

// Kept outside the test, because the source is handed over as a plain function, which cannot carry
// a value of its own.
int32_t talkSoundAt = 0;
int32_t TalkSoundPosition(int32_t) {
    return talkSoundAt;
}

TEST_F(Characters, TalkingHoldsTheFrameTheSpeechAsksFor) {
    SetTalkSoundPositionSource(TalkSoundPosition);
    std::unique_ptr<THCharacter> character = MakeCharacter(wxPoint(0, 50));
    AddAnimation(*character, xn::OutfitTalkAnimations, 0, 6, 100);
    Redress(*character);
    talkSoundAt = 0;
    // The entries pair a time in seconds with a frame counted from 0. At 250 ms the entry of 0.2
    // is in force and that of 0.5 not yet, so index 3 is shown, the fourth frame.
    character->StartTalking({{0.0f, 0}, {0.2f, 3}, {0.5f, 1}}, 7);
    ASSERT_EQ(character->GetState(), kStateTalking);
    talkSoundAt = 250;
    // No time passes for the animations here, so the frame can only come from the position of the
    // sound.
    character->UpdateAnimation();
    ASSERT_NE(character->GetCurrentAnimation(), nullptr);
    EXPECT_EQ(character->GetCurrentAnimation()->GetFrameIndex() + 1, 4);
    // The source outlives the character, so it is taken out again for the tests that follow.
    SetTalkSoundPositionSource(nullptr);
}

TEST_F(Characters, TalkingWithoutTalkAnimationsFallsBackToStanding) {
    std::unique_ptr<THCharacter> character = MakeCharacter(wxPoint(0, 50));
    character->StartTalking({}, -1);
    character->UpdateAnimation();
    EXPECT_EQ(character->GetState(), kStateStanding);
}

// A savegame holds a walk in progress only as fields: the walk is planned
// again from the saved position to the saved destination.
TEST_F(Characters, ARestoredWalkGoesOnToItsDestination) {
    std::unique_ptr<THCharacter> character = MakeCharacter(wxPoint(0, 50));
    AddAnimation(*character, xn::OutfitWalkAnimations, 0, 2, 40);
    Redress(*character);
    // Quiet writes fill the fields the way a load does, without the character reacting. Only
    // Restore reads them and starts the walk; with notification the destination alone would have
    // started it already.
    character->SetPoint(xn::CharacterPosition, wxPoint(20, 50), kSetQuiet);
    character->SetPoint(xn::CharacterDestination, wxPoint(60, 50), kSetQuiet);
    character->SetInt(xn::CharacterState, kStateWalking, kSetQuiet);
    character->Restore();
    EXPECT_EQ(character->GetState(), kStateWalking);
    // The walk goes on from the saved 20 and not from the 0 the character was created at.
    EXPECT_EQ(character->GetPosition(), wxPoint(20, 50));
    for (int i = 0; i < 20 && character->GetState() == kStateWalking; ++i)
        Frame(*character, 40);
    EXPECT_EQ(character->GetPosition(), wxPoint(60, 50));
}

TEST_F(Characters, ItemsGoToTheReceiverOnce) {
    std::unique_ptr<THCharacter> giver = MakeCharacter(wxPoint(0, 50));
    std::unique_ptr<THCharacter> receiver = MakeCharacter(wxPoint(10, 50));
    TTesObjRef key = root.CreateObject(eObjects, TTesObjRef(), -1, true);
    TTesObjRef coin = root.CreateObject(eObjects, TTesObjRef(), -1, true);
    giver->SetLinks(xn::CharacterItems, TObjectVector{key, coin}, false);
    receiver->SetLinks(xn::CharacterItems, TObjectVector{coin}, false);
    // The result is the number of items handed over: 0 for an empty receiver or an empty item, 1
    // for a real one.
    EXPECT_EQ(giver->GiveItem(TTesObjRef(), key), 0);
    EXPECT_EQ(giver->GiveItem(*receiver, TTesObjRef()), 0);
    EXPECT_EQ(giver->GiveItem(*receiver, key), 1);
    TObjectVector items;
    receiver->GetLinks(xn::CharacterItems, 0, items);
    // A new item is added behind those the receiver already has.
    EXPECT_EQ(items, (TObjectVector{coin, key}));
    giver->GiveAllItems(*receiver);
    receiver->GetLinks(xn::CharacterItems, 0, items);
    // The receiver had a coin before, so the giver's coin adds nothing, yet the giver's list is
    // emptied all the same.
    EXPECT_EQ(items, (TObjectVector{coin, key})) << "no item twice";
    EXPECT_EQ(giver->GetListCount(xn::CharacterItems), 0);
}

} // namespace
