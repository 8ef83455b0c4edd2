// Filters read against data: the condition and step tests, the walks that
// collect objects (also over data whose links lead in a circle), targets
// read from a context object, and the filter of an object's place.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DataLayerFixture.h"
#include "data/store/TTessarline.h"
#include "datalayer/TTesObjFilter.h"
#include "files/ProjectFiles.h"
#include "platform/wxString.h"

namespace {

using dltest::Names;

// Objects are made in the fixture's root and linked to their owners, and filter texts are parsed
// against that root and then run. Matches starts at an object and goes back through its owners,
// CollectObjects starts at the table of the first step and goes forward over the link fields, and
// ResolveTarget and HasTargets start at a given object. Collected objects are mostly compared as
// lists of names, so their order counts.
class FilterEvaluation : public dltest::DataLayerTest {
protected:
    TTesObjFilter Parsed(const std::string& text) {
        TTesObjFilter filter;
        EXPECT_TRUE(filter.Parse(root.get(), text)) << text;
        return filter;
    }
    std::vector<std::string> Collect(const std::string& text, int32_t mode = 0, bool fromFirst = true) {
        TObjectVector out;
        Parsed(text).CollectObjects(out, mode, fromFirst);
        return Names(out);
    }
    // Two scenes of the game, with objects.
    void MakeScenes() {
        // Creation order matters: the collecting tests expect Hall before Yard and Lamp before
        // Door.
        hall = Make(eScenes, "Hall", Game(), xn::GameSceneLinks);
        yard = Make(eScenes, "Yard", Game(), xn::GameSceneLinks);
        lamp = Make(eObjects, "Lamp", hall, xn::SceneObjects);
        door = Make(eObjects, "Door", hall, xn::SceneObjects);
        tree = Make(eObjects, "Tree", yard, xn::SceneObjects);
    }
    TTesObjRef hall, yard, lamp, door, tree;
};

TEST_F(FilterEvaluation, TheEmptyFilterMatchesTableZeroOnly) {
    // Having no steps does not make the filter match everything: Hall is refused, and so is the
    // empty reference.
    TTesObjFilter empty;
    EXPECT_TRUE(empty.Matches(Make(eCharacters, "Hero")));
    EXPECT_FALSE(empty.Matches(Make(eScenes, "Hall")));
    EXPECT_FALSE(empty.Matches(TTesObjRef()));
    EXPECT_EQ(empty.Depth(), 0);
}

TEST_F(FilterEvaluation, ParentTableOfGameOwnedAndOwnerlessObjects) {
    MakeScenes();
    TTesObjRef ownerless = Make(eScenes, "Loose");
    const TTesObjFilter game = Parsed("\\eScenes(ParentTableID=eGame)");
    EXPECT_TRUE(game.Matches(hall));
    EXPECT_TRUE(game.Matches(ownerless));
    const TTesObjFilter scenes = Parsed("\\eObjects(ParentTableID=eScenes)");
    EXPECT_TRUE(scenes.Matches(lamp));
    EXPECT_FALSE(Parsed("\\eObjects(ParentTableID!=4)").Matches(lamp));
}

TEST_F(FilterEvaluation, ConditionsByValueTypeAndOperator) {
    TTesObjRef menu = Make(eScenes, "Menu", Game(), xn::GameSceneLinks);
    menu.SetBool(xn::SceneIsMenu, true, kSetAlways);
    TTesObjRef block = Make(eBlocks, "Block");
    struct Case {
        const char* text;
        TTesObjRef* object;
        bool matches;
    } cases[] = {
        {"\\eScenes(VSceneIsMenu=true)", &menu, true},
        {"\\eScenes(VSceneIsMenu!=true)", &menu, false},
        // A field of another type fails whatever the operator.
        {"\\eScenes(VSceneObjects=true)", &menu, false},
        {"\\eScenes(VSceneObjects!=true)", &menu, false},
        // No text stored equals no operand.
        {"\\eBlocks(VBlockTypeName='')", &block, false},
        {"\\eBlocks(VBlockTypeName!='')", &block, true},
        {"\\eBlocks(VBlockTypeName!='x')", &block, true},
        // Any of them, or all of them.
        {"\\eScenes(VSceneIsMenu=false,ParentTableID=eGame)", &menu, true},
        {"\\eScenes(VSceneIsMenu=false&ParentTableID=eGame)", &menu, false},
        {"\\eScenes(VSceneIsMenu=true&ParentTableID=eGame)", &menu, true},
    };
    // The menu flag is true and the owner is the game, so with VSceneIsMenu=false one of the two
    // conditions holds: enough for the comma, too little for the ampersand.
    for (const Case& c : cases) EXPECT_EQ(Parsed(c.text).Matches(*c.object), c.matches) << c.text;
    // The name is set only now, because the block cases above are about a text that was never
    // stored.
    block.SetStringUtf8(xn::BlockTypeName, TUtf8String::FromCStr("ShaderBehaviour"), kSetAlways);
    EXPECT_TRUE(Parsed("\\eBlocks(VBlockTypeName='ShaderBehaviour')").Matches(block));
    EXPECT_FALSE(Parsed("\\eBlocks(VBlockTypeName='shaderbehaviour')").Matches(block));
}

TEST_F(FilterEvaluation, MatchesFollowsTheOwnersBackToTheFirstStep) {
    MakeScenes();
    TTesObjRef loose = Make(eObjects, "Loose");
    const TTesObjFilter inScenes = Parsed("\\eScenes\\VSceneObjects\\eObjects");
    EXPECT_TRUE(inScenes.Matches(lamp));
    // Loose has no owner to lead back to a scene, and Hall fails at the last step, which wants
    // eObjects.
    EXPECT_FALSE(inScenes.Matches(loose));
    EXPECT_FALSE(inScenes.Matches(hall));
    const TTesObjFilter inMenu = Parsed("\\eScenes(VSceneIsMenu=true)\\VSceneObjects\\eObjects");
    EXPECT_FALSE(inMenu.Matches(lamp));
    hall.SetBool(xn::SceneIsMenu, true, kSetAlways);
    // The same parsed filter now matches: a condition on an earlier step is read from the owner at
    // the time of the call.
    EXPECT_TRUE(inMenu.Matches(lamp));
}

TEST_F(FilterEvaluation, CollectsSceneAfterSceneAndFromTheGameAlone) {
    MakeScenes();
    Make(eObjects, "Loose");
    EXPECT_EQ(Collect("\\eScenes\\VSceneObjects\\eObjects"), (std::vector<std::string>{"Lamp", "Door", "Tree"}));
    EXPECT_EQ(Collect("\\eGame\\VGameSceneLinks\\eScenes"), (std::vector<std::string>{"Hall", "Yard"}));
    EXPECT_EQ(Collect("\\eGame"), (std::vector<std::string>{Game().GetName().c_str()}));
    // Sorted lists in mode 1, stored order in mode 2.
    door.Reorder(0);
    // Moving Door to index 0 changes the order within Hall alone; Tree stays last because Yard is
    // walked after Hall.
    EXPECT_EQ(Collect("\\eScenes\\VSceneObjects\\eObjects", 1), (std::vector<std::string>{"Door", "Lamp", "Tree"}));
}

TEST_F(FilterEvaluation, ALinkStepOverAPlainFieldIsLoggedAndTheWalkGoesOn) {
    MakeScenes();
    EXPECT_TRUE(Collect("\\\\eScenes\\VSceneIsMenu\\eObjects").size() == 2);
    // One message for Hall and one for Yard: the second shows that the first did not end the walk.
    EXPECT_EQ(CountLogged("Invalid field-type (BOOL), expected link(s)."), 2);
}

TEST_F(FilterEvaluation, ARecursiveFilterReachesEveryDepthOncePerPath) {
    TTesObjRef top = Make(eConditions, "Top");
    TTesObjRef middle = Make(eConditions, "Middle", top, xn::ConditionConditions);
    Make(eConditions, "Bottom", middle, xn::ConditionConditions);
    // Each condition in the table starts a walk of its own: Top, Middle, Bottom, then Middle,
    // Bottom, then Bottom. An object is listed once for itself and once for each one above it, so
    // Bottom comes 3 times.
    EXPECT_EQ(Collect("\\\\eConditions\\VConditionConditions\\eConditions"),
              (std::vector<std::string>{"Top", "Middle", "Bottom", "Middle", "Bottom", "Bottom"}));
}

// Damaged data: a list that leads back to an object already on the path
// ends that branch instead of running on without end.
TEST_F(FilterEvaluation, AListLeadingBackToTheWalkedPathEndsTheBranch) {
    TTesObjRef holder = Make(eConditions, "Holder");
    TTesObjRef first = Make(eConditions, "First", holder, xn::ConditionConditions);
    TTesObjRef second = Make(eConditions, "Second", first, xn::ConditionConditions);
    TObjectVector back;
    back.push_back(first);
    ASSERT_TRUE(second.SetLinks(xn::ConditionConditions, back, false));
    const std::vector<std::string> found = Collect("\\\\eConditions\\VConditionConditions\\eConditions");
    // A walk stops when the next object is already on its own path: Holder, First, Second ends
    // before First, and Second, First ends before Second. The path belongs to one walk and not to
    // the whole collection, so First still turns up 3 times.
    EXPECT_EQ(found, (std::vector<std::string>{"Holder", "First", "Second", "First", "Second", "Second", "First"}));
}

TEST_F(FilterEvaluation, TargetsReadFromAContextObject) {
    MakeScenes();
    Make(eWaySystems, "Paths", hall, xn::SceneWaySystems);
    const TTesObjFilter ways = Parsed(".\\eScenes\\VSceneWaySystems\\eWaySystems");
    TObjectVector out;
    // The context object takes the place of the first step: Hall is read alone, Yard fits but
    // holds no way system, and Lamp is of the wrong table.
    EXPECT_TRUE(ways.ResolveTarget(out, hall, 0));
    EXPECT_EQ(Names(out), (std::vector<std::string>{"Paths"}));
    EXPECT_TRUE(ways.HasTargets(hall));
    EXPECT_FALSE(ways.HasTargets(yard));
    EXPECT_FALSE(ways.HasTargets(lamp));
    // The two dots turn the step round: from Lamp back through VSceneObjects to the scene that
    // lists it.
    const TTesObjFilter owner = Parsed("\\eObjects\\..VSceneObjects\\eScenes");
    out.clear();
    EXPECT_TRUE(owner.ResolveTarget(out, lamp, 0));
    EXPECT_EQ(Names(out), (std::vector<std::string>{"Hall"}));
    EXPECT_FALSE(owner.HasTargets(hall));
}

TEST_F(FilterEvaluation, TheFilterOfAnObjectsPlace) {
    MakeScenes();
    // The caller owns the filter it gets, and an empty reference gives null. The path follows the
    // owners up to the game and names tables and link fields, not Hall or Lamp, so Door would give
    // the same text.
    std::unique_ptr<TTesObjFilter> place(TTesObjFilter::FromObject(lamp));
    ASSERT_TRUE(place);
    EXPECT_EQ(place->PathTextUtf8(), "\\eGame\\VGameSceneLinks\\eScenes\\VSceneObjects\\eObjects");
    EXPECT_TRUE(place->Matches(lamp));
    std::unique_ptr<TTesObjFilter> game(TTesObjFilter::FromObject(Game()));
    ASSERT_TRUE(game);
    EXPECT_EQ(game->PathTextUtf8(), "\\eGame");
    EXPECT_EQ(TTesObjFilter::FromObject(TTesObjRef()), nullptr);
}

namespace demo {

// The demo as the editor opens it: the scene objects of every scene, scene
// after scene, in the order the player lays them out.
TEST_F(FilterEvaluation, TheDemosSceneObjectsInThePlayersOrder) {
    InstallProjectFormatHooks();
    ASSERT_TRUE(LoadProject(root.get(), wxString::FromStdString(std::string(TES_SOURCE_DIR) + "/data/demo/game.ked"),
                            wxString(), 0, 2, nullptr, nullptr, nullptr));
    // The expected list is made without a filter: scenes from the table, then the links of each in
    // mode 1, the mode also given to CollectObjects below.
    TObjectVector expected;
    TObjectVector scenes;
    root->GetObjects(eScenes, scenes, true);
    for (const TTesObjRef& scene : scenes) {
        TObjectVector objects;
        scene.GetLinks(xn::SceneObjects, 1, objects);
        expected.insert(expected.end(), objects.begin(), objects.end());
    }
    // Two empty lists would be equal, so a project without scene objects must not get past this
    // point.
    ASSERT_FALSE(expected.empty()) << scenes.size() << " scenes, objects " << root->GetObjectCount(eObjects);
    TObjectVector found;
    Parsed("\\eScenes\\VSceneObjects\\eObjects").CollectObjects(found, 1, true);
    // Names make a mismatch readable; the objects are compared as well, since two of them may
    // share a name.
    EXPECT_EQ(Names(found), Names(expected));
    EXPECT_EQ(found, expected);
}

} // namespace demo

} // namespace
