// The editor's playing animation: its place in EditableAnimationList and
// the pass hook, frame navigation, the frame-list edits, the first frame's
// still position, and writes to its run-time object that notify without
// marking the project modified (on the demo game).

#include "canvas/EditableAnimationList.h"
#include "canvas/TEditableAnimation.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TEventHandlerInterface.h"
#include "data/store/TTessarlineObject.h"
#include "files/ProjectFiles.h"
#include "render/pictures/TPictureIO.h"
#include "window/WindowList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Records the field ids it is notified of, in order, so that a test can ask whether a write
// reached the listeners.
class FieldWatcher : public TEventHandlerInterface {
public:
    void HandleEvent(int32_t fieldId, TTessarlineObject*) override { fields.push_back(fieldId); }
    std::vector<int32_t> fields;
};

class EditableAnimationTest : public ::testing::Test {
protected:
    TTessarlineGame root;

    TTesObjRef MakeAnimation(int32_t frames) {
        TTesObjRef animation = root.CreateObject(eAnimations, TTesObjRef(), -1, true);
        TSpriteList sprites;
        for (int32_t i = 0; i < frames; ++i)
            sprites.emplace_back(wxString::FromStdString("frame" + std::to_string(i) + ".png"));
        animation.SetSprites(xn::AnimationSprites, sprites, kSetQuiet);
        animation.SetInt(xn::AnimationPause, 100, kSetQuiet);
        // Stored as 2 so that a test can tell the editor's endless looping, reported as 0 loops,
        // from the animation's own count.
        animation.SetInt(xn::AnimationNumberOfLoops, 2, kSetQuiet);
        return animation;
    }
    // Pairs a new run-time object with its animation and starts it. The caller owns the result,
    // and destroying it also takes it off EditableAnimationList.
    std::unique_ptr<TEditableAnimation> Play(int32_t frames) {
        const TTesObjRef animation = MakeAnimation(frames);
        const TTesObjRef active = root.CreateActiveObject(eActiveAnimations, animation);
        auto playing = std::make_unique<TEditableAnimation>(active, animation);
        playing->Start(false, 100.0f);
        return playing;
    }
    // The index is not checked here, and a negative one would turn into a huge size_t, so pass
    // only frames that exist.
    static TPictureIO* Frame(TEditableAnimation& a, int32_t n) { return a.GetFrame(size_t(n)); }
};

TEST_F(EditableAnimationTest, TheListHoldsTheLiveInstancesInOrderAndThePassHookAdvancesThem) {
    auto a = Play(2);
    auto b = Play(2);
    auto c = Play(2);
    // Counted from the end, so that instances already in the list do not matter. With only these
    // three, before is 3, and once b is gone a stands at 0 and c at 1.
    const size_t before = EditableAnimationList().size();
    b.reset();
    ASSERT_EQ(EditableAnimationList().size(), before - 1);
    EXPECT_EQ(EditableAnimationList()[before - 3], a.get());
    EXPECT_EQ(EditableAnimationList()[before - 2], c.get());
    const int32_t elapsedA = a->GetElapsed();
    AdvanceEditableAnimations(40);
    EXPECT_EQ(a->GetElapsed(), elapsedA + 40);
    EXPECT_EQ(c->GetElapsed(), elapsedA + 40);
}

TEST_F(EditableAnimationTest, ItLoopsForEverAndIsPlayableUntilToldOtherwise) {
    auto a = Play(2);
    EXPECT_EQ(a->GetLoops(), 0);
    EXPECT_FALSE(a->IsLastLoop());
    // At one frame a step, ten steps over two frames make five rounds, well beyond the two loops
    // the animation stores.
    for (int i = 0; i < 10; ++i) {
        a->AddElapsed(150);
        a->NextFrame(false);
    }
    EXPECT_FALSE(a->IsInactive());
    EXPECT_TRUE(a->IsPlayable());
    a->SetPlayable(false);
    EXPECT_FALSE(a->IsPlayable());
}

TEST_F(EditableAnimationTest, NavigationStaysInsideTheFrames) {
    // An index of -1 means no current frame. Stepping on from it reaches frame 0, while a step
    // past either end stays where it is.
    struct Case {
        int32_t from;
        void (TEditableAnimation::*go)();
        int32_t to;
    };
    const Case cases[] = {
        {-1, &TEditableAnimation::GotoNextFrame, 0},    {3, &TEditableAnimation::GotoNextFrame, 3},
        {0, &TEditableAnimation::GotoPreviousFrame, 0}, {2, &TEditableAnimation::GotoPreviousFrame, 1},
        {2, &TEditableAnimation::GotoFirstFrame, 0},    {0, &TEditableAnimation::GotoLastFrame, 3},
    };
    auto a = Play(4);
    for (const Case& c : cases) {
        a->GotoFrame(c.from);
        (a.get()->*c.go)();
        EXPECT_EQ(a->GetFrameIndex(), c.to) << "from " << c.from;
        EXPECT_EQ(a->GetPicture(), c.to >= 0 ? Frame(*a, c.to) : nullptr);
    }
    // GotoFrame itself does not clamp: index 9 of four frames is kept as it is, and there is
    // simply no picture for it.
    a->GotoFrame(9);
    EXPECT_EQ(a->GetFrameIndex(), 9);
    EXPECT_EQ(a->GetPicture(), nullptr);
}

TEST_F(EditableAnimationTest, DeletingAFrameKeepsTheSamePictureCurrentWhereItStays) {
    struct Case {
        int32_t current, deleted;
        int32_t index;     // the new current index
        int32_t sameAsOld; // the old frame now current, -1 for none
    };
    const Case cases[] = {
        {2, 2, -1, -1},                // the current, not the last: none
        {3, 3, 2, 2},                  // the current last: the new last
        {2, 0, 1, 2},                  // one before: the same picture
        {1, 3, 1, 1},                  // one after: unchanged
        {-1, 1, -1, -1}, {1, 4, 1, 1}, // out of range: nothing
    };
    for (const Case& c : cases) {
        auto a = Play(4);
        // The pictures are noted before the deletion and afterwards compared only as addresses,
        // because the deleted one may no longer exist.
        std::vector<TPictureIO*> old;
        for (int32_t i = 0; i < 4; ++i)
            old.push_back(Frame(*a, i));
        a->GotoFrame(c.current);
        a->DeleteFrame(c.deleted);
        EXPECT_EQ(a->GetFrameIndex(), c.index) << c.current << " deleting " << c.deleted;
        EXPECT_EQ(a->GetPicture(), c.sameAsOld >= 0 ? old[size_t(c.sameAsOld)] : nullptr);
        // The run-time object's last-frame field follows the count: 3 after a deletion, still 4
        // when the index was out of range.
        EXPECT_EQ(a->GetActiveObject().GetInt(xn::AnimationLastFrame), int32_t(a->GetFrameCount()));
    }
}

TEST_F(EditableAnimationTest, InsertingAFrameKeepsTheSamePictureCurrent) {
    struct Case {
        int32_t current, at, index;
        size_t count;
    };
    // Inserting at or before the current frame moves the index up by one, so 2 at 2 becomes 3.
    // Position 4, the count, appends, while 5 and -1 are refused and leave four frames.
    const Case cases[] = {{3, 0, 4, 5}, {1, 4, 1, 5}, {-1, 0, -1, 5},
                          {2, 2, 3, 5}, {2, 5, 2, 4}, {2, -1, 2, 4}};
    for (const Case& c : cases) {
        auto a = Play(4);
        a->GotoFrame(c.current);
        TPictureIO* before = a->GetPicture();
        a->InsertFrame(c.at, TSprite(wxString(L"new.png")));
        EXPECT_EQ(a->GetFrameIndex(), c.index) << c.current << " inserting at " << c.at;
        EXPECT_EQ(a->GetPicture(), before);
        EXPECT_EQ(a->GetFrameCount(), c.count);
    }
}

TEST_F(EditableAnimationTest, ReloadingAFrameReplacesOnlyAPictureOfAnotherPath) {
    auto a = Play(3);
    a->GotoFrame(1);
    TPictureIO* kept = Frame(*a, 1);
    TSpriteList sprites;
    a->GetAnimationRef().GetSprites(xn::AnimationSprites, sprites);
    sprites[1].SetPause(55);
    sprites[1].SetPosition(wxPoint(3, 4));
    sprites[2] = TSprite(wxString(L"other.png"));
    // ReloadFrame reads from the stored list, so the changed sprites must be written there first.
    a->GetAnimationRef().SetSprites(xn::AnimationSprites, sprites, kSetQuiet);
    a->ReloadFrame(1);
    // Sprite 1 kept its path, so its picture object stays and only takes over the new pause and
    // position. Sprite 2 has another path and gets a new picture.
    EXPECT_EQ(Frame(*a, 1), kept);
    EXPECT_EQ(kept->GetPause(), 55);
    EXPECT_EQ(kept->GetPosition(), wxPoint(3, 4));
    a->ReloadFrame(2);
    EXPECT_EQ(Frame(*a, 2)->GetPath(), wxString(L"other.png"));
    a->ReloadFrame(7); // no such frame: nothing
}

TEST_F(EditableAnimationTest, TheFirstFrameIsPlacedByPositionCentreOffsetAndSize) {
    struct Case {
        float size;
        wxPoint position, centre, offset, expected;
    };
    // The result is the position plus (offset - centre) scaled by the size in per cent. In the
    // first row x is (-5 - 10) * 0.5 = -7.5, rounded to -8; in the second it is 20 + (-5 - 10) =
    // 5.
    const Case cases[] = {
        {50, {0, 0}, {10, 10}, {-5, 0}, {-8, -5}},
        {100, {20, 30}, {10, 10}, {-5, 0}, {5, 20}},
        {200, {0, 0}, {1, 1}, {2, 0}, {2, -2}},
    };
    for (const Case& c : cases) {
        auto a = Play(2);
        TTesObjRef animation = a->GetAnimationRef();
        animation.SetPoint(xn::AnimationPosition, c.position, kSetQuiet);
        animation.SetPoint(xn::AnimationCenter, c.centre, kSetQuiet);
        // The offset is set on the loaded picture, not in the stored sprite list, so that is where
        // PositionFirstFrame has to read it.
        Frame(*a, 0)->SetPosition(c.offset);
        TTesObjRef active = a->GetActiveObject();
        active.SetFloat(xn::AnimationSize, c.size, kSetQuiet);
        EXPECT_EQ(a->PositionFirstFrame(), Frame(*a, 0));
        EXPECT_EQ(active.GetPoint(xn::AnimationCurrentSpritePos), c.expected) << c.size;
    }
    auto empty = Play(0);
    EXPECT_EQ(empty->PositionFirstFrame(), nullptr);
}

TEST(EditableAnimationDemo, PlayingWritesNotifyButLeaveTheDemoProjectUnmodified) {
    InstallProjectFormatHooks();
    TTessarlineGame game;
    const std::string demo = std::string(TES_SOURCE_DIR) + "/data/demo/game.ked";
    ASSERT_TRUE(
        LoadProject(&game, wxString::FromStdString(demo), wxString(), 0, 2, nullptr, nullptr, nullptr));
    TObjectVector animations;
    ASSERT_TRUE(game.GetObjects(eAnimations, animations, true));
    TTesObjRef animation;
    // Without a break the last match is taken. Two frames are needed because one is deleted below
    // and a frame must still be left to go to.
    for (const TTesObjRef& candidate : animations)
        if (candidate.GetListCount(xn::AnimationSprites) >= 2) animation = candidate;
    ASSERT_FALSE(animation.IsEmpty()) << "the demo has an animation of two frames or more";
    // Cleared after loading, so that the checks below see only what playing does.
    game.SetModified(false);

    TTesObjRef active;
    {
        // The guard covers only the creation of the run-time object, which must not count as an
        // edit. Its block ends before playback starts, so the playback writes are tested without
        // it.
        TActiveStateWrite unmarked(animation);
        active = game.CreateActiveObject(eActiveAnimations, animation);
    }
    FieldWatcher watcher;
    // The watcher lives on the stack and is registered by address, so it has to be removed again
    // before it goes out of scope.
    active.Get()->AddListener(&watcher, false);
    {
        // The inner block destroys the playing animation before the second check of the modified
        // flag, so its teardown is covered too.
        TEditableAnimation playing(active, animation);
        playing.Start(false, 100.0f);
        playing.GotoFirstFrame();
        playing.GotoNextFrame();
        playing.Activate();
        playing.PositionFirstFrame();
        playing.DeleteFrame(0);
        AdvanceEditableAnimations(500);
        playing.GotoLastFrame();
        EXPECT_FALSE(game.IsModified()) << "a playing canvas puts no \"*\" in the title";
    }
    active.Get()->RemoveListener(&watcher);
    // Proves that the writes were announced: a project left unmodified because nothing was written
    // would fail here.
    EXPECT_NE(std::find(watcher.fields.begin(), watcher.fields.end(), xn::AnimationCurrentSpriteIndex),
              watcher.fields.end());
    EXPECT_FALSE(game.IsModified());
    // A real edit still marks the project.
    animation.SetInt(xn::AnimationPause, animation.GetInt(xn::AnimationPause) + 1, kSetChanged);
    EXPECT_TRUE(game.IsModified());
}

} // namespace
