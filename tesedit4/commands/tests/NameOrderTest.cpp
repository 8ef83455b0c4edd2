// setName and changeOrder: the new name and place, refused calls that queue
// nothing, and undo back to the old name, place and stamp.

#include <string>

#include <gtest/gtest.h>

#include "CommandsFixture.h"
#include "data/store/TTesObjRef.h"

namespace {

// Runs setName, changeOrder and moveObject on a scene, Hall, that holds the objects A to D, and
// checks the captions built for objects. SetUp makes them directly, so the commands address Hall
// as (4,0) and the objects as (6,0) to (6,3). Order joins the names in list order, which makes a
// move and its undo visible as a changed string.
class NameOrder : public cmdtest::CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        scene = Make(eScenes, "Hall", Game(), xn::GameSceneLinks);
        for (const char* name : {"A", "B", "C", "D"}) Make(eObjects, name, scene, xn::SceneObjects);
    }
    std::string Order() {
        TObjectVector objects;
        scene.GetLinkObjects(xn::SceneObjects, 1, objects);
        std::string names;
        for (const TTesObjRef& object : objects) names += object.GetName().c_str();
        return names;
    }
    TTesObjRef scene;
};

TEST_F(NameOrder, ANameAndItsStampComeBackOnUndo) {
    scene.SetStamp(55);
    // The Lua string is in double quotes because the name contains an apostrophe.
    ASSERT_TRUE(Run("setName('(4,0)',\"Don't\")"));
    EXPECT_STREQ(scene.GetName().c_str(), "Don't");
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_STREQ(scene.GetName().c_str(), "Hall");
    EXPECT_EQ(scene.GetStamp(), 55);
}

// A rename to the name the object has changes nothing and is no error.
TEST_F(NameOrder, TheSameNameAgainIsNoError) {
    scene.SetStamp(55);
    // The call succeeds, and the undo after it succeeds too, while name and stamp stay as they
    // were throughout.
    ASSERT_TRUE(Run("setName('(4,0)',\"Hall\")"));
    EXPECT_FALSE(Logged("Failed to execute command"));
    EXPECT_STREQ(scene.GetName().c_str(), "Hall");
    EXPECT_EQ(scene.GetStamp(), 55) << "nothing changed, nothing stamped";
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_STREQ(scene.GetName().c_str(), "Hall");
    EXPECT_EQ(scene.GetStamp(), 55);
}

TEST_F(NameOrder, AnAmountMovesAsFarAsItCanAndTheUndoMovesBackAsFar) {
    // C is at index 2 and can go up only two places, whatever the amount says. The undo must use
    // the two places really moved: going down five would put C behind D.
    ASSERT_TRUE(Run("changeOrder('up','(6,2)',{flags=1,amount=5})"));
    EXPECT_EQ(Order(), "CABD");
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_EQ(Order(), "ABCD");
    // The word is accepted in capitals, and without an amount the object moves one place.
    ASSERT_TRUE(Run("changeOrder('DOWN','(6,0)')"));
    EXPECT_EQ(Order(), "BACD");
}

TEST_F(NameOrder, AWordOtherThanUpOrDownAndAMoveThatCannotHappenQueueNothing) {
    EXPECT_FALSE(Run("changeOrder('sideways','(6,0)')"));
    EXPECT_TRUE(Logged("Invalid order value for 'changeOrder': sideways"));
    // A is first already. A move of no places counts as a failure, so no empty undo step is made.
    EXPECT_FALSE(Run("changeOrder('up','(6,0)')"));
    EXPECT_TRUE(Logged("did not move, nothing changed."));
    EXPECT_EQ(Order(), "ABCD");
    EXPECT_EQ(Queued(), 0u);
}

namespace moves {

TEST_F(NameOrder, AMovedObjectStandsInFrontOfTheNextOneAndComesBackOnUndo) {
    TTesObjRef yard = Make(eScenes, "Yard", Game(), xn::GameSceneLinks);
    Make(eObjects, "X", yard, xn::SceneObjects);
    Make(eObjects, "Y", yard, xn::SceneObjects);
    // SetUp used the ids up to (6,3), so X is (6,4) and Y is (6,5). B goes from Hall to Yard, in
    // front of Y.
    ASSERT_TRUE(Run("moveObject('(6,1)','(4,1)',VSceneObjects,'(6,5)')"));
    TObjectVector inYard;
    yard.GetLinkObjects(xn::SceneObjects, 1, inYard);
    std::string names;
    for (const TTesObjRef& object : inYard) names += object.GetName().c_str();
    EXPECT_EQ(names, "XBY");
    EXPECT_EQ(Order(), "ACD");
    ASSERT_TRUE(CommandQueue()->Undo());
    // B returns to its old second place, not to the end of the list.
    EXPECT_EQ(Order(), "ABCD");
    // This field cannot take an object, so the move is refused and B stays in Hall.
    EXPECT_FALSE(Run("moveObject('(6,1)','(4,1)',VSceneIsMenu)"));
    EXPECT_EQ(Order(), "ABCD");
}

} // namespace moves

// Captions name what the author knows: a sprite by its owner, a way point by
// the scene that holds its way system, the game by its table alone.
TEST_F(NameOrder, CaptionsNameSpritesAndWayPointsByTheirOwners) {
    TTesObjRef hall = Make(eScenes, "Hall", Game(), xn::GameSceneLinks);
    TTesObjRef lamp = Make(eObjects, "Lamp", hall, xn::SceneObjects);
    TTesObjRef sprite = Make(eSprites, "sprite0", lamp, xn::ObjectSprite);
    TTesObjRef ways = Make(eWaySystems, "Ways", hall, xn::SceneWaySystems);
    TTesObjRef point = Make(ePoints, "Point3", ways, xn::WaySystemPoints);
    // Table names are asked from the root, so the expected captions do not depend on their
    // wording. Index -1 stands for the game.
    auto table = [&](int32_t index) { return root->GetSingularName(index, false); };
    struct Case {
        TTesObjRef object;
        std::string caption;
    } cases[] = {
        {Game(), table(-1)},
        {sprite, table(eSprites) + " \"Lamp\""},
        {point, "CmdSetValueWayPointLabelHall"},
        {lamp, table(eObjects) + " \"Lamp\""},
    };
    // The sprite shows Lamp, its parent, in place of sprite0. The way point goes up two levels,
    // past Ways to Hall, and neither Point3 nor Ways appears.
    for (const Case& c : cases) EXPECT_EQ(ObjectCaption(c.object).ToUtf8(), c.caption);
}

} // namespace
