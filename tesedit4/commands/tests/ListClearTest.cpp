// insertValue, removeValue and clearValue: positions, refused calls that
// queue nothing, the empty value of each field type, and their undo.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CommandsFixture.h"
#include "data/store/TTesObjRef.h"

namespace {

// Runs insertValue, removeValue and clearValue on strings, points, sprites, numbers and links. The
// tests follow a common path: set a field up, run a command, compare the field, then undo and
// compare again. Refused calls are checked three ways, by their result, by the logged message and
// by a queue that has not grown. Containers copies the game's string list into plain strings for
// these comparisons.
class ListClear : public cmdtest::CommandsTest {
protected:
    std::vector<std::string> Containers() {
        TStringList texts;
        Game().GetStrings(xn::GameContainers, texts);
        std::vector<std::string> out;
        for (const TUtf8String& t : texts) out.push_back(t.c_str());
        return out;
    }
};

TEST_F(ListClear, InsertingAtTheLengthAppendsAndRemovingThereFails) {
    ASSERT_TRUE(Run("setValue(VGameContainers,{'a','b'},'')"));
    // Index 2 is the length of the list a, b, so c is appended.
    ASSERT_TRUE(Run("insertValue(VGameContainers,'c','',{flags=1,index=2})"));
    // The short key i is accepted in place of index.
    ASSERT_TRUE(Run("insertValue(VGameContainers,'z','',{flags=1,i=0})"));
    EXPECT_EQ(Containers(), (std::vector<std::string>{"z", "a", "b", "c"}));
    const size_t queued = Queued();
    // With four entries the last one that can be removed is index 3. Index 4 is a valid place to
    // insert but holds nothing to remove.
    EXPECT_FALSE(Run("removeValue(VGameContainers,'',{flags=1,index=4})"));
    EXPECT_TRUE(Logged("Index out of bounds."));
    EXPECT_FALSE(Run("insertValue(VGameContainers,'y','',{flags=1,index=9})"));
    EXPECT_EQ(Queued(), queued);
    ASSERT_TRUE(Run("removeValue(VGameContainers,'',{flags=1,index=1})"));
    EXPECT_EQ(Containers(), (std::vector<std::string>{"z", "b", "c"}));
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_EQ(Containers(), (std::vector<std::string>{"z", "a", "b", "c"}));
    // These two undos take back the inserts of z and c, which leaves the value from setValue.
    ASSERT_TRUE(CommandQueue()->Undo());
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_EQ(Containers(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(ListClear, WithoutTheIndexFlagNothingHappens) {
    EXPECT_FALSE(Run("insertValue(VGameContainers,'c','')"));
    EXPECT_TRUE(Logged("Flag 'index' must be specified for insertValue."));
    EXPECT_FALSE(Run("removeValue(VGameContainers,'')"));
    EXPECT_TRUE(Logged("Flag 'index' must be specified for removeValue."));
    // The flag and index are right here; the call is refused because a number does not fit a list
    // of strings.
    EXPECT_FALSE(Run("insertValue(VGameContainers,5,'',{flags=1,index=0})"));
    EXPECT_TRUE(Logged("Wrong argument type (float) for field GameContainers"));
    EXPECT_EQ(Queued(), 0u);
}

TEST_F(ListClear, InsertingAPointRestoresTheStampOnUndo) {
    TTesObjRef lamp = Make(eObjects, "Lamp");
    // The stamp is set by hand to a recognisable value, so the last check can tell an exact
    // restore from a newly given stamp.
    lamp.SetStamp(77);
    // The polygon is empty, so index 0 is also its length and the point is appended.
    ASSERT_TRUE(Run("insertValue(VObjectPolygon,{x=1,y=2},'(6,0)',{flags=1,index=0})"));
    EXPECT_EQ(lamp.GetListCount(xn::ObjectPolygon), 1);
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_EQ(lamp.GetListCount(xn::ObjectPolygon), 0);
    EXPECT_EQ(lamp.GetStamp(), 77);
}

TEST_F(ListClear, ClearedFieldsTakeTheirEmptyValues) {
    TTesObjRef lamp = Make(eObjects, "Lamp");
    lamp.SetPoint(xn::ObjectPosition, wxPoint(5, 6), kSetAlways);
    Game().SetInt(xn::GameFadeDelay, 600, kSetAlways);
    ASSERT_TRUE(Run("clearValue(VGameFadeDelay,'')"));
    // Empty means -1 for this number, and -1 in both coordinates for a point, not 0.
    EXPECT_EQ(Game().GetInt(xn::GameFadeDelay), -1);
    ASSERT_TRUE(Run("clearValue(VObjectPosition,'(6,0)')"));
    EXPECT_EQ(lamp.GetPoint(xn::ObjectPosition).x, -1);
    EXPECT_EQ(lamp.GetPoint(xn::ObjectPosition).y, -1);
    // Undo runs backwards, so the position returns first and the fade delay second.
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_EQ(lamp.GetPoint(xn::ObjectPosition).x, 5);
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_EQ(Game().GetInt(xn::GameFadeDelay), 600);
}

// A float has no empty value: the command would change nothing and make an
// undo step that does nothing.
TEST_F(ListClear, ClearingAFieldWithoutEmptyValueFailsUnqueued) {
    // The field used here is a list of strings; clearValue refuses it as well and does not empty
    // it.
    EXPECT_FALSE(Run("clearValue(VGameContainers,'')"));
    EXPECT_TRUE(Logged("has no empty value, nothing changed."));
    EXPECT_EQ(Queued(), 0u);
}

TEST_F(ListClear, UndoOfAClearedLinkWhoseTargetWentFails) {
    TTesObjRef scene = Make(eScenes, "Hall", Game(), xn::GameSceneLinks);
    ASSERT_TRUE(Run("setValue(VGameFirstScene,'(4,0)','')"));
    ASSERT_TRUE(Run("clearValue(VGameFirstScene,'')"));
    EXPECT_TRUE(Game().GetLink(xn::GameFirstScene).IsEmpty());
    // The scene is deleted directly, past the queue, so the undo of clearValue still remembers
    // (4,0) but can no longer find it. It then reports failure and leaves the link empty.
    scene.DeleteObject();
    EXPECT_FALSE(CommandQueue()->Undo());
    EXPECT_TRUE(Logged("Undo of clearValue failed: could not find linked object '(4,0)'"));
    EXPECT_TRUE(Game().GetLink(xn::GameFirstScene).IsEmpty());
}

// The animation editor's frames are a sprite list.
TEST_F(ListClear, AnimationFramesAreInsertedAndRemovedAsSprites) {
    TTesObjRef walk = Make(eAnimations, "Walk");
    walk.SetSprites(xn::AnimationSprites, {TSprite(L"a.png"), TSprite(L"b.png")}, kSetAlways);
    // The commands need the id as text, so it is built from the id the animation really got.
    const std::string id = "'(" + std::to_string(walk.GetRef().tableIndex) + "," +
                           std::to_string(walk.GetRef().objectId) + ")'";
    ASSERT_TRUE(Run("insertValue(VAnimationSprites,{path='n.png'}," + id + ",{flags=1,index=1})"));
    // After the insert the list is a, n, b; index 0 therefore removes a.png and leaves n, b.
    ASSERT_TRUE(Run("removeValue(VAnimationSprites," + id + ",{flags=1,index=0})"));
    auto paths = [&] {
        TSpriteList sprites;
        walk.GetSprites(xn::AnimationSprites, sprites);
        std::string joined;
        for (const TSprite& sprite : sprites) joined += std::string(sprite.path.c_str()) + " ";
        return joined;
    };
    EXPECT_EQ(paths(), "n.png b.png ");
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_EQ(paths(), "a.png n.png b.png ");
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_EQ(paths(), "a.png b.png ");
    // A sprite has to be given as a table with a path; the bare file name is refused.
    EXPECT_FALSE(Run("insertValue(VAnimationSprites,'n.png'," + id + ",{flags=1,index=0})"));
    EXPECT_TRUE(Logged("Wrong argument type"));
}

} // namespace
