/*
 * Checks how snoop animations are shared between object records and how dragging one behaves,
 * using the demo project's objects 1 to 3. The fixture makes one record per object through the
 * tool, and two of those records share an animation. A drag writes live to the object and to the
 * shared animation. A normal release puts both back and queues one command, while a drag that is
 * cut off puts them back and queues nothing.
 */
#include "CanvasToolsFixture.h"

#include "canvas/TEditableAnimation.h"
#include "canvas/TSnoopAnimationsTool.h"
#include "data/schema/GameTables.h"

#include <filesystem>
#include <memory>

namespace {

// The butterfly's snoop animation (9,20) stands at (212,92); the tree has
// (9,21); the kite is given the butterfly's.
class SnoopAnimationsTool : public CanvasToolsTest {
public: // the cut-off cases reach the tool and its records
    // Held by pointer so that a test can delete the tool in the middle of a drag and make a new
    // one.
    std::unique_ptr<TSnoopAnimationsTool> tool = std::make_unique<TSnoopAnimationsTool>(&box);
    // Slot 0 is the butterfly, 1 the tree and 2 the kite. A null slot means the record is already
    // gone.
    std::vector<TToolObjectData*> records;
    std::filesystem::path oldDir;

    // The frames' paths are the project's own: they load from its folder.
    void SetUp() override {
        CanvasToolsTest::SetUp();
        oldDir = std::filesystem::current_path();
        std::filesystem::current_path(std::string(TES_SOURCE_DIR) + "/data/demo");
        TTesObjRef kite = Object(eObjects, 3);
        kite.SetLink(xn::ObjectSnoopAnimation, Object(eAnimations, 20), false);
        tool->SetParameter(L"SnoopAnimationPosField", L"VObjectSnoopAnimationPos");
        for (int32_t id : {1, 2, 3})
            records.push_back(tool->CreateObjectData(Object(eObjects, id), xn::ObjectSnoopAnimation));
    }
    // Records go back before the tool is deleted, because the tool frees them. If a test leaves
    // the tool null, the slots must be null too, or this loop would call through a null pointer.
    void TearDown() override {
        for (TToolObjectData* record : records)
            if (record != nullptr) tool->FreeObjectData(record);
        tool.reset();
        std::filesystem::current_path(oldDir);
        CanvasToolsTest::TearDown();
    }
    // Clearing the slot keeps TearDown from freeing the record a second time.
    void Free(size_t at) {
        tool->FreeObjectData(records[at]);
        records[at] = nullptr;
    }
    // The slot must still hold a record, as there is no null check before the cast.
    int32_t IndexOf(size_t at) const {
        return static_cast<SnoopAnimationRecord*>(records[at])->animationIndex;
    }
};

// Three records use two animations. Freeing the butterfly's record leaves the kite holding the
// shared one, so the count stays 2. Freeing the kite's drops it to 1, and the tree's index has to
// move to 0 to keep naming the same animation.
TEST_F(SnoopAnimationsTool, ObjectsShareOneAnimationUntilTheLastOfThemGoes) {
    EXPECT_EQ(tool->AnimationCount(), 2u);
    EXPECT_EQ(IndexOf(0), IndexOf(2));
    Free(0);
    EXPECT_EQ(tool->AnimationCount(), 2u);
    Free(2);
    EXPECT_EQ(tool->AnimationCount(), 1u);
    EXPECT_EQ(IndexOf(1), 0) << "the tree's record follows its animation down";
    EXPECT_EQ(tool->PositionField(), xn::ObjectSnoopAnimationPos);
}

// The record's own index decides what it releases, not the object's link
// of the moment.
TEST_F(SnoopAnimationsTool, FreeingARecordWhoseObjectsLinkChangedReleasesItsOwnAnimation) {
    TTesObjRef tree = Object(eObjects, 2);
    // With the link emptied first, a release that looked the animation up through the object would
    // find nothing and leave the count at 2.
    tree.SetLink(xn::ObjectSnoopAnimation, TTesObjRef(), false);
    Free(1);
    EXPECT_EQ(tool->AnimationCount(), 1u);
    EXPECT_EQ(IndexOf(0), 0);
    EXPECT_EQ(IndexOf(2), 0);
}

TEST_F(SnoopAnimationsTool, ADragFollowsLiveAndTheReleaseRestoresBothBeforeOneCommand) {
    const std::string original = Saved("before.ked");
    TTesObjRef butterfly = Object(eObjects, 1);
    tool->SetObject(butterfly, -1);
    tool->SetActive(true);
    ASSERT_EQ(tool->Selected(), 0);
    ASSERT_FALSE(tool->MouseHit({213.0f, 93.0f}).IsEmpty()) << "the snoop animation's frame";
    const TTesObjRef animation = Object(eAnimations, 20);
    const wxPoint animationAt = animation.GetPoint(xn::AnimationPosition);
    // The press lands one pixel right of and below the animation's corner at (212,92). That offset
    // is kept, so a move to (301,201) puts the corner at (300,200).
    Send(*tool, Pointer(kEventLeftDown, 213, 93, true));
    Send(*tool, Pointer(kEventMove, 301, 201, true));
    EXPECT_EQ(butterfly.GetPoint(xn::ObjectSnoopAnimationPos), wxPoint(300, 200));
    // The live writes bypass the command queue, which stays empty until the release.
    EXPECT_EQ(Queued(), 0u);
    Send(*tool, Pointer(kEventLeftUp, 301, 201));
    EXPECT_EQ(CommandsFrom(0),
              (std::vector<std::string>{"setValue(VObjectSnoopAnimationPos,{x=300,y=200},'(6,1)')"}));
    EXPECT_EQ(animation.GetPoint(xn::AnimationPosition), animationAt) << "the shared animation is put back";
    // Undo gives back the old file only if the command found the original position in place, hence
    // the restore before it.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Saved("after.ked"), original);
}

// The drag's three live writes never outlive it, whichever way it ends.
TEST_F(SnoopAnimationsTool, ACutOffDragPutsItsLiveWritesBack) {
    const std::string original = Saved("before.ked");
    const struct {
        const char* how;
        void (*end)(SnoopAnimationsTool&);
    } cases[] = {
        {"reset", [](SnoopAnimationsTool& test) { test.tool->Reset(); }},
        {"close", [](SnoopAnimationsTool& test) { test.tool->Close(); }},
        {"records rebuilt", [](SnoopAnimationsTool& test) { test.tool->Refresh(); }},
        {"record freed", [](SnoopAnimationsTool& test) { test.Free(0); }},
        {"tool deleted",
         [](SnoopAnimationsTool& test) {
             test.tool.reset();
             test.records.assign(test.records.size(), nullptr); // the tool deleted them
         }},
    };
    const TTesObjRef butterfly = Object(eObjects, 1);
    const TTesObjRef animation = Object(eAnimations, 20);
    // The starting values are read once, before the loop, so a write left behind by one case fails
    // that case and can't become the next one's baseline.
    const wxPoint at = butterfly.GetPoint(xn::ObjectSnoopAnimationPos);
    const wxPoint animationAt = animation.GetPoint(xn::AnimationPosition);
    for (const auto& c : cases) {
        // Earlier cases may have freed record 0 or deleted the tool, so both are made again where
        // needed.
        if (tool == nullptr) tool = std::make_unique<TSnoopAnimationsTool>(&box);
        tool->SetParameter(L"SnoopAnimationPosField", L"VObjectSnoopAnimationPos");
        if (records[0] == nullptr) records[0] = tool->CreateObjectData(butterfly, xn::ObjectSnoopAnimation);
        tool->SetObject(butterfly, -1);
        tool->Refresh();
        tool->SetActive(true);
        ASSERT_GE(tool->Selected(), 0) << c.how;
        Send(*tool, Pointer(kEventLeftDown, 213, 93, true));
        Send(*tool, Pointer(kEventMove, 301, 201, true));
        // Proves that the drag really wrote something, without which the restore checks below
        // would pass for nothing.
        ASSERT_EQ(butterfly.GetPoint(xn::ObjectSnoopAnimationPos), wxPoint(300, 200)) << c.how;
        c.end(*this);
        EXPECT_EQ(butterfly.GetPoint(xn::ObjectSnoopAnimationPos), at) << c.how;
        EXPECT_EQ(animation.GetPoint(xn::AnimationPosition), animationAt) << c.how;
        // A release that arrives after the cut-off must not turn the finished drag into a command.
        if (tool != nullptr) Send(*tool, Pointer(kEventLeftUp, 301, 201));
        EXPECT_EQ(Queued(), 0u) << c.how;
    }
    EXPECT_EQ(Saved("after.ked"), original);
}

// Without a delay the hover outline shows at full strength at once.
TEST_F(SnoopAnimationsTool, TheHoveredFrameIsOutlinedAtFullStrengthWithoutADelay) {
    Send(*tool, Pointer(kEventMove, 213, 93));
    box.calls.clear();
    tool->DrawOverlay(&box);
    ASSERT_FALSE(box.calls.empty());
    // The last call has to end with the outline's two colours and strength 1.0, a text of 17
    // characters.
    EXPECT_EQ(box.calls.back().substr(box.calls.back().size() - 17), "FFFFFF/000000 1.0");
}

} // namespace
