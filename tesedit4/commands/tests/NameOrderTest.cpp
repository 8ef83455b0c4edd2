// setName and changeOrder: the new name and place, refused calls that queue
// nothing, and undo back to the old name, place and stamp.

#include <string>

#include <gtest/gtest.h>

#include "CommandsFixture.h"
#include "data/store/TTesObjRef.h"

namespace {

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
    ASSERT_TRUE(Run("setName('(4,0)',\"Don't\")"));
    EXPECT_STREQ(scene.GetName().c_str(), "Don't");
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_STREQ(scene.GetName().c_str(), "Hall");
    EXPECT_EQ(scene.GetStamp(), 55);
}

TEST_F(NameOrder, AnAmountMovesAsFarAsItCanAndTheUndoMovesBackAsFar) {
    ASSERT_TRUE(Run("changeOrder('up','(6,2)',{flags=1,amount=5})"));
    EXPECT_EQ(Order(), "CABD");
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_EQ(Order(), "ABCD");
    ASSERT_TRUE(Run("changeOrder('DOWN','(6,0)')"));
    EXPECT_EQ(Order(), "BACD");
}

TEST_F(NameOrder, AWordOtherThanUpOrDownAndAMoveThatCannotHappenQueueNothing) {
    EXPECT_FALSE(Run("changeOrder('sideways','(6,0)')"));
    EXPECT_TRUE(Logged("Invalid order value for 'changeOrder': sideways"));
    EXPECT_FALSE(Run("changeOrder('up','(6,0)')"));
    EXPECT_TRUE(Logged("did not move, nothing changed."));
    EXPECT_EQ(Order(), "ABCD");
    EXPECT_EQ(Queued(), 0u);
}

} // namespace
