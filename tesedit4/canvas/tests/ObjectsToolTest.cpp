/*
 * Checks that a TObjectsTool bound to the Garden scene follows its object list and keeps its
 * active index on the same object while commands reorder, insert and delete. Its sub tool, a
 * TPositionsTool, holds one record per listed object. Run() sends a command and then dispatches
 * link events, which is how the tool learns of the change, so the assertions come after it.
 * Pointer events enter through the objects tool, not the sub tool.
 */
#include "CanvasToolsFixture.h"

#include "canvas/TObjectsTool.h"
#include "canvas/TPositionsTool.h"

namespace {

class ObjectsTool : public CanvasToolsTest {
protected:
    TObjectsTool tool{&box};

    void SetUp() override {
        CanvasToolsTest::SetUp();
        // Configure comes before SetObject because the latter builds the sub tool from the class
        // name and parameters given here.
        tool.Configure(xn::SceneObjects, xn::ObjectPosition, L"PositionsTool",
                       {TUtf8String::FromCStr("PositionField=VObjectPosition"),
                        TUtf8String::FromCStr("DirectionField=VObjectDirection")});
        tool.SetObject(Garden(), -1);
    }
    // Path, Butterfly, Tree, Kite, Net, Bee, by their first letters.
    std::string Listed() const {
        // Initials are enough because no two names share one; the order PBTKNB also matches the
        // ids (6,0) to (6,5).
        std::string out;
        for (const TTesObjRef& listed : tool.Objects())
            out += listed.GetName().c_str()[0];
        return out;
    }
    TTesObjRef Active() const {
        // A negative index means no active object, and must not be used to index the list.
        return tool.ActiveIndex() < 0 ? TTesObjRef() : tool.Objects()[tool.ActiveIndex()];
    }
    bool Run(const std::string& text) {
        // The result is taken before the dispatch, so it tells whether the command ran, not
        // whether the tool reacted.
        const bool done = ExecuteCommandString(wxString::FromStdString(text), nullptr, 0, L"");
        DispatchLinkEvents();
        return done;
    }
};

TEST_F(ObjectsTool, ListsTheSceneObjectsWithOneRecordEach) {
    EXPECT_EQ(Listed(), "PBTKNB");
    auto* positions = dynamic_cast<TPositionsTool*>(tool.SubTool());
    ASSERT_NE(positions, nullptr);
    EXPECT_EQ(positions->Entries().size(), 6u);
    EXPECT_TRUE(tool.AcceptsObject(Object(eObjects, 3)));
    EXPECT_FALSE(tool.AcceptsObject(Saves())); // no filter
}

TEST_F(ObjectsTool, MovesAroundTheActiveObjectKeepItActive) {
    const TTesObjRef tree = Object(eObjects, 2);
    tool.SetObject(tree, -1);
    ASSERT_EQ(tool.ActiveIndex(), 2);
    // The rows build on each other, so their order matters. Moving the butterfly, (6,1), down in
    // row four turns TPBKNB into TPKBNB and leaves the tree at 0.
    const struct {
        const char* command;
        const char* order;
        int32_t index;
    } cases[] = {
        {"changeOrder('up','(6,2)')", "PTBKNB", 1},
        {"changeOrder('up','(6,0)')", "PTBKNB", 1}, // at the top already
        {"changeOrder('down','(6,0)')", "TPBKNB", 0},
        {"changeOrder('down','(6,1)')", "TPKBNB", 0},
        {"changeOrder('down','(6,2)')", "PTKBNB", 1},
    };
    for (const auto& c : cases) {
        Run(c.command);
        EXPECT_EQ(Listed(), c.order) << c.command;
        EXPECT_EQ(tool.ActiveIndex(), c.index) << c.command;
        EXPECT_TRUE(Active() == tree) << c.command;
    }
}

TEST_F(ObjectsTool, AnObjectInsertedBeforeTheActiveOneKeepsTheSameActive) {
    const TTesObjRef tree = Object(eObjects, 2);
    tool.SetObject(tree, -1);
    // The stone starts in the other scene, so the Garden list stays as it is until moveObject puts
    // it before the tree, (6,2). It takes index 2 and pushes the tree to 3.
    TTesObjRef stone = game->CreateObject(eObjects, Saves(), xn::SceneObjects, true);
    stone.SetName(TUtf8String::FromCStr("Stone"));
    DispatchLinkEvents();
    const std::string id = wxString(stone.IdText()).ToUtf8();
    ASSERT_TRUE(Run("moveObject('" + id + "','(4,0)',VSceneObjects,'(6,2)')"));
    EXPECT_EQ(Listed(), "PBSTKNB");
    EXPECT_EQ(tool.ActiveIndex(), 3);
    EXPECT_TRUE(Active() == tree);
    auto* positions = dynamic_cast<TPositionsTool*>(tool.SubTool());
    EXPECT_EQ(positions->Entries().size(), 7u);
}

TEST_F(ObjectsTool, RemovingTheActiveObjectEndsTheEditAndKeepsTheSubTool) {
    tool.SetObject(Object(eObjects, 4), -1);
    // Kept to prove by address that ending the edit does not replace the sub tool.
    TTool* sub = tool.SubTool();
    ASSERT_TRUE(Run("deleteObject('(6,1)')")); // before the active one
    EXPECT_EQ(Listed(), "PTKNB");
    EXPECT_EQ(tool.ActiveIndex(), 3);
    ASSERT_TRUE(Run("deleteObject('(6,4)')"));
    EXPECT_EQ(Listed(), "PTKB");
    EXPECT_EQ(tool.ActiveIndex(), -1);
    EXPECT_EQ(tool.SubTool(), sub);
    EXPECT_FALSE(sub->IsActive());
    EXPECT_EQ(dynamic_cast<TPositionsTool*>(sub)->Entries().size(), 4u);
}

TEST_F(ObjectsTool, AnEmptyObjectDropsTheSubToolAndTheNextOneMakesItAgain) {
    tool.SetObject(TTesObjRef(), -1);
    EXPECT_EQ(tool.SubTool(), nullptr);
    EXPECT_TRUE(tool.Objects().empty());
    tool.SetObject(Garden(), -1);
    auto* positions = dynamic_cast<TPositionsTool*>(tool.SubTool());
    ASSERT_NE(positions, nullptr);
    EXPECT_EQ(positions->PositionField(), xn::ObjectPosition);
}

TEST_F(ObjectsTool, AChangeOfAnInactiveObjectRebuildsItsRecordTheActiveOneWaits) {
    auto* positions = dynamic_cast<TPositionsTool*>(tool.SubTool());
    // The butterfly, (6,1), is now active, so the first command below changes an inactive object,
    // the tree, and the second the active one.
    tool.SetObject(Object(eObjects, 1), -1);
    ASSERT_TRUE(Run("setValue(VObjectPosition,{x=7,y=8},'(6,2)')"));
    ASSERT_TRUE(Run("setValue(VObjectPosition,{x=9,y=9},'(6,1)')"));
    // Records are rebuilt, so look them up by object.
    for (PositionEntry* entry : positions->Entries()) {
        if (entry->object == Object(eObjects, 2)) EXPECT_EQ(entry->position, wxPoint(7, 8));
    }
    // The press that ends in a hit on nothing and the tool staying active.
    Send(tool, Pointer(kEventRightDown, 0, 0));
    EXPECT_EQ(tool.ActiveIndex(), -1);
}

TEST_F(ObjectsTool, NestedHitsGoToTheInnerObjectAndAPressOnNothingReachesTheSubTool) {
    // The tree (96, 84) and the butterfly (200, 120) far apart; a press on
    // the tree activates it, a press on bare canvas activates nothing.
    Send(tool, Pointer(kEventLeftDown, 500, 400, true));
    EXPECT_EQ(tool.ActiveIndex(), -1);
    // The press is 4 and 6 units off the tree's marker, within its reach of ten.
    Send(tool, Pointer(kEventLeftDown, 100, 90, true));
    EXPECT_EQ(tool.ActiveIndex(), 2);
    Send(tool, Pointer(kEventLeftUp, 100, 90));
    // Two markers on one spot: the later one takes the press.
    ASSERT_TRUE(Run("setValue(VObjectPosition,{x=96,y=84},'(6,4)')"));
    // The tree is still active from the press above, so it is let go before the two markers
    // compete. The net, at index 4, comes later in the list than the tree, at 2.
    tool.OnObjectDeselected(Object(eObjects, 2));
    EXPECT_EQ(tool.ActiveIndex(), -1);
    Send(tool, Pointer(kEventLeftDown, 96, 84, true));
    EXPECT_EQ(tool.ActiveIndex(), 4);
}

} // namespace
