// A scene of 500 animated objects of 48 × 48 over a background, updated and
// drawn each frame, with 16 × 16 snoop markers fading in and out over them
// and a light map tinting every object, against the same scene without
// markers and light map. The fade turns every 10 frames (400 ms of 40 ms
// frames), so that the markers are mostly on their way in or out. Goal: at
// most 1.3. Measured 1.16-1.17 on the Release tesbench pinned to one
// processor (1.33-1.37 while each object's tint was a draw of its own; the
// tints now ride in the picture batch's vertices). Needs a display: run the
// benchmark program under xvfb-run.

#include "BenchRenderer.h"
#include "PairedBench.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "game/objects/RunningAnimations.h"
#include "game/objects/TObject.h"
#include "game/scenes/SceneSystems.h"
#include "game/scenes/THScene.h"
#include "platform/Log.h"
#include "platform/tests/ScratchDir.h"
#include "render/tests/PictureFiles.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kSnoopObjects = 500;
constexpr int kPictures = 8;
constexpr int kSize = 48;
constexpr int kMarkerSize = 16;
const int kSnoopFrames = QuickSize(100, 10);
constexpr int32_t kFrameTime = 40;
constexpr int kFramesPerFade = 10;

std::string SolidPng(int32_t width, int32_t height, uint8_t r, uint8_t g, uint8_t b) {
    PngSpec spec;
    spec.width = width;
    spec.height = height;
    for (int32_t i = 0; i < width * height; ++i)
        spec.rows.insert(spec.rows.end(), {r, g, b, 255});
    return EncodePng(spec);
}

struct MarkedScene {
    ScratchDir files;
    TTessarlineGame root;
    TTesObjRef sceneData, marker;
    std::unique_ptr<THScene> scene;
    bool markersShown = false;

    void Build() {
        for (int p = 0; p < kPictures; ++p)
            files.Write("p" + std::to_string(p) + ".png", SolidPng(kSize, kSize, uint8_t(p * 30), 200, 120));
        files.Write("ring.png", SolidPng(kMarkerSize, kMarkerSize, 255, 255, 120));
        files.Write("background.png", SolidPng(640, 360, 90, 160, 220));
        files.Write("light.png", GradientPng(320, 180));
        root.GetGameObject().SetPoint(xn::GameWindowResolution, wxPoint(640, 360), kSetQuiet);
        TSpriteList frames;
        for (int p = 0; p < kPictures; ++p)
            frames.emplace_back(wxString::FromStdString(files / ("p" + std::to_string(p) + ".png")));
        sceneData = root.CreateObject(eScenes, TTesObjRef(), -1, true);
        sceneData.SetSprite(xn::SceneSprite, TSprite(wxString::FromStdString(files / "background.png")),
                            kSetQuiet);
        marker = root.CreateObject(eAnimations, TTesObjRef(), -1, true);
        marker.SetSprites(xn::AnimationSprites,
                          TSpriteList{TSprite(wxString::FromStdString(files / "ring.png"))}, kSetQuiet);
        marker.SetInt(xn::AnimationNumberOfLoops, 0, kSetQuiet);
        for (int i = 0; i < kSnoopObjects; ++i)
            MakeObject(wxPoint(i * 37 % (640 - kSize), i * 23 % (360 - kSize)), frames);
        scene = std::make_unique<THScene>();
        scene->SetDataObject(sceneData);
    }

    void MakeObject(const wxPoint& at, const TSpriteList& frames) {
        TTesObjRef object = root.CreateObject(eObjects, sceneData, xn::SceneObjects, true);
        object.SetPoint(xn::ObjectPosition, at, kSetQuiet);
        TTesObjRef animation = root.CreateObject(eAnimations, object, xn::ObjectAnimations, true);
        animation.SetSprites(xn::AnimationSprites, frames, kSetQuiet);
        animation.SetInt(xn::AnimationPause, kFrameTime, kSetQuiet);
        animation.SetInt(xn::AnimationNumberOfLoops, 0, kSetQuiet);
        animation.SetPoint(xn::AnimationPosition, at, kSetQuiet);
        object.SetLink(xn::ObjectAnimation, animation, false);
        object.SetPoint(xn::ObjectSnoopAnimationPos, wxPoint(at.x + (kSize - kMarkerSize) / 2, at.y),
                        kSetQuiet);
    }

    // Markers and light map on (the subject) or off (the baseline), outside
    // the timed frames.
    void Mark(bool on) {
        for (const std::unique_ptr<TObject>& object : scene->GetObjects()) {
            object->SetLink(xn::ObjectSnoopAnimation, on ? marker : TTesObjRef(), false);
            object->SetBool(xn::ObjectLightmapAffected, on, kSetChanged);
        }
        sceneData.SetStringWx(xn::SceneLightMap,
                              on ? wxString::FromStdString(files / "light.png") : wxString(), kSetQuiet);
        scene->LoadLightMap();
        scene->ShowSnoopMarkers(false, 0);
        scene->UpdateSnoop(0);
        markersShown = false;
    }

    bool Frames(TRenderer& renderer, bool fading) {
        for (int frame = 0; frame < kSnoopFrames; ++frame) {
            if (fading && frame % kFramesPerFade == 0) {
                markersShown = !markersShown;
                scene->ShowSnoopMarkers(markersShown, kFramesPerFade * kFrameTime);
            }
            UpdateAnimations(kFrameTime);
            scene->UpdateSnoop(kFrameTime);
            UpdateSceneEntities(kFrameTime, nullptr);
            renderer.BeginFrame(true, 0);
            DrawSceneEntities(scene->GetEntity());
            DrawSnoopAnimations();
            glFinish();
        }
        return glGetError() == GL_NO_ERROR;
    }

    ~MarkedScene() {
        scene.reset();
        DeleteAllAnimations();
    }
};

void BM_SnoopMarkersAndLightMapAgainstThePlainScene(benchmark::State& state) {
    std::unique_ptr<GLTestContext> context;
    std::unique_ptr<TRenderer> renderer;
    if (!OpenBenchRendererOrSkip(state, context, renderer)) return;
    SetLogLevel(0);
    {
        MarkedScene marked;
        marked.Build();
        for (auto _ : state)
            ComparePaired(state, "markers and light map / plain scene",
                          {"markers and light map", [&] { return marked.Frames(*renderer, true); },
                           [&] { marked.Mark(true); }},
                          {"plain scene", [&] { return marked.Frames(*renderer, false); },
                           [&] { marked.Mark(false); }},
                          5);
    }
    renderer.reset();
    SetLogLevel(3);
}
BENCHMARK(BM_SnoopMarkersAndLightMapAgainstThePlainScene)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
