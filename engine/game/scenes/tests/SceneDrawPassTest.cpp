// The draw pass on a recording picture host: what is drawn, in which order,
// in which colour.

#include "game/entities/tests/EntityScope.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TSprite.h"
#include "game/objects/RunningAnimations.h"
#include "game/objects/TCAnimation.h"
#include "game/scenes/SceneSystems.h"
#include "orlin/codegen/ScriptObjects.h"
#include "platform/tests/ScratchDir.h"
#include "render/pictures/TPictureIO.h"
#include "render/tests/PictureFiles.h"
#include "render/tests/support/PictureTestHost.h"
#include "sound/TMoviePlayer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Pictures are told apart by their x position: a test places each at its own x, draws, and
// compares the list of x values the host recorded. That one list shows both what was drawn and in
// which order.
class SceneDrawPassTest : public testing::Test {
protected:
    void SetUp() override {
        host.Install();
        work.Write("p.png", GradientPng(8, 8));
    }

    // A drawable entity whose picture is drawn at (x, 0).
    uint32_t MakeDrawn(int64_t parent, float key, int32_t x) {
        const uint32_t entity = scope.Make(parent, key);
        TSprite sprite{wxString::FromStdString(work / "p.png")};
        sprite.SetPosition(wxPoint(x, 0));
        // The fixture keeps the picture, and the component added next holds just its address.
        pictures.push_back(std::make_unique<TPictureIO>(sprite, false));
        scope.Add(entity, RSprite{pictures.back().get()});
        scope.Add(entity, RColor());
        scope.Add(entity, RTransform());
        scope.Add(entity, ERenderable());
        scope.Add(entity, EActive());
        return entity;
    }

    // Takes the recorded draws in call order and does not sort them, so comparing with a list also
    // checks the order.
    std::vector<int32_t> DrawnXs() const {
        std::vector<int32_t> xs;
        for (const TSpriteDrawScaled& draw : host.scaledDraws)
            xs.push_back(int32_t(draw.x));
        return xs;
    }

    // A running one-frame animation of the picture drawn at (x, 0); without a
    // frame to show when its range lies beyond its one frame.
    TCAnimation* StartAt(int32_t x, bool showing) {
        TTesObjRef data = game.CreateObject(eAnimations, TTesObjRef(), -1, true);
        TSprite sprite{wxString::FromStdString(work / "p.png")};
        sprite.SetPosition(wxPoint(x, 0));
        data.SetSprites(xn::AnimationSprites, TSpriteList{sprite}, kSetQuiet);
        data.SetInt(xn::AnimationPause, 100, kSetQuiet);
        TCAnimation* animation = StartAnimation(data, -1, false, -1, 100.0f);
        // A failed start gives null to the caller, which has to check it before use.
        if (animation == nullptr || showing) return animation;
        TTesObjRef active = animation->GetActiveObject();
        // The range is changed on the running animation's active object after the start. Frames 3
        // to 4 do not exist in a list of one sprite, and the NextFrame call makes the animation
        // step into that range, so that it runs on with nothing to show.
        active.SetInt(xn::AnimationFirstFrame, 3, kSetQuiet);
        active.SetInt(xn::AnimationLastFrame, 4, kSetQuiet);
        animation->NextFrame(true);
        return animation;
    }

    void Draw(uint32_t root) {
        UpdateSceneEntities(0, nullptr);
        // Cleared after the update and before the pass, so the records hold the draws of this one
        // pass and neither those of the update nor of an earlier Draw.
        host.scaledDraws.clear();
        DrawSceneEntities(root);
    }

    // Running animations are not owned by the fixture. They are deleted here, while the game with
    // their data objects still exists, as members are destroyed after TearDown.
    void TearDown() override { DeleteAllAnimations(); }

    ScratchDir work;
    TTessarlineGame game;
    PictureTestHost host;
    std::vector<std::unique_ptr<TPictureIO>> pictures;
    // Declared last and so destroyed first: the entities go before the pictures, the host and the
    // game they refer to.
    EntityScope scope;
};

// The x values repeat the keys to make the expected list readable. 999 is a child of a child and
// 555 has no parent at all, so neither belongs to the pass over root.
TEST_F(SceneDrawPassTest, RootFirstThenChildrenByKeyNeverGrandchildren) {
    const uint32_t root = MakeDrawn(-1, -1.0f, 0);
    // Made before the child with key 120, so that drawing in order of creation would give 300
    // first and fail.
    const uint32_t top = MakeDrawn(root, 300.0f, 300);
    MakeDrawn(root, 120.0f, 120);
    MakeDrawn(top, 1.0f, 999);
    MakeDrawn(-1, 0.0f, 555);
    Draw(root);
    EXPECT_EQ(DrawnXs(), (std::vector<int32_t>{0, 120, 300}));
}

TEST_F(SceneDrawPassTest, InactiveOrUnrenderableEntitiesAreSkipped) {
    const uint32_t root = MakeDrawn(-1, -1.0f, 0);
    // Each child loses one of the two components and keeps the other, which shows that either one
    // missing is enough to leave it out.
    TEntityRegistry::Get().Remove<EActive>(MakeDrawn(root, 1.0f, 10));
    TEntityRegistry::Get().Remove<ERenderable>(MakeDrawn(root, 2.0f, 20));
    Draw(root);
    EXPECT_EQ(DrawnXs(), std::vector<int32_t>{0});
}

TEST_F(SceneDrawPassTest, BrightnessShadesTheColourAndLeavesAlpha) {
    struct Case {
        float brightness;
        RColor color;
        int32_t drawn;
    };
    // Expected colours have red in the lowest byte and cut off fractions: 0.5 * 255 = 127.5
    // becomes 0x7F. In the third case red goes from 1.5 down to 1 and gives 0xFF, green is 0.4 *
    // 1.5 = 0.6 and gives 0x99, and blue stays 0. Clamping by a common factor would have changed
    // green as well.
    const Case cases[] = {
        {1.0f, RColor{1, 1, 1, 0.5f}, 0xFFFFFF},
        {0.5f, RColor{1, 1, 1, 0.5f}, 0x7F7F7F},
        // Brighter than full saturates each channel on its own.
        {1.5f, RColor{1.0f, 0.4f, 0.0f, 0.5f}, 0x0099FF},
        {2.0f, RColor{0.0f, 0.0f, 1.0f, 0.5f}, 0xFF0000},
    };
    for (const Case& c : cases) {
        const uint32_t root = MakeDrawn(-1, -1.0f, 0);
        scope.Add(root, RBrightness{c.brightness});
        *scope.Find<RColor>(root) = c.color;
        Draw(root);
        ASSERT_EQ(host.scaledDraws.size(), 1u);
        EXPECT_EQ(host.scaledDraws[0].colour, c.drawn) << c.brightness;
        EXPECT_FLOAT_EQ(host.scaledDraws[0].alpha, 0.5f);
        // The entity stays in the scope until the fixture ends, so it is made undrawable before
        // the next case creates a new root.
        TEntityRegistry::Get().Remove<ERenderable>(root);
    }
}

TEST_F(SceneDrawPassTest, TransformOfTheEntityGoesWithItsPicture) {
    const uint32_t root = MakeDrawn(-1, -1.0f, 0);
    // Set before Draw, so the value also has to survive the update that Draw runs ahead of the
    // pass.
    scope.Find<RTransform>(root)->matrix[6] = 42.0f;
    Draw(root);
    ASSERT_EQ(host.scaledDraws.size(), 1u);
    EXPECT_EQ(host.scaledDraws[0].matrix[6], 42.0f);
}

// The picture of the root is at 0, its animation's frame at 50, the extra
// animations' at 70 and 80.
TEST_F(SceneDrawPassTest, MainPictureIsTheShowingAnimationElseThePictureThenTheExtraAnimations) {
    struct Case {
        const char* what;
        bool withAnimation;
        bool showing;
        std::vector<int32_t> drawn;
    };
    // The first number is the main picture, 50 for the animation or 0 for the entity's own
    // picture. 70 and 80 follow in each case, as the extra animations do not depend on which of
    // the two was chosen.
    const Case cases[] = {
        {"a showing animation hides the picture", true, true, {50, 70, 80}},
        {"an animation without a frame leaves the picture", true, false, {0, 70, 80}},
        {"the picture alone", false, false, {0, 70, 80}},
    };
    // Started once and shared by the roots of the three cases. The component takes the address of
    // this vector, so it must stay in place while they are drawn.
    std::vector<TCAnimation*> extra{StartAt(70, true), StartAt(80, true)};
    ASSERT_NE(extra[0], nullptr);
    ASSERT_NE(extra[1], nullptr);
    for (const Case& c : cases) {
        const uint32_t root = MakeDrawn(-1, -1.0f, 0);
        if (c.withAnimation) scope.Add(root, RAnimation{StartAt(50, c.showing)});
        scope.Add(root, RAnimations{&extra});
        Draw(root);
        EXPECT_EQ(DrawnXs(), c.drawn) << c.what;
        TEntityRegistry::Get().Remove<ERenderable>(root);
    }
}

} // namespace

namespace {

// Reports to variables of the test through references: how often it was invoked, and whether it
// has been destroyed. Those variables must outlive the object, since its destructor writes to one
// of them.
struct EndCall : ScriptObject {
    EndCall(int32_t& calls, bool& gone) : calls(calls), gone(gone) {}
    ~EndCall() override { gone = true; }
    void Invoke() override { ++calls; }
    int32_t& calls;
    bool& gone;
};

// A video that ends by itself while drawn makes its end call once and lets
// it go, and the entity loses its movie.
TEST_F(SceneDrawPassTest, AnEndedMovieMakesItsEndCallOnce) {
    // The movie component owns its player: the game's destroy hook frees it.
    RegisterComponentHooks();
    const uint32_t root = MakeDrawn(-1, -1.0f, 0);
    auto* player = new TMoviePlayer;
    // The fixture writes no such file, yet Open has to report success here: the movie must come to
    // its end during the draw and not before it.
    ASSERT_TRUE(player->Open("missing-video.ogv"));
    int32_t calls = 0;
    bool gone = false;
    // The test never deletes this object. That it is released is what gone checks after the draw.
    player->finishObject = new EndCall(calls, gone);
    scope.Add(root, RMovie{player});
    Draw(root);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(gone) << "the call is let go after it";
    EXPECT_EQ(TEntityRegistry::Get().Find<RMovie>(root), nullptr);
    // A second pass over the same entity, now without its movie, must leave the count at 1.
    Draw(root);
    EXPECT_EQ(calls, 1);
}

} // namespace
