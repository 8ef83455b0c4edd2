// addLink and removeLink: where a reference goes, and that the undo puts the
// field back as it was, a single link's old value and a list's order included.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CommandsFixture.h"
#include "data/store/TTesObjRef.h"

namespace {

// Runs addLink and removeLink on the game's item list and on its single first-scene link, then
// checks undo and redo. SetUp makes five objects directly, A to E, which the commands address as
// (6,0) to (6,4). Items joins the linked names in list order, so one short string shows both
// content and order.
class LinkCommands : public cmdtest::CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        for (const char* name : {"A", "B", "C", "D", "E"}) items.push_back(Make(eObjects, name));
    }
    std::string Items() {
        TObjectVector linked;
        Game().GetLinkObjects(xn::GameItems, 0, linked);
        std::string names;
        for (const TTesObjRef& object : linked) names += object.GetName().c_str();
        return names;
    }
    std::vector<TTesObjRef> items;
};

TEST_F(LinkCommands, AddLinkAppendsAndItsUndoAndRedoFollow) {
    ASSERT_TRUE(Run("addLink(VGameItems,'(6,0)','')"));
    ASSERT_TRUE(Run("addLink(VGameItems,'(6,1)','')"));
    EXPECT_EQ(Items(), "AB");
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_EQ(Items(), "A");
    ASSERT_TRUE(CommandQueue()->Redo());
    EXPECT_EQ(Items(), "AB");
}

TEST_F(LinkCommands, ARemovedReferenceComesBackAtItsPlace) {
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(Run("addLink(VGameItems,'(6," + std::to_string(i) + ")','')"));
    // C stands at index 2. The undo must give ABCDE; simply appending it again would give ABDEC.
    ASSERT_TRUE(Run("removeLink(VGameItems,'(6,2)','')"));
    EXPECT_EQ(Items(), "ABDE");
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_EQ(Items(), "ABCDE");
    ASSERT_TRUE(CommandQueue()->Redo());
    EXPECT_EQ(Items(), "ABDE");
}

TEST_F(LinkCommands, AddLinkOnASingleLinkIsUndoneToTheOldValue) {
    Make(eScenes, "First", Game(), xn::GameSceneLinks);
    Make(eScenes, "Second", Game(), xn::GameSceneLinks);
    ASSERT_TRUE(Run("setValue(VGameFirstScene,'(4,0)','')"));
    // A single link has room for one target, so the add replaces First by Second. Its undo has to
    // bring First back and not just empty the link.
    ASSERT_TRUE(Run("addLink(VGameFirstScene,'(4,1)','')"));
    EXPECT_STREQ(Game().GetLink(xn::GameFirstScene).GetName().c_str(), "Second");
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_STREQ(Game().GetLink(xn::GameFirstScene).GetName().c_str(), "First");
}

TEST_F(LinkCommands, RemovingAReferenceTheListLacksFailsUnqueued) {
    ASSERT_TRUE(Run("addLink(VGameItems,'(6,0)','')"));
    // D exists but was never linked, so there is nothing to remove and nothing to undo.
    EXPECT_FALSE(Run("removeLink(VGameItems,'(6,3)','')"));
    EXPECT_TRUE(Logged("Failed to remove link '(6,3)' from field VGameItems of target-object \"\""));
    // Without the third argument the command works on the selected object, and none is selected
    // here.
    EXPECT_FALSE(Run("addLink(VGameItems,'(6,0)')"));
    EXPECT_TRUE(Logged("Can't execute 'addLink', there is no currently selected object."));
    // The one entry is the first addLink; neither refused call added another.
    EXPECT_EQ(Queued(), 1u);
}

} // namespace
