// The frame list's provider: row texts per provider, moving a frame with
// its property objects in one undo step, deleting frames with their walk
// steps and property objects, and the requests that name no frame.

#include "workspaces/FramesDataProvider.h"

#include "../../window/tests/EditorFixture.h"

#include "data/store/FieldValue.h"
#include "lua/TCommand.h"
#include "lua/TCommandQueue.h"
#include "ui/toolkit/ListBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Each test builds an animation with MakeAnimation, sends the provider a request, and checks the
// result twice: in the stored lists through Order and PropertyFrames, and in the commands through
// CommandsSince. The command queue is shared, so a test reads Next() after the setup and before
// the request; whatever the setup may have queued then stays out of the range.
class FramesDataProviderTest : public EditorDataTest {
protected:
    TTesObjRef animation;
    FramesDataProvider provider;

    // An animation of frames a.png, b.png ... with a property object at each
    // of the given frames.
    void MakeAnimation(int32_t frames, std::vector<int32_t> propertyAt, int32_t walkSteps = 0) {
        animation = Make(eAnimations, "Walk");
        TSpriteList sprites;
        for (int32_t i = 0; i < frames; ++i) sprites.emplace_back(wxString::FromStdString(Path(i)));
        animation.SetSprites(xn::AnimationSprites, sprites, kSetAlways);
        // All walk steps hold the same value, so a test can tell how many are left but not which
        // one went.
        if (walkSteps > 0)
            animation.SetFloats(xn::AnimationWalkSteps, TFloatList(size_t(walkSteps), 3.0f), kSetQuiet);
        // Objects are linked in the order of propertyAt, and PropertyFrames reads them back in
        // link order; that lets a test follow each single object.
        for (int32_t at : propertyAt) {
            TTesObjRef frame = data->CreateObject(eAnimationFrames, animation, xn::AnimationPropertyFrames, true);
            frame.SetInt(xn::AnimationFrameIndex, at, kSetAlways);
        }
        provider.SetAnimation(animation);
    }
    // One letter per frame, because Order keeps just the first byte of each path: frames 0 to 3
    // read as "abcd".
    static std::string Path(int32_t i) { return std::string(1, char('a' + i)) + ".png"; }
    std::string Order() const {
        TSpriteList sprites;
        animation.GetSprites(xn::AnimationSprites, sprites);
        std::string out;
        for (const TSprite& sprite : sprites) out += sprite.GetPath().ToUtf8().substr(0, 1);
        return out;
    }
    // The frame index of each property object, in link order and unsorted: {3, 0, 1, 2} says that
    // the first object now belongs to frame 3.
    std::vector<int32_t> PropertyFrames() const {
        TObjectVector frames;
        animation.GetLinkObjects(xn::AnimationPropertyFrames, 0, frames);
        std::vector<int32_t> out;
        for (const TTesObjRef& frame : frames) out.push_back(frame.GetInt(xn::AnimationFrameIndex));
        return out;
    }
    // The queue's next place; a new command drops the undone ones after it.
    static size_t Next() { return size_t(CommandQueue()->CurrentIndex() + 1); }
    // Call this before Undo: an undo moves Next() back, and the undone commands drop out of the
    // range.
    static std::vector<std::string> CommandsSince(size_t first) {
        std::vector<std::string> out;
        for (size_t i = first; i < Next(); ++i) out.push_back(CommandQueue()->CommandAt(i)->CommandString().ToUtf8());
        return out;
    }
    // Change notices wait until they are dispatched, so they are delivered here, before a test
    // looks at the result.
    static bool Undo() {
        const bool undone = CommandQueue()->Undo();
        DispatchLinkEvents();
        return undone;
    }
};

TEST_F(FramesDataProviderTest, RowsReadTheIndexAndThePathAndEachProviderKeepsItsOwnText) {
    MakeAnimation(3, {});
    ASSERT_EQ(provider.GetCount(false), 3u);
    EXPECT_STREQ(provider.GetItemText(0), "000: a.png");
    FramesDataProvider other;
    TTesObjRef second = Make(eAnimations, "Talk");
    second.SetSprites(xn::AnimationSprites, TSpriteList{TSprite(wxString(L"talk.png"))}, kSetAlways);
    other.SetAnimation(second);
    // Two lists draw in turn: a row asked of one must not change the other's.
    const char* first = provider.GetItemText(2);
    // The text returned here is not needed. The call is made while the first pointer is still
    // held: with a buffer common to both providers, that pointer would now read "000: talk.png".
    other.GetItemText(0);
    EXPECT_STREQ(first, "002: c.png");
    // Past 999 the number keeps all its digits.
    TTesObjRef crowd = Make(eAnimations, "Crowd");
    // 1001 frames make 1000 the last index, the first number wider than the three padded digits.
    crowd.SetSprites(xn::AnimationSprites, TSpriteList(1001, TSprite(wxString(L"x.png"))), kSetAlways);
    other.SetAnimation(crowd);
    EXPECT_STREQ(other.GetItemText(1000), "1000: x.png");
}

TEST_F(FramesDataProviderTest, AMoveIsOneUndoStepThatCarriesThePropertyObjects) {
    struct Case {
        int64_t from;
        int64_t to;
        const char* order;
        std::vector<int32_t> properties; // of objects at 0, 1, 2, 3
        const char* insert;
        const char* remove;
    };
    // The target is a gap in the list as it stands before the move, and the copy goes in before
    // the old entry comes out. From 0 to 4: "abcd" becomes "abcda", then index 0 is removed,
    // giving "bcda". From 3 to 0: "dabcd" comes first, which pushes the old entry to index 4, so 4
    // is removed and not 3.
    const Case cases[] = {
        {0, 4, "bcda", {3, 0, 1, 2}, "index=4", "index=0,flush=true"},
        {3, 0, "dabc", {1, 2, 3, 0}, "index=0", "index=4,flush=true"},
    };
    for (const Case& c : cases) {
        MakeAnimation(4, {0, 1, 2, 3});
        const size_t first = Next();
        provider.MoveItem(c.from, c.to);
        EXPECT_EQ(Order(), c.order) << c.from << " to " << c.to;
        EXPECT_EQ(PropertyFrames(), c.properties) << c.from << " to " << c.to;
        const std::vector<std::string> issued = CommandsSince(first);
        // The index changes of the property objects may stand between the insertion and the
        // removal, so only the first and the last command are pinned down.
        ASSERT_GE(issued.size(), 2u);
        EXPECT_NE(issued.front().find(std::string("insertValue(VAnimationSprites,")), std::string::npos);
        EXPECT_NE(issued.front().find(c.insert), std::string::npos) << issued.front();
        EXPECT_NE(issued.back().find(c.remove), std::string::npos) << issued.back();
        // The step's caption names the animation.
        EXPECT_NE(CommandQueue()->CommandAt(first)->CallerCaption().ToUtf8().find("Walk"), std::string::npos);
        // The rows follow the animation's own notice.
        EXPECT_EQ(std::string(provider.GetItemText(0)).substr(5), std::string(1, c.order[0]) + ".png");
        ASSERT_TRUE(Undo());
        EXPECT_EQ(Order(), "abcd");
        EXPECT_EQ(PropertyFrames(), (std::vector<int32_t>{0, 1, 2, 3}));
        // Being back at the starting place shows that the single undo took the whole move with it.
        EXPECT_EQ(Next(), first);
    }
}

TEST_F(FramesDataProviderTest, AMoveOrADeletionThatNamesNoFrameIssuesNothing) {
    MakeAnimation(4, {1});
    const size_t first = Next();
    // With four frames a source runs from 0 to 3 but a target from 0 to 4, since 4 means behind
    // the last frame. So {4, 0} fails on its source and {0, 5} on its target.
    for (const auto& [from, to] : std::vector<std::pair<int64_t, int64_t>>{{-1, 0}, {4, 0}, {0, 5}, {1, -1}})
        provider.MoveItem(from, to);
    provider.OnSelectionChanged({7, 4});
    provider.DeleteSelected();
    EXPECT_EQ(Next(), first);
    // A refused request must not leave a group open either, even if no command was put into it.
    EXPECT_EQ(CommandQueue()->FindOpenGroup(), nullptr);
    EXPECT_EQ(Order(), "abcd");
}

TEST_F(FramesDataProviderTest, DeletingAFrameTakesItsWalkStepAndPropertyObjectInOneStep) {
    // Frame 2 has a property object that must go with it; the one at frame 5 must stay and move
    // down to 4.
    MakeAnimation(6, {2, 5}, 6);
    const size_t first = Next();
    provider.OnSelectionChanged({2});
    provider.DeleteSelected();
    const std::vector<std::string> issued = CommandsSince(first);
    // The order is fixed: walk step, property object of the deleted frame, index of the later
    // object, and the sprite last.
    ASSERT_EQ(issued.size(), 4u);
    EXPECT_NE(issued[0].find("removeValue(VAnimationWalkSteps,"), std::string::npos) << issued[0];
    EXPECT_NE(issued[1].find("deleteObject("), std::string::npos) << issued[1];
    EXPECT_NE(issued[2].find("setValue(VAnimationFrameIndex,4,"), std::string::npos) << issued[2];
    EXPECT_NE(issued[3].find("removeValue(VAnimationSprites,"), std::string::npos) << issued[3];
    // Marks 1 and 2 stand on the first and last command of the group, which is why one undo below
    // restores everything. A command outside a group has mark 0, as the next test expects.
    EXPECT_EQ(CommandQueue()->CommandAt(first)->Mark(), 1);
    EXPECT_EQ(CommandQueue()->CommandAt(first + 3)->Mark(), 2);
    EXPECT_EQ(Order(), "abdef");
    EXPECT_EQ(PropertyFrames(), std::vector<int32_t>{4});
    EXPECT_EQ(animation.GetListCount(xn::AnimationWalkSteps), 5);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Order(), "abcdef");
    // Sorted because the restored object may return at another place among the links; only the
    // indices matter here.
    std::vector<int32_t> restored = PropertyFrames();
    std::sort(restored.begin(), restored.end());
    EXPECT_EQ(restored, (std::vector<int32_t>{2, 5}));
    EXPECT_EQ(animation.GetListCount(xn::AnimationWalkSteps), 6);
}

TEST_F(FramesDataProviderTest, SeveralSelectedFramesGoTogetherAndAPlainFrameIsOneCommand) {
    MakeAnimation(5, {});
    const size_t first = Next();
    // Frames b and d. Once b is gone the list is "acde" and d has moved from 3 to 2, the index the
    // second removal must name.
    provider.OnSelectionChanged({1, 3});
    provider.DeleteSelected();
    EXPECT_EQ(Order(), "ace");
    const std::vector<std::string> issued = CommandsSince(first);
    ASSERT_EQ(issued.size(), 2u);
    EXPECT_NE(issued[1].find("index=2"), std::string::npos) << "the second removal names the shifted frame";
    // No walk steps or property objects hang on these frames, so a removal is a single command and
    // needs no group.
    EXPECT_EQ(CommandQueue()->CommandAt(first)->Mark(), 0);
    // The old indices would name other frames now, so the selection has to be empty after a
    // deletion.
    EXPECT_TRUE(provider.GetSelection().empty());
}

} // namespace
