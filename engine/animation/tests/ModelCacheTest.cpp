// Instances and the model cache: sharing by file and animation index, use
// counts, durations, and instances that outlive their model's cache entry.
#include <gtest/gtest.h>

#include "ModelFixtures.h"
#include "ParticleTestSupport.h"
#include "animation/model/T3DModel.h"
#include "animation/model/T3DModelCache.h"
#include "animation/model/T3DModelInstance.h"
#include "data/schema/TTessarlineGame.h"
#include "platform/TUtf8String.h"

using namespace modeltest;

namespace {

wxString Wx(const std::string& text) {
    return wxString::FromUtf8(text.c_str(), text.size());
}

// The cache is one shared object, so each test destroys it at the end and the next starts with no
// models. That happens before the base class takes the renderer down, because cached models own
// framebuffers.
class ModelCacheTest : public GLRendererTest {
protected:
    void SetUp() override {
        Start(wxSize(64, 64), wxSize(64, 64));
        outfit = PlainOutfit(root);
        dir.Write("wave.gltf", TwoBoneGltf());
        dir.Write("cube.obj", CubeObj());
        wave = Wx(dir / "wave.gltf");
        cube = Wx(dir / "cube.obj");
    }
    void TearDown() override {
        T3DModelCache::Destroy();
        GLRendererTest::TearDown();
    }

    // The outfits live in this root, which is declared before the reference and therefore
    // destroyed after it.
    TTessarlineGame root;
    TTesObjRef outfit;
    ScratchDir dir;
    wxString wave;
    wxString cube;
};

// The path alone finds the model; a second outfit does not load the file again. Loading adds no
// use, whereas each GetInstance adds one to the instance and one to its model. Two requests thus
// give 2 and 2, and the releases take the model to 1 and then 0.
TEST_F(ModelCacheTest, TwoOutfitsShareAModelAndOneIndexSharesAnInstance) {
    T3DModelCache& cache = T3DModelCache::Get();
    T3DModel* first = cache.GetOrLoad(wave, outfit, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.GetOrLoad(wave, PlainOutfit(root), false), first);
    ASSERT_TRUE(cache.SetUp(wave));
    EXPECT_FALSE(cache.SetUp(wave)) << "set up once";
    T3DModelInstance* a = cache.GetInstance(wave, 0);
    T3DModelInstance* b = cache.GetInstance(wave, 0);
    ASSERT_EQ(a, b);
    EXPECT_EQ(a->GetUseCount(), 2);
    EXPECT_EQ(first->GetUseCount(), 2);
    EXPECT_EQ(a->GetAnimationName(), wxString(L"wave"));
    EXPECT_EQ(a->GetFramebuffer(), first->GetPictureTarget());
    EXPECT_EQ(a->GetPicture(), first->GetPicture());
    cache.ReleaseInstance(a);
    EXPECT_EQ(first->GetUseCount(), 1);
    cache.ReleaseInstance(b);
    EXPECT_EQ(first->GetUseCount(), 0);
    EXPECT_TRUE(cache.Contains(wave)) << "instance releases never remove a model";
}

// The file has one animation, so index 7 finds none. The instance returned has index -1 and no
// framebuffer, and runs at the default 15 ticks per second. It is not shared, so each request
// needs its own release.
TEST_F(ModelCacheTest, AnIndexBeyondTheAnimationsGetsAnEmptyInstance) {
    T3DModelCache& cache = T3DModelCache::Get();
    cache.GetOrLoad(wave, outfit, false);
    cache.SetUp(wave);
    T3DModelInstance* none = cache.GetInstance(wave, 7);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetAnimationIndex(), -1);
    EXPECT_EQ(none->GetFramebuffer(), nullptr);
    EXPECT_EQ(none->GetTicksPerSecond(), 15.0);
    T3DModelInstance* another = cache.GetInstance(wave, 7);
    EXPECT_NE(another, none) << "a second request makes another";
    EXPECT_EQ(cache.GetInstance(Wx(dir / "WAVE.gltf"), 0), nullptr) << "names are case-sensitive keys";
    cache.ReleaseInstance(none);
    cache.ReleaseInstance(another);
}

TEST_F(ModelCacheTest, DurationsInMillisecondsFollowTheSpeed) {
    struct Case {
        double ticks, fileSpeed, speed;
        int64_t ms;
    };
    // A speed of 0 or below falls back to the file's, and a file speed of 0 to 15. So 30 ticks
    // take 2000 ms at 15, 48 ticks with -5 take 2000 ms at the file's 24, and 1 tick at 3 is 333.3
    // ms, cut to 333.
    const Case cases[] = {{30, 0, 0, 2000}, {25, 0, 10, 2500}, {1, 0, 3, 333}, {48, 24, 0, 2000}, {48, 24, -5, 2000}};
    for (const Case& c : cases) {
        T3DModelInstance instance;
        // The time arithmetic needs no model, so the instance is initialised without one.
        instance.Init(nullptr);
        instance.SetDuration(c.ticks);
        instance.SetTicksPerSecond(c.fileSpeed);
        EXPECT_EQ(instance.GetDurationMs(c.speed), c.ms) << c.ticks << " ticks at " << c.speed;
    }
    T3DModelInstance instance;
    instance.Init(nullptr);
    instance.SetTicksPerSecond(24);
    EXPECT_EQ(instance.GetEffectiveTicksPerSecond(-5), 24.0);
}

TEST_F(ModelCacheTest, DrawsRememberTheFrameBeforeAndPreviewsAgree) {
    T3DModelCache& cache = T3DModelCache::Get();
    cache.GetOrLoad(wave, outfit, false);
    cache.SetUp(wave);
    T3DModelInstance* instance = cache.GetInstance(wave, 0);
    int32_t frame = 3;
    // The last argument is the speed in ticks per second. The importer gives this file's key times
    // in milliseconds, so 1000 plays it in real time.
    instance->Draw(0, &frame, 1000);
    EXPECT_EQ(instance->GetCurrentFrame(), frame);
    instance->DrawPreview(200, 1000);
    EXPECT_EQ(instance->GetPreviousFrame(), instance->GetCurrentFrame());
    EXPECT_TRUE(instance->IsCurrent());
    cache.ReleaseInstance(instance);
}

// Unlike the release of an instance, ReleaseAll removes a model whose count reaches zero. The wave
// goes from 1 to 0 and leaves; the cube goes from 2 to 1 and stays. AddRef returns the new count,
// or 0 for a path that is not cached.
TEST_F(ModelCacheTest, ReleaseAllDropsOneUseOfEveryModel) {
    T3DModelCache& cache = T3DModelCache::Get();
    cache.GetOrLoad(wave, outfit, false);
    cache.GetOrLoad(cube, outfit, false);
    EXPECT_EQ(cache.AddRef(wave), 1);
    EXPECT_EQ(cache.AddRef(cube), 1);
    EXPECT_EQ(cache.AddRef(cube), 2);
    EXPECT_EQ(cache.AddRef(L"elsewhere.obj"), 0);
    cache.ReleaseAll();
    EXPECT_FALSE(cache.Contains(wave));
    ASSERT_TRUE(cache.Contains(cube));
    EXPECT_EQ(cache.GetOrLoad(cube, outfit, false)->GetUseCount(), 1);
}

TEST_F(ModelCacheTest, AFileThatDoesNotLoadIsNotCached) {
    T3DModelCache& cache = T3DModelCache::Get();
    EXPECT_EQ(cache.GetOrLoad(Wx(dir / "absent.obj"), outfit, false), nullptr);
    EXPECT_FALSE(cache.Contains(Wx(dir / "absent.obj")));
    EXPECT_EQ(cache.GetInstance(Wx(dir / "absent.obj"), 0), nullptr);
}

// The instance's use holds the model after its entry has gone, which is why the count is still 1.
// Releasing the instance gives up that last use, so neither may be touched afterwards.
TEST_F(ModelCacheTest, AnInstanceHeldWhenItsModelLeavesTheCacheKeepsTheModelAlive) {
    T3DModelCache& cache = T3DModelCache::Get();
    cache.GetOrLoad(wave, outfit, false);
    cache.SetUp(wave);
    T3DModelInstance* held = cache.GetInstance(wave, 0);
    cache.Remove(wave);
    ASSERT_FALSE(cache.Contains(wave));
    // Under AddressSanitizer any use of a freed model would stop here.
    int32_t frame = 0;
    held->Update(0);
    held->Draw(100, &frame, 0);
    EXPECT_GT(held->GetDurationMs(0), 0);
    EXPECT_NE(held->GetPicture(), nullptr);
    EXPECT_EQ(held->GetModel()->GetUseCount(), 1);
    cache.ReleaseInstance(held);
}

TEST_F(ModelCacheTest, AReloadReplacesTheModelWhileItsInstancesStayUsable) {
    T3DModelCache& cache = T3DModelCache::Get();
    T3DModel* before = cache.GetOrLoad(wave, outfit, false);
    cache.SetUp(wave);
    T3DModelInstance* held = cache.GetInstance(wave, 0);
    // The last argument forces a new load. The new model starts without being set up, while the
    // held instance goes on pointing to the old one.
    T3DModel* after = cache.GetOrLoad(wave, outfit, true);
    ASSERT_NE(after, nullptr);
    EXPECT_FALSE(after->IsSetUp());
    EXPECT_EQ(held->GetModel(), before);
    held->Draw(0, nullptr, 0);
    cache.ReleaseInstance(held);
    // TearDown calls Destroy again, so it has to accept a cache that is already gone.
    T3DModelCache::Destroy();
}

// Everything up to and including the model path's last slash is put before the texture name. The
// name's own backslash is kept, a model path without a slash adds nothing, and a null name gives
// the directory alone.
TEST(ModelTexturePathsTest, TexturePathsResolveAgainstTheModelsDirectory) {
    EXPECT_EQ(ResolveTexturePath(L"d:/m/x.fbx", "tex\\a.png"), wxString(L"d:/m/tex\\a.png"));
    EXPECT_EQ(ResolveTexturePath(L"model.obj", "a.png"), wxString(L"a.png"));
    EXPECT_EQ(ResolveTexturePath(L"d:/m/x.fbx", nullptr), wxString(L"d:/m/"));
}

TEST(ModelTexturePathsTest, PathListsAreQuotedJoinedAndEscaped) {
    EXPECT_EQ(FormatPathList({}), wxString());
    EXPECT_EQ(FormatPathList({TUtf8String(wxString(L"c"))}), wxString(L"'c'"));
    EXPECT_EQ(FormatPathList({TUtf8String(wxString(L"a\\b")), TUtf8String(wxString(L"c"))}),
              wxString(L"'a\\\\b','c'"));
}

} // namespace
