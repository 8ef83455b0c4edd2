// A scene of 2000 animated objects, updated and drawn each frame (animations,
// the scene update pass, the draw pass through the pictures and the 2D
// renderer), against the hand-batched draw of the renderer's sprite
// benchmark: the same 2000 sprites of 16 pictures, one upload and 16 indexed
// draws a frame. Each object's animation cycles through the 16 pictures, one
// a frame, starting at its own. Goal: at most 1.3. Needs a display: run the
// benchmark program under xvfb-run.

#include "PairedBench.h"
#include "SpriteSceneBench.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "game/objects/RunningAnimations.h"
#include "game/objects/TCAnimation.h"
#include "game/objects/TObject.h"
#include "game/scenes/SceneSystems.h"
#include "game/scenes/THScene.h"
#include "platform/Log.h"
#include "platform/tests/ScratchDir.h"
#include "render/tests/PictureFiles.h"

#include <benchmark/benchmark.h>

namespace {

using namespace spritebench;

constexpr int32_t kFrameTime = 40;

struct AnimatedScene {
    ScratchDir pictures;
    TTessarlineGame root;
    std::unique_ptr<THScene> scene;

    // The same pictures as the sprite scene's: green 255, red by index.
    void WritePictures() {
        for (int p = 0; p < kPictures; ++p) {
            PngSpec spec;
            spec.width = spec.height = kSize;
            for (int i = 0; i < kSize * kSize; ++i)
                spec.rows.insert(spec.rows.end(), {uint8_t(p * 16), 255, 255, 255});
            pictures.Write("p" + std::to_string(p) + ".png", EncodePng(spec));
        }
    }

    TTesObjRef MakeObject(const TTesObjRef& sceneData, const TRectF& place, const TSpriteList& frames) {
        TTesObjRef object = root.CreateObject(eObjects, sceneData, xn::SceneObjects, true);
        TTesObjRef animation = root.CreateObject(eAnimations, object, xn::ObjectAnimations, true);
        animation.SetSprites(xn::AnimationSprites, frames, kSetQuiet);
        animation.SetInt(xn::AnimationPause, kFrameTime, kSetQuiet);
        animation.SetInt(xn::AnimationNumberOfLoops, 0, kSetQuiet);
        animation.SetPoint(xn::AnimationPosition, wxPoint(int32_t(place.x), int32_t(place.y)), kSetQuiet);
        object.SetLink(xn::ObjectAnimation, animation, false);
        return object;
    }

    void Build(const SpriteScene& sprites) {
        WritePictures();
        TSpriteList frames;
        for (int p = 0; p < kPictures; ++p)
            frames.emplace_back(wxString::FromStdString(pictures / ("p" + std::to_string(p) + ".png")));
        TTesObjRef sceneData = root.CreateObject(eScenes, TTesObjRef(), -1, true);
        for (int i = 0; i < kSprites; ++i)
            MakeObject(sceneData, sprites.places[size_t(i)], frames);
        scene = std::make_unique<THScene>();
        scene->SetDataObject(sceneData);
        for (size_t i = 0; i < scene->GetObjects().size(); ++i)
            scene->GetObjects()[i]->GetCurrentAnimation()->SeekFrame(int32_t(i % kPictures));
    }

    ~AnimatedScene() {
        scene.reset();
        DeleteAllAnimations();
    }

    void Frame(TRenderer& renderer) {
        UpdateAnimations(kFrameTime);
        UpdateSceneEntities(kFrameTime, nullptr);
        renderer.BeginFrame(true, 0);
        DrawSceneEntities(scene->GetEntity());
    }
};

void BM_AnimatedSceneAgainstHandBatchedSprites(benchmark::State& state) {
    SpriteScene sprites;
    if (!sprites.Open()) {
        state.SkipWithError("no GL context (run under xvfb-run)");
        return;
    }
    SetLogLevel(0);
    AnimatedScene animated;
    animated.Build(sprites);
    std::unique_ptr<TShader> shader = TexturedShader(sprites);
    auto covers = [&] { return sprites.CoversTheSprites(); };
    for (auto _ : state)
        ComparePaired(state, "animated scene / hand-batched sprites",
                      {"animated scene",
                       [&] {
                           for (int frame = 0; frame < kFrames; ++frame) {
                               animated.Frame(*sprites.renderer);
                               glFinish();
                           }
                           return glGetError() == GL_NO_ERROR;
                       },
                       {}, covers},
                      {"hand-batched",
                       [&] { return sprites.Frames([&](int f) { sprites.DrawByHand(f, *shader); }); }, {}, covers},
                      5);
    SetLogLevel(3);
}
BENCHMARK(BM_AnimatedSceneAgainstHandBatchedSprites)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
