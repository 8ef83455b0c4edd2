// Running animations of an outfit that wears a 3D model: the model comes
// from the model cache with the outfit's textures, the animation is timed by
// the model animation's length and speed, draws the model's picture with the
// model's origin on its position, fires frame properties on reached model
// frames and gives its instance back when it ends. The model draws on the
// recording back end.

#include "AnimationFixture.h"

#include "animation/model/T3DModel.h"
#include "animation/model/T3DModelCache.h"
#include "animation/model/T3DModelInstance.h"
#include "animation/tests/ModelFixtures.h"
#include "game/actions/RunningActions.h"
#include "platform/tests/LogCapture.h"
#include "platform/tests/ScratchDir.h"
#include "render/tests/RendererTestSupport.h"

#include <cmath>
#include <string>

namespace {

// Plays an outfit's model animation on a recording graphics back end and compares timing, picture,
// reached frames and cache use with what the model instance itself reports. SetUp puts up the back
// end, the renderer and two model files before any animation can start. A test then builds
// animation data with MakeModelAnimation, starts it, and moves it on with Advance and Draw.
// Advance moves the time, but the picture and the reached model frame come from Draw, so a test
// that looks at either has to draw first. TearDown takes things down in order of dependence:
// animations and actions, cached models, and last the renderer with its back end.
class ModelAnimationTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        ResetRenderOptions();
        graphics = new TGraphicsSubSystemRecording;
        SetGraphicsSubSystem(graphics);
        renderer = std::make_unique<TRenderer>(false, 1, false, false, false, wxSize(640, 360));
        TRect viewport;
        // A failed assertion here ends SetUp, and the test framework then skips the test body but
        // still runs TearDown, which therefore has to cope with a half-finished set-up.
        ASSERT_TRUE(renderer->InitSurface(wxSize(64, 64), wxSize(64, 64), viewport));
        work.Write("wave.gltf", modeltest::TwoBoneGltf());
        // The stepped variant has keys at known times. Tests that expect a certain frame index
        // switch the outfit to this file before they start the animation.
        work.Write("steps.gltf", modeltest::TwoBoneGltf(true));
        outfit = modeltest::PlainOutfit(root);
        outfit.SetStringWx(xn::OutfitModel, Path("wave.gltf"), kSetQuiet);
    }
    void TearDown() override {
        AnimationTest::TearDown();
        DeleteAllActions();
        // The models' GPU objects go before the back end does.
        ClearModelCache();
        // The back end goes with the renderer that owns it, so graphics must not be used from here
        // on.
        renderer.reset();
        ResetRenderOptions();
    }

    // The same text serves as the outfit's model field and as the key for asking the model cache,
    // so both have to be built through this method to match.
    wxString Path(const std::string& file) const { return wxString::FromStdString(work / file); }

    // An animation of the outfit playing the model animation index at the
    // speed (0: the model's own) loops times (0 endless).
    TTesObjRef MakeModelAnimation(int32_t index, int32_t speed, int32_t loops, int32_t replay = 0) {
        // The animation is created as a child of the outfit. Its own data holds an index and a
        // speed but no model file; that comes from the outfit.
        TTesObjRef animation = root.CreateObject(eAnimations, outfit, xn::OutfitStandingAnimations, true);
        animation.SetName(TUtf8String::FromCStr("wave"));
        animation.SetInt(xn::AnimationModelAnimIndex, index, kSetQuiet);
        animation.SetInt(xn::AnimationModelAnimSpeed, speed, kSetQuiet);
        animation.SetInt(xn::AnimationNumberOfLoops, loops, kSetQuiet);
        // 0 lets the model time run up and 1 lets it run down from the end, as the replay test
        // shows.
        animation.SetInt(xn::AnimationReplay, replay, kSetQuiet);
        // The drawing test computes its expected frame position from this point, so the two must
        // be changed together.
        animation.SetPoint(xn::AnimationPosition, wxPoint(300, 200), kSetQuiet);
        return animation;
    }

    TGraphicsSubSystemRecording* graphics = nullptr; // the renderer deletes it
    std::unique_ptr<TRenderer> renderer;
    ScratchDir work;
    TTesObjRef outfit;
};

TEST_F(ModelAnimationTest, TheOutfitsModelIsLoadedSetUpAndDrawnAtItsOrigin) {
    // The last argument is a scale in percent: 50 draws at half size, which is where the factor
    // 0.5 further down comes from.
    TCAnimation* animation = StartAnimation(MakeModelAnimation(0, 0, 0), -1, false, -1, 50.0f);
    ASSERT_NE(animation, nullptr);
    ASSERT_TRUE(animation->HasModel());
    EXPECT_FALSE(animation->UsesFrames());
    EXPECT_EQ(animation->GetFrameCount(), 0u);
    EXPECT_TRUE(animation->IsDrawable());
    T3DModelInstance* instance = animation->GetModelAnimation();
    ASSERT_NE(instance->GetModel(), nullptr);
    EXPECT_TRUE(instance->GetModel()->IsSetUp()) << "the running animation prepares the model";
    // The data asked for speed 0, the model's own. After the start the field holds the speed
    // really used, cut to a whole number, and no longer 0.
    EXPECT_EQ(animation->GetAnimationRef().GetInt(xn::AnimationModelAnimSpeed),
              int32_t(instance->GetEffectiveTicksPerSecond(0)))
        << "the effective speed is written back";
    EXPECT_EQ(animation->GetDuration(), int32_t(instance->GetDuration()));

    EXPECT_EQ(animation->GetPicture(), nullptr) << "nothing shows before the first draw";
    animation->Draw(nullptr, -1, 90, nullptr, 1.0f);
    ASSERT_EQ(animation->GetPicture(), instance->GetPicture());
    int32_t x = 0, y = 0;
    // The origin is given in pixels of the full-size picture, so it is halved before it is taken
    // from the position. An origin at (256, 300) would put the frame at (300 - 128, 200 - 150) =
    // (172, 50).
    instance->ProjectOrigin(x, y);
    // The picture's point of the model's origin lies on the position, at half size.
    EXPECT_EQ(animation->GetFramePosition(),
              wxPoint(300 - int32_t(std::lround(x * 0.5)), 200 - int32_t(std::lround(y * 0.5))));
    const TRect bounds = animation->GetModelBounds();
    EXPECT_GT(bounds.width, 0);
    EXPECT_LT(bounds.width, 512) << "tighter than the half-size picture";
}

TEST_F(ModelAnimationTest, APassLastsTheModelAnimationsDurationAtItsSpeed) {
    TCAnimation* animation = StartAnimation(MakeModelAnimation(0, 0, 1), -1, false, -1, 100.0f);
    ASSERT_NE(animation, nullptr);
    const int64_t duration = animation->GetModelAnimation()->GetDurationMs(0);
    // A length of 0 would make the two steps below prove nothing about the end of a pass.
    ASSERT_GT(duration, 0);
    Advance(*animation, int32_t(duration));
    EXPECT_FALSE(animation->IsInactive()) << "the pass ends after its length, not at it";
    Advance(*animation, 1);
    EXPECT_TRUE(animation->IsInactive());
}

TEST_F(ModelAnimationTest, StartingTheAnimationTheModelPlaysKeepsItsTime) {
    TCAnimation* animation = StartAnimation(MakeModelAnimation(0, 0, 0), -1, false, -1, 100.0f);
    ASSERT_NE(animation, nullptr);
    Advance(*animation, 300);
    // Start is called on the animation that is already running. Starting over would put the
    // elapsed time back to 0 instead of leaving it at 300.
    animation->Start(false, 100.0f);
    EXPECT_EQ(animation->GetElapsed(), 300);
}

// The steps' keys lie at 0, 0.5 and 1 s: the frame reached is the key.
TEST_F(ModelAnimationTest, BackwardReplayRunsTheModelTimeDownFromTheEnd) {
    outfit.SetStringWx(xn::OutfitModel, Path("steps.gltf"), kSetQuiet);
    struct Case {
        int32_t replay;
        bool reverse;
        int32_t frame;
    };
    // At 300 ms a forward run stands at 0.3 s, past the key at 0 only, so frame 0. With replay 1
    // the time is 1 - 0.3 = 0.7 s, past the key at 0.5 s, so frame 1. The two cases with reverse
    // set give the same frames as those without it: for a model the replay field alone decides the
    // direction.
    for (const Case& c : {Case{0, false, 0}, Case{1, false, 1}, Case{1, true, 1}, Case{0, true, 0}}) {
        // The animation of the previous case must be gone, or two would run on the same outfit.
        DeleteAllAnimations();
        TCAnimation* animation =
            StartAnimation(MakeModelAnimation(0, 0, 0, c.replay), -1, c.reverse, -1, 100.0f);
        ASSERT_NE(animation, nullptr);
        Advance(*animation, 300);
        animation->Draw(nullptr, -1, 0, nullptr, 1.0f);
        EXPECT_EQ(animation->GetCurrentFrameIndex(), c.frame)
            << "replay " << c.replay << " reverse " << c.reverse;
    }
}

TEST_F(ModelAnimationTest, AFramePropertyFiresOnceWhenADrawReachesItsFrame) {
    outfit.SetStringWx(xn::OutfitModel, Path("steps.gltf"), kSetQuiet);
    TTesObjRef data = MakeModelAnimation(0, 0, 0);
    TTesObjRef property = root.CreateObject(eAnimationFrames, data, xn::AnimationPropertyFrames, true);
    // The index counts from 0, while the text looked for below counts from 1: index 1 shows up as
    // "Frame #2".
    property.SetInt(xn::AnimationFrameIndex, 1, kSetQuiet);
    // The action starts without a name. Firing the property leaves the frame's text in that name,
    // which is how the test sees that it fired.
    TTesObjRef action = root.CreateObject(eActions, TTesObjRef(), -1, true);
    property.SetLink(xn::AnimationFrameAction, action, false);
    TCAnimation* animation = StartAnimation(data, -1, false, -1, 100.0f);
    ASSERT_NE(animation, nullptr);
    const auto actionName = [&action] { return action.GetName().ToWx().ToUtf8(); };
    // 600 ms lies past the key at 0.5 s, so by time alone frame 1 is due. Without a draw the
    // property still has to wait.
    Advance(*animation, 600);
    EXPECT_EQ(actionName().find("Frame #"), std::string::npos) << "not before a draw reached the frame";
    animation->Draw(nullptr, -1, 0, nullptr, 1.0f);
    Advance(*animation, 10);
    EXPECT_NE(actionName().find("Frame #2"), std::string::npos) << actionName();
    // A known name replaces the trace of the first firing, so that a second one would show. At 620
    // ms the model is still in frame 1.
    action.SetName(TUtf8String::FromCStr("again"));
    Advance(*animation, 10);
    EXPECT_EQ(actionName(), "again") << "the same frame fires once";
}

TEST_F(ModelAnimationTest, AnEndedAnimationGivesItsInstanceBack) {
    const wxString model = Path("wave.gltf");
    TCAnimation* animation = StartAnimation(MakeModelAnimation(0, 0, 0), -1, false, -1, 100.0f);
    ASSERT_NE(animation, nullptr);
    T3DModelCache& cache = T3DModelCache::Get();
    ASSERT_TRUE(cache.Contains(model));
    // AddRef returns the count including the new use, so one is taken off to get the uses before
    // it. Here it returns 2: the animation's use and the test's own.
    const int32_t inUse = cache.AddRef(model) - 1;
    EXPECT_EQ(inUse, 1);
    DeleteAllAnimations();
    // Traced on: the count was 2, deleting the animation makes it 1, this AddRef makes it 2, and 2
    // - 1 is again 1. Had the animation kept its use, the result would be 2.
    EXPECT_EQ(cache.AddRef(model) - 1, inUse) << "our own use stays, the animation's is given back";
    // The two uses the test took are still open here. Clearing drops the model regardless of them.
    ClearModelCache();
    EXPECT_FALSE(T3DModelCache::Get().Contains(model));
}

TEST_F(ModelAnimationTest, AModelThatCannotBeLoadedLeavesNeitherModelNorFrames) {
    outfit.SetStringWx(xn::OutfitModel, Path("missing.gltf"), kSetQuiet);
    TCAnimation* animation = StartAnimation(MakeModelAnimation(0, 0, 0), -1, false, -1, 100.0f);
    ASSERT_NE(animation, nullptr) << "an outfit's model animation may start without its model";
    EXPECT_FALSE(animation->HasModel());
    EXPECT_EQ(animation->GetFrameCount(), 0u);
    // With neither model nor frames there is no length to reach, so even 5 s must leave the
    // animation active and without a picture.
    Advance(*animation, 5000);
    animation->Draw(nullptr, -1, 0, nullptr, 1.0f);
    EXPECT_FALSE(animation->IsInactive());
    EXPECT_EQ(animation->GetPicture(), nullptr);
}

} // namespace
