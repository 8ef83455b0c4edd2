// The animation editor's canvas and its timeline's frame strip against the
// drawing calls they make.
//
// Walk cycle: one DrawOn of a 200-frame animation in walk-cycle mode (the
// current picture, the 200 segments with their marker squares, the pointer
// mark; each frame visited for its pause) through the editor's paint box,
// against the same picture, lines and squares drawn through the same box in
// a loop. Goal: at most 2.
// Strip: one Draw of a 1,000-frame strip against its fills and separator
// lines drawn in a loop (the numbers of every fifth frame are the strip's
// own). Goal: at most 1.5.
// 20 frames each into a 1280 × 720 target, glFinish after each frame.
// Needs a display: run the benchmark program under xvfb-run.

#include "BenchRenderer.h"
#include "EditorBenchScreen.h"
#include "PairedBench.h"

#include "canvas/EditorAnimation.h"
#include "canvas/TEditableAnimation.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/RegisterXmlNames.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TTessarlineObject.h"
#include "data/store/XmlNames.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorUtilities.h"
#include "datalayer/LinkNotifications.h"
#include "fieldcontrols/TimelineFramesCtrl.h"
#include "paintbox/TPaintBox.h"
#include "platform/Log.h"
#include "render/pictures/TPictureIO.h"
#include "render/renderer/TRenderer.h"
#include "ui/toolkit/UiDraw.h"
#include "window/Toolbar.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kWalkFrames = 200;
constexpr int32_t kStripFrames = 1000;
const int kAnimationFrames = QuickSize(20, 2);

// The editor's skin and its font drawn with this renderer: a font kept
// from an earlier benchmark's renderer must not draw here.
struct AnimationScene {
    EditorBenchScreen screen;
    TRenderer* renderer = nullptr;
    std::unique_ptr<TTessarlineGame> game = std::make_unique<TTessarlineGame>();
    std::unique_ptr<EditorAnimation> editor;
    TTesObjRef animation;
    std::vector<float> steps;

    bool OpenScreen() {
        if (!screen.Open()) return false;
        renderer = screen.renderer.get();
        return true;
    }

    bool Open() {
        if (!OpenScreen()) return false;
        SetLogLevel(0);
        SetTessarline(game.get());
        RegisterXmlNames();
        for (int32_t id = 101; id <= 960; ++id)
            RegisterNameId(GetXmlNameString(id), id);
        animation = game->CreateObject(eAnimations, TTesObjRef(), -1, true);
        TSpriteList sprites;
        const std::string picture = std::string(TES_SOURCE_DIR) + "/data/demo/pictures/butterfly-1.png";
        for (int32_t i = 0; i < kWalkFrames; ++i) {
            TSprite sprite(wxString::FromStdString(picture));
            sprite.SetPause(40);
            sprites.push_back(sprite);
            steps.push_back(float(i % 7));
        }
        animation.SetSprites(xn::AnimationSprites, sprites, kSetQuiet);
        animation.SetFloats(xn::AnimationWalkSteps, steps, kSetQuiet);
        animation.SetInt(xn::AnimationDirection, 30, kSetQuiet);
        editor = std::make_unique<EditorAnimation>();
        editor->SetRect({0, 0, 1280, 720});
        editor->GetPaintBox()->SetRect({0, 0, 1280, 660});
        editor->SetParameter(L"ShowAnimationWalkCycle", L"true");
        editor->SetObject(animation);
        DispatchLinkEvents();
        editor->GetToolbar()->CheckTool(editor->ToolId(EditorAnimation::kWalkcycle), true);
        editor->OnWalkcycleClick();
        editor->GotoFrame(kWalkFrames / 2);
        return editor->IsWalkCycleMode() && editor->GetAnimation() != nullptr;
    }

    ~AnimationScene() {
        editor.reset();
        DiscardLinkNotifications();
        SetTessarline(nullptr);
    }

    template <typename Draw> bool Frames(Draw paint) {
        for (int f = 0; f < kAnimationFrames; ++f) {
            renderer->BeginFrame(true, 0);
            paint();
            renderer->EndBatch();
            glFinish();
        }
        return true;
    }
};

// What the walk cycle draws, without the editor: the picture, then per
// frame its segment and two squares, then the pointer mark.
void DrawWalkByHand(AnimationScene& scene, IPaintBox& box) {
    TEditableAnimation& playing = *scene.editor->GetAnimation();
    TPictureIO* picture = playing.GetFrame(size_t(kWalkFrames / 2));
    const TMatrix3 transform = box.GetTransform();
    const float at[2] = {0, 0};
    box.DrawPicture(transform, picture, at, 0xFFFFFF, nullptr, 1.0f);
    float r = 0;
    for (int32_t i = 0; i < kWalkFrames; ++i) {
        const float from[2] = {r * 0.866f, -r * 0.5f};
        r += scene.steps[size_t(i)];
        const float to[2] = {r * 0.866f, -r * 0.5f};
        box.DrawLine(from, to, 0x808080, 0x000000);
        box.FillRect(TRect(int32_t(to[0]) - 2, int32_t(to[1]) - 2, 4, 4), 0x000000, 1.0f);
        box.FillRect(TRect(int32_t(to[0]) - 1, int32_t(to[1]) - 1, 2, 2), 0x808080, 1.0f);
    }
    box.FillRect(TRect(-2, -2, 4, 4), 0x000000, 1.0f);
    box.FillRect(TRect(-1, -1, 2, 2), 0xFFFFFF, 1.0f);
}

void BM_AnimationWalkCycleAgainstItsDrawingCalls(benchmark::State& state) {
    AnimationScene scene;
    if (!scene.Open()) {
        state.SkipWithError("no GL context (run under xvfb-run)");
        return;
    }
    TPaintBox& box = *scene.editor->GetPaintBox();
    const auto editor = [&] {
        DrawOrigin() = {0, 0};
        box.SetDrawCallback(&EditorAnimation::DrawCanvas, scene.editor.get());
        box.Draw();
    };
    static AnimationScene* byHand = nullptr;
    byHand = &scene;
    const auto direct = [&] {
        DrawOrigin() = {0, 0};
        box.SetDrawCallback([](void* b) { DrawWalkByHand(*byHand, *static_cast<TPaintBox*>(b)); }, &box);
        box.Draw();
    };
    for (auto _ : state)
        ComparePaired(state, "one walk-cycle draw of 200 frames / its pictures, lines and squares",
                      {"DrawCanvas", [&] { return scene.Frames(editor) && scene.editor->IsWalkCycleMode(); }},
                      {"calls", [&] { return scene.Frames(direct); }});
}
BENCHMARK(BM_AnimationWalkCycleAgainstItsDrawingCalls)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FrameStripAgainstItsFillsAndLines(benchmark::State& state) {
    AnimationScene scene;
    if (!scene.OpenScreen()) {
        state.SkipWithError("no GL context (run under xvfb-run)");
        return;
    }
    TimelineFramesCtrl strip;
    strip.SetRect({0, 0, 9000 + 6, 32});
    strip.SetFrameCount(kStripFrames);
    strip.SetCurrentFrame(500, false);
    const auto control = [&] {
        DrawOrigin() = {0, 0};
        strip.Draw();
    };
    const auto direct = [&] {
        TRenderer& renderer = *scene.renderer;
        renderer.FillRect(TRect(3, 3, 9006, 32), 0x201D1C, 1.0f);
        for (int32_t i = 0; i < kStripFrames; ++i) {
            const int32_t x = 3 + 9 * i;
            if (i == 0 || i % 5 == 4 || i == 500) renderer.FillRect(TRect(x, 3, 9, 26), 0x544D4A, 1.0f);
            renderer.DrawLine(wxPoint(x + 8, 3), wxPoint(x + 8, 30), 0, 1.0f);
        }
    };
    for (auto _ : state)
        ComparePaired(state, "one draw of a 1,000-frame strip / its fills and lines",
                      {"TimelineFramesCtrl", [&] { return scene.Frames(control); }},
                      {"fills and lines", [&] { return scene.Frames(direct); }});
}
BENCHMARK(BM_FrameStripAgainstItsFillsAndLines)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
