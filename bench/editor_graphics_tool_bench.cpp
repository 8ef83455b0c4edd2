// The scene graphics tool over 500 objects, each with a sprite and a
// two-frame animation playing: one frame drawn through the tool box, its
// objects tool and the graphics tool (entry transforms, shown bits,
// animation steps), against TPictureIO::Draw of the same 1,000 pictures in a
// plain loop (goal: at most 1.5 ×), 20 frames into a 640 × 360 target with
// glFinish after each; once with the pictures alone, once with the dashed
// outline of every layer (ShowMarquees, the pages' default), which the
// plain loop does not draw. The tools allocate nothing in a frame: the
// count of a frame is reported against that of the same frame with every
// layer hidden (what the tool box itself allocates).
// Then SetPreviewValue of the one condition all 500 objects stand under
// (goal: at most 5 ms a call). Needs a display: run under xvfb-run.

#include "AllocationCount.h"
#include "BenchRenderer.h"
#include "PairedBench.h"

#include "canvas/GraphicsPreview.h"
#include "canvas/TEditableAnimation.h"
#include "canvas/TGraphicsTool.h"
#include "canvas/TObjectsTool.h"
#include "canvas/TToolBox.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/RegisterXmlNames.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/XmlNames.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorOptions.h"
#include "datalayer/EditorUtilities.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TTesObjFilter.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "render/pictures/TPictureIO.h"
#include "render/renderer/TRenderer.h"
#include "ui/toolkit/UiDraw.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

// Builds a game with one scene whose objects all depend on one condition, then draws that scene
// through the editor's tools or changes the condition's preview. GraphicsScene holds everything
// needed, and Open has to succeed before its drawing methods are used, as they rely on the tool
// box and the graphics tool. FrameAgainstPlainDraws gives both sides the same frame routine, so
// they differ only in what they draw. The installed game and the tool maps are global and are
// released by the destructor; the drawing flags are reset by the benchmark that sets them.
constexpr int kGraphicsObjects = 500;
const int kGraphicsFrames = QuickSize(20, 2);
const int kPreviewCalls = QuickSize(50, 4);

wxString DemoPicture(const char* name) {
    return wxString::FromStdString(std::string(TES_SOURCE_DIR) + "/data/demo/pictures/" + name);
}

// The member order matters: members are destroyed in reverse, so the GL context, declared first,
// outlives the renderer, the game and the tool box. objects is a plain pointer that the scene
// never deletes.
struct GraphicsScene {
    std::unique_ptr<GLTestContext> context;
    std::unique_ptr<TRenderer> renderer;
    std::unique_ptr<TTessarlineGame> game = std::make_unique<TTessarlineGame>();
    std::unique_ptr<TToolBox> box;
    TObjectsTool* objects = nullptr;
    TTesObjRef condition;

    // Returns false without a renderer or when the graphics tool does not have one entry per
    // object. The second test matters because PlainLoop reads the first sprite and animation of
    // each entry without checking for them.
    bool Open() {
        if (!OpenBenchRenderer(context, renderer)) return false;
        SetLogLevel(0);
        SetTessarline(game.get());
        RegisterXmlNames();
        for (int32_t id = 101; id <= 960; ++id) RegisterNameId(GetXmlNameString(id), id);
        EditorSettings().AutoZoomPaintBox = false;
        TTesObjRef scene = game->CreateObject(eScenes, game->GetGameObject(), xn::GameSceneLinks, true);
        // Comes before the objects, since AddObject links each of them to it. The value starts as
        // true.
        condition = game->CreateObject(eConditions, TTesObjRef(), -1, true);
        condition.SetBool(xn::ConditionIsVariable, true, kSetAlways);
        condition.SetBool(xn::ConditionValue, true, kSetAlways);
        for (int i = 0; i < kGraphicsObjects; ++i) AddObject(scene, i);
        // Drops the notifications raised by building the scene before any tool exists.
        DiscardLinkNotifications();
        box = std::make_unique<TToolBox>();
        box->SetRect({0, 0, 640, 360});
        // No window is running its event loop here, so the layout event is sent by hand after the
        // size is set.
        Event layout(kEventLayout, nullptr);
        box->HandleEvent(&layout);
        objects = new TObjectsTool(box.get());
        std::vector<TUtf8String> parameters;
        for (const char* text : {"Condition=VObjectCondition", "DefaultAnimation=VObjectAnimation",
                                 "Sprite=VObjectSprite", "Animations=VObjectAnimations", "PlayAnimations=true"})
            parameters.push_back(TUtf8String::FromCStr(text));
        objects->Configure(xn::SceneObjects, 0, L"GraphicsTool", parameters);
        TTesObjFilter filter;
        filter.Parse(game.get(), "\\eScenes");
        objects->SetFilter(filter);
        box->SetObject(scene);
        box->AddTool(objects, true, true);
        return Graphics() != nullptr && Graphics()->Entries().size() == size_t(kGraphicsObjects);
    }

    void AddObject(const TTesObjRef& scene, int i) {
        TTesObjRef object = game->CreateObject(eObjects, scene, xn::SceneObjects, true);
        // A grid of 25 columns, 24 pixels apart, with rows 16 pixels apart. Object 26 lands at
        // (34, 26) and object 499 at (586, 314), so every position lies within the 640 × 360
        // target.
        const wxPoint at(10 + (i % 25) * 24, 10 + (i / 25) * 16);
        TTesObjRef sprite = game->CreateObject(eSprites, object, -1, true);
        TSprite picture(DemoPicture("bee.png"));
        picture.SetPosition(at);
        sprite.SetSprite(xn::SpriteSprite, picture, kSetAlways);
        object.SetLink(xn::ObjectSprite, sprite, false);
        TTesObjRef animation = game->CreateObject(eAnimations, object, xn::ObjectAnimations, true);
        TSpriteList frames{TSprite(DemoPicture("butterfly-1.png")), TSprite(DemoPicture("butterfly-2.png"))};
        animation.SetSprites(xn::AnimationSprites, frames, kSetAlways);
        // Shifted by (4, 6) from the sprite, so the two pictures of an object overlap without
        // coinciding.
        animation.SetPoint(xn::AnimationPosition, wxPoint(at.x + 4, at.y + 6), kSetAlways);
        animation.SetInt(xn::AnimationPause, 40, kSetAlways);
        object.SetLink(xn::ObjectAnimation, animation, false);
        object.SetLink(xn::ObjectCondition, condition, false);
    }

    // The tool box goes first, while the game and the renderer it works with still exist. The game
    // is uninstalled before its unique_ptr frees it, and the renderer is released while the
    // context is still there.
    ~GraphicsScene() {
        box.reset();
        ClearGraphicsToolMaps();
        DiscardLinkNotifications();
        SetTessarline(nullptr);
        renderer.reset();
    }

    // Gives null before Open has made the objects tool, and also when its sub tool is of another
    // type.
    TGraphicsTool* Graphics() const { return objects != nullptr ? dynamic_cast<TGraphicsTool*>(objects->SubTool()) : nullptr; }

    void ThroughTools() {
        // A fixed step of 16 instead of the real clock, so the animations advance by the same
        // amount in every frame however long a run takes.
        AdvanceEditableAnimations(16);
        DrawOrigin() = {0, 0};
        box->Draw();
    }

    // The pictures the tool draws, each where it stands, untransformed.
    void PlainLoop() {
        const TMatrix3 identity{1, 0, 0, 0, 1, 0, 0, 0, 1};
        // Draws one sprite and one animation picture per object, 1,000 calls for 500 objects. The
        // animations are not advanced here, so GetPicture returns whichever frame they currently
        // stand at, and an entry without a picture is passed over.
        for (GraphicsEntry* entry : Graphics()->Entries()) {
            entry->sprites[0]->Draw(identity.data(), 0xFFFFFF, nullptr, 1.0f, 1.0f);
            if (TPictureIO* frame = entry->animations[0]->GetPicture())
                frame->Draw(identity.data(), 0xFFFFFF, nullptr, 1.0f, 1.0f);
        }
    }

    // The shared frame for both sides. EndBatch comes before glFinish so that the wait also covers
    // what the renderer has batched. The result is always true, as there is no count to check.
    template <typename Draw> bool Frames(Draw draw) {
        for (int f = 0; f < kGraphicsFrames; ++f) {
            renderer->BeginFrame(true, 0);
            draw();
            renderer->EndBatch();
            glFinish();
        }
        return true;
    }
};

// One frame without glFinish, since only allocations are counted here and no time is taken.
int64_t FrameAllocations(GraphicsScene& scene) {
    return CountAllocations([&] {
        scene.renderer->BeginFrame(true, 0);
        scene.ThroughTools();
        scene.renderer->EndBatch();
    });
}

// Switches only the first sprite and the first animation of each entry, which are the only ones
// AddObject creates.
void ShowAllLayers(GraphicsScene& scene, bool shown) {
    for (GraphicsEntry* entry : scene.Graphics()->Entries()) entry->spriteShown[0] = entry->animationShown[0] = shown;
}

void FrameAgainstPlainDraws(benchmark::State& state, bool marquees, const char* label) {
    GraphicsScene scene;
    if (!scene.Open()) {
        state.SkipWithError("no GL context (run under xvfb-run) or no graphics tool");
        return;
    }
    GraphicsFlags().showMarquees = marquees;
    // Draws a few frames first, so that memory and pictures set up on first use do not show in the
    // allocation count of a later frame.
    scene.Frames([&] { scene.ThroughTools(); });
    const int64_t allocations = FrameAllocations(scene);
    // The order counts: the layers are hidden for the second count alone and must be shown again
    // before the timing, or the tool's side would draw no pictures.
    ShowAllLayers(scene, false);
    const int64_t boxAllocations = FrameAllocations(scene);
    ShowAllLayers(scene, true);
    for (auto _ : state)
        ComparePaired(state, label, {"graphics tool", [&] { return scene.Frames([&] { scene.ThroughTools(); }); }},
                      {"TPictureIO::Draw", [&] { return scene.Frames([&] { scene.PlainLoop(); }); }});
    state.counters["allocations per frame"] = static_cast<double>(allocations);
    state.counters["allocations per frame, layers hidden"] = static_cast<double>(boxAllocations);
    // The flags are global, so they go back to their defaults here and the next benchmark does not
    // inherit the outline setting.
    GraphicsFlags() = GraphicsToolFlags();
}

void BM_GraphicsToolFrameAgainstPlainPictureDraws(benchmark::State& state) {
    FrameAgainstPlainDraws(state, false, "graphics tool frame of 500 objects / 1,000 TPictureIO::Draw calls");
}
BENCHMARK(BM_GraphicsToolFrameAgainstPlainPictureDraws)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_GraphicsToolFrameWithOutlinesAgainstPlainPictureDraws(benchmark::State& state) {
    FrameAgainstPlainDraws(state, true, "graphics tool frame with 1,000 outlines / 1,000 TPictureIO::Draw calls");
}
BENCHMARK(BM_GraphicsToolFrameWithOutlinesAgainstPlainPictureDraws)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_GraphicsToolPreviewValueOf500Objects(benchmark::State& state) {
    GraphicsScene scene;
    if (!scene.Open()) {
        state.SkipWithError("no GL context (run under xvfb-run) or no graphics tool");
        return;
    }
    TGraphicsTool& tool = *scene.Graphics();
    const TObjectVector& list = tool.PreviewList();
    int32_t row = -1;
    // SetPreviewValue takes a row of the preview list and not the condition itself, so its row is
    // looked up first; -1 means it is not listed.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == scene.condition) row = int32_t(i);
    if (row < 0) {
        state.SkipWithError("the condition has no row");
        return;
    }
    double worstMs = 0;
    for (auto _ : state) {
        for (int call = 0; call < kPreviewCalls; ++call) {
            const auto start = std::chrono::steady_clock::now();
            // Call 0 passes false, call 1 true and so on, so no two calls in a row pass the same
            // value and each one asks for a change.
            tool.SetPreviewValue(row, call % 2 == 1);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            worstMs = std::max(worstMs, ms);
        }
    }
    // Reports the slowest single call and not the mean, because the goal applies to every call;
    // exactly 5 ms still counts as within it.
    state.counters["worst SetPreviewValue ms"] = worstMs;
    state.counters["goal ms"] = 5.0;
    state.counters["within goal"] = worstMs <= 5.0 ? 1.0 : 0.0;
}
BENCHMARK(BM_GraphicsToolPreviewValueOf500Objects)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
