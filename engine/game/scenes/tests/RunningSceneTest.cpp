// Running scenes: the order of their objects, the brightness they keep
// within 0 to 100, the actions they start when entered and left, their
// scroll area, the characters moved onto other scenes and the action areas
// characters walk into and out of.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "game/actions/ActionCommand.h"
#include "game/actions/RunningActions.h"
#include "game/control/TSceneControl.h"
#include "game/control/tests/GameControlFixture.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/EntityEvents.h"
#include "game/entities/SceneComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/objects/ActionAreaIndex.h"
#include "game/objects/TGCharacter.h"
#include "game/objects/TObject.h"
#include "game/scenes/THScene.h"
#include "orlin/codegen/ScriptObjects.h"
#include "render/tests/PictureFiles.h"

#include <gtest/gtest.h>

#include <vector>

namespace {


// Scenes are built in the game the fixture already holds, without saving and loading. Most tests
// show them in a THScene of their own on the stack.
class RunningScenes : public controltest::GameControlTest {
protected:
    TTessarlineGame& Root() { return *control->GetGame(); }
    TTesObjRef MakeScene(const char* name) { return playertest::MakeObject(Root(), eScenes, name); }
    // The object joins the end of the scene's list, so the order of the calls is the list order
    // that the sorting tests depend on.
    TTesObjRef AddObject(const TTesObjRef& scene, const wxPoint& position = wxPoint()) {
        TTesObjRef object = Root().CreateObject(eObjects, scene, xn::SceneObjects, true);
        object.SetPoint(xn::ObjectPosition, position, kSetQuiet);
        return object;
    }
    // Starts at 0, so a test can tell an action that ran from one that did not.
    TTesObjRef MakeValue(const TTesObjRef& scene) {
        TTesObjRef value = Root().CreateObject(eValues, scene, xn::SceneValues, true);
        value.SetInt(xn::ValueInt, 0, kSetQuiet);
        return value;
    }
    // An action of the execution type whose one part sets the value to n.
    TTesObjRef SettingAction(const TTesObjRef& owner, int32_t listField, int32_t type,
                             const TTesObjRef& value, int32_t n) {
        TTesObjRef action = Root().CreateObject(eActions, owner, listField, true);
        action.SetInt(xn::ActionExecutionType, type, kSetQuiet);
        TTesObjRef part = Root().CreateObject(eActionParts, action, xn::ActionActionParts, true);
        part.SetInt(xn::ActionPartCommand, ac::SetValue, kSetQuiet);
        part.SetLink(xn::ActionPartLink, value, false);
        // The operation of the part: 0 sets the value to ActionPartAltInt. The area test below
        // overwrites it with 3 to multiply and uses 1 to add.
        part.SetInt(xn::ActionPartInt, 0, kSetQuiet);
        part.SetInt(xn::ActionPartAltInt, n, kSetQuiet);
        return action;
    }
    // Reads the key that orders an entity among those of its parent. The entity must have an
    // EParent, as the result of Find is dereferenced unchecked.
    float SortValue(uint32_t entity) { return TEntityRegistry::Get().Find<EParent>(entity)->key; }
    // Start scene, start position and the link as first character are written before
    // CreateCharacters, which makes the running character from them. The control keeps that
    // character; callers get only a reference.
    THCharacter& MakeCurrentCharacter(const TTesObjRef& scene, const wxPoint& at) {
        TTesObjRef hero = playertest::MakeObject(Root(), eCharacters, "Hero");
        hero.SetLink(xn::CharacterStartScene, scene, false);
        hero.SetPoint(xn::CharacterStartPos, at, kSetQuiet);
        Game().SetLink(xn::GameFirstCharacter, hero, false);
        EXPECT_TRUE(control->CreateCharacters());
        return *control->GetCurrentCharacter();
    }
};

TEST_F(RunningScenes, ObjectsWithoutSortValuesLieInFrontInListOrder) {
    TTesObjRef garden = MakeScene("Garden");
    TTesObjRef first = AddObject(garden), second = AddObject(garden), third = AddObject(garden);
    // Checks the precondition: -1 stands for an object without a sort value of its own, so the
    // scene has to hand the values out itself.
    for (const TTesObjRef& object : {first, second, third})
        ASSERT_EQ(object.GetInt(xn::ObjectCenter), -1);
    THScene scene;
    scene.SetDataObject(garden);
    const float a = SortValue(uint32_t(scene.FindEntityOfObject(first)));
    const float b = SortValue(uint32_t(scene.FindEntityOfObject(second)));
    const float c = SortValue(uint32_t(scene.FindEntityOfObject(third)));
    EXPECT_GT(a, b);
    EXPECT_GT(b, c);
    // The order alone would also hold for values far below zero; this sets the lower bound for the
    // last object.
    EXPECT_GT(c, -1.0f);
}

TEST_F(RunningScenes, AnOwnSortValueAboveTheOnesBehindIsKept) {
    TTesObjRef garden = MakeScene("Garden");
    TTesObjRef front = AddObject(garden), tree = AddObject(garden), back = AddObject(garden);
    // Only the middle object has a value. The one listed before it must be raised above 500 and
    // the one after it must stay below, while 500 itself is not changed.
    tree.SetInt(xn::ObjectCenter, 500, kSetQuiet);
    THScene scene;
    scene.SetDataObject(garden);
    EXPECT_EQ(SortValue(uint32_t(scene.FindEntityOfObject(tree))), 500.0f);
    EXPECT_GT(SortValue(uint32_t(scene.FindEntityOfObject(front))), 500.0f)
        << "not above 500: moved above it";
    EXPECT_LT(SortValue(uint32_t(scene.FindEntityOfObject(back))), 500.0f);
}

TEST_F(RunningScenes, ObjectsFollowTheirListWhileShown) {
    TTesObjRef garden = MakeScene("Garden");
    TTesObjRef stays = AddObject(garden), goes = AddObject(garden);
    THScene scene;
    scene.SetDataObject(garden);
    // Makes the scene hear changes of its data object; the removal and the addition below reach it
    // this way.
    scene.ListenTo(garden);
    const float before = SortValue(uint32_t(scene.FindEntityOfObject(stays)));
    garden.RemoveLink(xn::SceneObjects, goes.GetRef(), true);
    EXPECT_EQ(scene.FindEntityOfObject(goes), -1);
    EXPECT_EQ(scene.GetObjects().size(), 1u);
    TTesObjRef added = AddObject(garden);
    garden.NotifyChanged(xn::SceneObjects);
    // Fatal on failure, because -1 cast to an entity number would make SortValue dereference a
    // null result.
    ASSERT_NE(scene.FindEntityOfObject(added), -1);
    // The new object is last in the list and still lies in front, unlike the first filling of a
    // scene, where earlier objects lie in front of later ones.
    EXPECT_GT(SortValue(uint32_t(scene.FindEntityOfObject(added))), before) << "in front of the others";
}

// What scripts read as the scene's active objects: the shown ones, in the
// scene's order, without one made inactive.
TEST_F(RunningScenes, TheActiveObjectsAreTheShownOnesInOrder) {
    TTesObjRef garden = MakeScene("Garden");
    AddObject(garden);
    AddObject(garden);
    AddObject(garden);
    THScene scene;
    scene.SetDataObject(garden);
    ASSERT_EQ(scene.GetObjects().size(), 3u);
    // Switched off on the running object only; the scene's data still lists all three.
    scene.GetObjects()[1]->SetActive(false);
    const std::vector<TTesObjRef> expected = {scene.GetObjects()[0]->GetDataObject(),
                                              scene.GetObjects()[2]->GetDataObject()};
    EXPECT_EQ(scene.GetActiveObjects(), expected);
}

TEST_F(RunningScenes, BrightnessIsKeptWithinZeroToAHundred) {
    struct Case {
        int32_t written, kept;
        float brightness;
    };
    TTesObjRef garden = MakeScene("Garden");
    THScene scene;
    scene.SetDataObject(garden);
    scene.ListenTo(garden);
    // The corrected number is written back into the data, and the entity gets it divided by 100:
    // 150 is stored as 100 and shown as 1.0, -5 becomes 0 and 0.0, and 40 stays and gives 0.4.
    for (const Case& c : {Case{150, 100, 1.0f}, Case{-5, 0, 0.0f}, Case{40, 40, 0.4f}}) {
        SCOPED_TRACE(c.written);
        garden.SetInt(xn::SceneBrightness, c.written, kSetChanged);
        EXPECT_EQ(garden.GetInt(xn::SceneBrightness), c.kept);
        EXPECT_FLOAT_EQ(TEntityRegistry::Get().Find<RBrightness>(scene.GetEntity())->value, c.brightness);
    }
}

// Remembers a value as the scene's end reaches it.
struct EndProbe : SceneBehaviour {
    TTesObjRef value;
    // A value that no action here sets, so a probe that was never called differs from one that was
    // called too early.
    int32_t seen = -1;
    void EndScene() override { seen = value.GetInt(xn::ValueInt); }
};

TEST_F(RunningScenes, EntryActionsRunOnEnterAndExitActionsBeforeTheEnd) {
    TTesObjRef garden = MakeScene("Garden");
    TTesObjRef value = MakeValue(garden);
    // Type 31 runs on entering and 32 on leaving. Each action writes a number of its own, so the
    // value tells which one ran last.
    SettingAction(garden, xn::SceneActions, 31, value, 1);
    SettingAction(garden, xn::SceneActions, 32, value, 2);
    SettingAction(garden, xn::SceneActions, 0, value, 3); // started by nobody here
    THScene scene;
    scene.SetDataObject(garden);
    EXPECT_EQ(value.GetInt(xn::ValueInt), 0);
    scene.Enter();
    // No UpdateActions call stands between entering and this check, so Enter itself must have run
    // the action's first step.
    EXPECT_EQ(value.GetInt(xn::ValueInt), 1) << "stepped at once";
    auto* probe = new EndProbe;
    probe->value = value;
    scene.GetBehaviours().push_back(probe);
    scene.Leave();
    // An end told before the exit action would show 1 here, and an end never told -1.
    EXPECT_EQ(probe->seen, 2) << "the exit action ran before the behaviour heard of the end";
    // The list is emptied before the probe is released, so the scene, destroyed after this, finds
    // no pointer to it.
    scene.GetBehaviours().clear();
    probe->Release();
    DeleteAllActions();
}

// Counts the registry's calls as the scene's behaviour hears them.
struct UpdateProbe : SceneBehaviour {
    // The seconds are summed and the fixed steps counted, so a lost or doubled call changes the
    // result.
    float seconds = 0.0f;
    int32_t fixedSteps = 0;
    void Update(float elapsed) override { seconds += elapsed; }
    void FixedUpdate() override { ++fixedSteps; }
};

TEST_F(RunningScenes, TheRegistrysUpdatePassesReachTheScenesBehaviours) {
    THScene scene;
    scene.SetDataObject(MakeScene("Garden"));
    auto* probe = new UpdateProbe;
    scene.GetBehaviours().push_back(probe);
    TEntityRegistry& registry = TEntityRegistry::Get();
    // The events are sent to the scene's entity and not called on the scene, which tests the
    // connection between the two.
    registry.SendEvent<TFrameUpdateEvent>(scene.GetEntity(), 0.25f);
    registry.SendEvent<TFixedUpdateEvent>(scene.GetEntity());
    registry.SendEvent<TFixedUpdateEvent>(scene.GetEntity());
    EXPECT_FLOAT_EQ(probe->seconds, 0.25f);
    EXPECT_EQ(probe->fixedSteps, 2);
    // The same THScene and the same entity now show other data. The second frame must still
    // arrive: 0.25 + 0.5 = 0.75.
    scene.SetDataObject(MakeScene("Pond"));
    registry.SendEvent<TFrameUpdateEvent>(scene.GetEntity(), 0.5f);
    EXPECT_FLOAT_EQ(probe->seconds, 0.75f) << "showing another scene keeps the hooks";
    scene.GetBehaviours().clear();
    probe->Release();
}

TEST_F(RunningScenes, TheScrollAreaOfNoExtentIsTheWholeBackground) {
    work.Write("back.png", GradientPng(800, 400));
    struct Case {
        TRect area, completed;
    };
    // Each axis is completed on its own. (10,0,0,0) keeps its left edge 10 and width 0, and only
    // its height becomes the background's 400. An area with a real extent, like the last one, is
    // taken as it stands.
    const std::vector<Case> cases = {
        {TRect(0, 0, 0, 0), TRect(0, 0, 800, 400)},
        {TRect(-1, -1, 1, 1), TRect(0, 0, 800, 400)},
        {TRect(10, 0, 0, 0), TRect(10, 0, 0, 400)},
        {TRect(20, 30, 300, 200), TRect(20, 30, 300, 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.area.x << "," << c.area.y << " " << c.area.width << "x" << c.area.height);
        TTesObjRef garden = MakeScene("Garden");
        garden.SetSprite(xn::SceneSprite, TSprite(wxString::FromStdString(work / "back.png")), kSetQuiet);
        garden.SetRect(xn::SceneScrollableArea, c.area, kSetQuiet);
        THScene scene;
        scene.SetDataObject(garden);
        scene.Enter();
        EXPECT_EQ(TEntityRegistry::Get().Find<RSceneScroll>(scene.GetEntity())->scrollableArea, c.completed);
        // Entering may leave actions behind; they are removed so that the next case starts without
        // them.
        DeleteAllActions();
    }
}

TEST_F(RunningScenes, APendingScrollBeyondTheAreaIsClamped) {
    work.Write("back.png", GradientPng(800, 400));
    // The window's size limits the scroll. Over a background of 800 by 400 the furthest position
    // is 800 - 320 = 480 across, so 900 is cut to 480 and -50 to 0.
    Game().SetPoint(xn::GameWindowResolution, wxPoint(320, 240), kSetQuiet);
    TTesObjRef garden = MakeScene("Garden");
    garden.SetSprite(xn::SceneSprite, TSprite(wxString::FromStdString(work / "back.png")), kSetQuiet);
    THScene scene;
    scene.SetDataObject(garden);
    // Has to be set before Enter, which takes it over once and then puts back (-1,-1), the value
    // for no scroll pending.
    control->GetSceneControl().pendingScroll = wxPoint(900, -50);
    scene.Enter();
    const RSceneScroll& scroll = *TEntityRegistry::Get().Find<RSceneScroll>(scene.GetEntity());
    EXPECT_EQ(scroll.x, 800.0f - 320.0f);
    EXPECT_EQ(scroll.y, 0.0f);
    EXPECT_EQ(control->GetSceneControl().pendingScroll, wxPoint(-1, -1));
}

// A character sent to another scene without a position stands at that
// scene's first object, and leaves the drawing of the scene shown.
TEST_F(RunningScenes, ACharacterMovedToAnotherSceneStandsAtItsFirstObject) {
    TTesObjRef garden = MakeScene("Garden");
    AddObject(garden, wxPoint(15, 25));
    TTesObjRef hall = MakeScene("Hall");
    // The two scenes' first objects lie at different places, so the position the character ends at
    // tells which scene was looked up.
    AddObject(hall, wxPoint(70, 80));
    THCharacter& hero = MakeCurrentCharacter(garden, wxPoint(100, 100));
    THScene scene;
    scene.SetDataObject(garden);
    scene.UpdateCharacters();
    ASSERT_EQ(scene.GetCharacters().size(), 1u);
    TEntityRegistry& registry = TEntityRegistry::Get();
    // Shows that the character belongs to the scene before the move, so the missing components
    // afterwards are the effect of the move.
    EXPECT_NE(registry.Find<ECharacterOnScene>(hero.GetEntity()), nullptr);
    TTesObjRef item = playertest::MakeObject(Root(), eButtons, "Key");
    Game().SetLink(xn::GameUsedItem, item, false);
    // (0,0) counts as no position given, which sends the character to the first object at (70,80).
    // The direction 90 is taken over as it is.
    scene.SetCharacterPosition(hero, hall, wxPoint(0, 0), 90);
    EXPECT_TRUE(hero.GetScene() == hall);
    EXPECT_EQ(hero.GetPosition(), wxPoint(70, 80)) << "the target scene's object, not the shown scene's";
    EXPECT_EQ(hero.GetDirection(), 90);
    EXPECT_TRUE(scene.GetCharacters().empty());
    // Both components have to go: a character still marked as drawable would appear in a scene it
    // is no longer in.
    EXPECT_EQ(registry.Find<ECharacterOnScene>(hero.GetEntity()), nullptr);
    EXPECT_EQ(registry.Find<ERenderable>(hero.GetEntity()), nullptr);
    EXPECT_TRUE(Game().GetLink(xn::GameUsedItem).IsEmpty()) << "the item in hand is dropped";
}

// Showing another scene in the same running scene leaves nothing of the
// former one drawn: its objects go and its characters lose their parent.
TEST_F(RunningScenes, ShowingAnotherSceneClearsTheObjectsAndCharactersOfTheFormer) {
    TTesObjRef garden = MakeScene("Garden");
    AddObject(garden, wxPoint(15, 25));
    THCharacter& hero = MakeCurrentCharacter(garden, wxPoint(100, 100));
    THScene scene;
    scene.SetDataObject(garden);
    scene.UpdateCharacters();
    TEntityRegistry& registry = TEntityRegistry::Get();
    // Fatal checks of the starting state; without them the test could pass although nothing had
    // been attached to the scene.
    ASSERT_EQ(registry.Find<EParent>(hero.GetEntity())->parent, int32_t(scene.GetEntity()));
    ASSERT_EQ(scene.GetObjects().size(), 1u);
    scene.SetDataObject(MakeScene("Hall"));
    EXPECT_TRUE(scene.GetObjects().empty());
    // The character itself lives on in the control and only loses its parent. -1 means that it has
    // none.
    EXPECT_EQ(registry.Find<EParent>(hero.GetEntity())->parent, -1);
}

TEST_F(RunningScenes, APositionOnTheSameSceneIsWrittenToTheCharacter) {
    TTesObjRef garden = MakeScene("Garden");
    THCharacter& hero = MakeCurrentCharacter(garden, wxPoint(100, 100));
    THScene scene;
    scene.SetDataObject(garden);
    // An empty scene reference leaves the character in the scene where it is.
    scene.SetCharacterPosition(hero, TTesObjRef(), wxPoint(40, 60), -1);
    EXPECT_EQ(hero.GetPosition(), wxPoint(40, 60));
    // The running character and the stored field must agree, as the field is what other code reads
    // from the data.
    EXPECT_EQ(hero.GetPoint(xn::CharacterPosition), wxPoint(40, 60));
}

// Leaving one area and entering another in the same step: the leaving
// actions first. An area action for another character does not run.
TEST_F(RunningScenes, ActionAreasRunTheirActionsWhenCharactersLeaveAndEnter) {
    TTesObjRef garden = MakeScene("Garden");
    // The current scene is set both in the game's data and in the scene control before the areas
    // are built and any character moves.
    Game().SetLink(xn::GameCurrentScene, garden, false);
    control->GetSceneControl().SetCurrentSceneObject(garden); // the active scene
    TTesObjRef order = MakeValue(garden);
    // Makes a rectangular area with one action of type 29 for entering and one of type 30 for
    // leaving. Each action appends its digit to the shared value, so the number read at the end
    // spells the order in which they ran.
    const auto addArea = [&](const TRect& box, int32_t enteredDigit, int32_t leftDigit) {
        TTesObjRef area = Root().CreateObject(eActionAreas, garden, xn::SceneActionAreas, true);
        area.SetPoints(xn::ActionAreaPolygon,
                       TPointList{{box.x, box.y},
                                  {box.x + box.width, box.y},
                                  {box.x + box.width, box.y + box.height},
                                  {box.x, box.y + box.height}},
                       kSetQuiet);
        for (const auto& [type, digit] : {std::pair{29, enteredDigit}, std::pair{30, leftDigit}}) {
            TTesObjRef areaAction = Root().CreateObject(eAreaActions, area, xn::ActionAreaActions, true);
            TTesObjRef action = SettingAction(garden, xn::SceneActions, type, order, 0);
            areaAction.SetLink(xn::AreaActionAction, action, false);
            // SettingAction has already made one part that sets the value. It is turned into a
            // multiplication by 10, and a second part adds the digit: a value of 12 with digit 3
            // gives 120 and then 123.
            TObjectVector parts;
            action.GetLinks(xn::ActionActionParts, 0, parts);
            parts.front().SetInt(xn::ActionPartInt, 3, kSetQuiet); // multiply, then add the digit
            parts.front().SetInt(xn::ActionPartAltInt, 10, kSetQuiet);
            TTesObjRef add = Root().CreateObject(eActionParts, action, xn::ActionActionParts, true);
            add.SetInt(xn::ActionPartCommand, ac::SetValue, kSetQuiet);
            add.SetLink(xn::ActionPartLink, order, false);
            add.SetInt(xn::ActionPartInt, 1, kSetQuiet);
            add.SetInt(xn::ActionPartAltInt, digit, kSetQuiet);
        }
    };
    // The areas meet at x = 100. The character is placed at x = 50 and x = 150, well inside one of
    // them, so the shared edge plays no part.
    addArea(TRect(0, 0, 100, 100), 1, 2);
    addArea(TRect(100, 0, 100, 100), 3, 4);
    // Starts outside both areas, so the first move is an entering without a leaving.
    THCharacter& hero = MakeCurrentCharacter(garden, wxPoint(300, 300));
    // Called after the areas have been added and before the first move, so that both areas are
    // known when the position changes.
    BuildSceneActionAreas(Root());
    // The announced write is what makes the areas notice the character; a quiet one would tell
    // them nothing.
    hero.SetPoint(xn::CharacterPosition, wxPoint(50, 50), kSetChanged);
    UpdateActions(0, false);
    EXPECT_EQ(order.GetInt(xn::ValueInt), 1);
    hero.SetPoint(xn::CharacterPosition, wxPoint(150, 50), kSetChanged);
    UpdateActions(0, false);
    // Finished actions are removed between the two updates, so the second one can run what is
    // still waiting behind them.
    DeleteFinishedActions();
    UpdateActions(0, false);
    // From 1, leaving gives 1 * 10 + 2 = 12 and entering 12 * 10 + 3 = 123. The other order would
    // give 132.
    EXPECT_EQ(order.GetInt(xn::ValueInt), 123) << "left the first, then entered the second";
    // Actions and areas are kept outside the fixture, so both are emptied here for the tests that
    // follow.
    DeleteAllActions();
    ClearSceneActionAreas();
}

} // namespace
