// The Particles page: rebuilding the preview of the demo's "Garden lights"
// (its own text read back, the system-level controls and the curve editors
// re-pointed, the emitter page refreshed) against building the system from
// that text alone (goal: at most 2 ×); and one canvas frame of the preview
// of a 5000-particle system (statistics strip, update, draw, outline)
// against updating and drawing the system alone (goal: at most 1.1 ×, the
// strip allocating nothing). Needs a display: run under xvfb-run.

#include "AllocationCount.h"
#include "EditorBenchScreen.h"
#include "PairedBench.h"

#include "animation/particles/ParticleNode.h"
#include "canvas/TToolBox.h"
#include "componenteditors/ParticlePreview.h"
#include "componenteditors/ParticleSystemText.h"
#include "componenteditors/ParticleWorkspace.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TTesObjRef.h"
#include "lua/LuaEnvironment.h"
#include "lua/LuaState.h"
#include "lua/ParticleBindings.h"
#include "platform/Log.h"
#include "render/renderer/TRenderer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/DeferredDeletion.h"
#include "window/TCallbackLink.h"
#include "window/TesEditor.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Two benchmarks read particle systems from Lua text, so both make a BenchLua first and let it
// outlive what is built from its state. The first wires a particle page by hand, loads this text
// into it, and then compares rebuilding the page's system with building one from the text that
// system writes. The second builds the crowd below once and lets both sides advance and draw that
// same system. DrawnOut ends each drawing side by emptying the renderer's batch.
constexpr const char* kGardenLights =
    "{warmup=60,creationRate=60,maximum=60,transferMode=\"add\",images={\"tespath:pictures/spark.png\",},"
    "imageChoice=0,emitter={emitterType=\"box\",center={90,70},sizeX=100,sizeY=50,duration=4,"
    "emissionDirection={0,0,-10000,0,6.28},life={0,1.5,-10000,0,2.5},velocity={0,0.3,-10000,0,0.8},"
    "size={0,8,-10000,0,12},visibility={0,1,-10000,0,1},velocityOverLife={0,1},sizeOverLife={0,0.6,1,1},"
    "visibilityOverLife={0,0,0.2,1,0.7,1,1,0},numberOfEmitted={0,0.5},colorOverLife={0,0xaaffff,1,0x66ddff}}}";

// The creation rate equals the maximum of 5000, so that the system is crowded before the first
// measured frame; the benchmark refuses to run with fewer than 4000 alive.
constexpr const char* kCrowd =
    "{warmup=100,creationRate=5000,maximum=5000,emitter={emitterType=\"box\",center={320,180},sizeX=300,sizeY=200,"
    "life={0,100,0,100},numberOfEmitted={0,100},velocity={0,0.1,0,0.5},size={0,4,0,8},visibility={0,1,0,1},"
    "colorOverLife={0,0xffffff}}}";

// Sets up the Lua environment on a game of its own and takes it down again. The destructor's body
// runs before the members are destroyed, so the Lua state is closed while the root it was given
// still exists.
struct BenchLua {
    TTessarlineGame root;
    // Read before the constructor's body runs, so it holds the level from before the log was
    // quietened.
    int oldLevel = GetLogLevel();
    BenchLua() {
        SetLogLevel(0);
        SetupLuaEnvironment(&root, L"", L"");
        RegisterSetSystem(EngineLuaState());
    }
    ~BenchLua() {
        CloseLuaState();
        SetLogLevel(oldLevel);
    }
};

// Runs the deletions the toolkit has put off, with a callback that does nothing. The rebuild side
// hands it over as its extra step, and the benchmark calls it once more at the end, before the
// page and the root go.
void Flush() { RunDeferredDeletions([](Component*) {}); }

// A side's particles leave the renderer's batch before its time stops, so
// the side drawing next does not pay for them.
bool DrawnOut(const ParticleNode& system) {
    if (TRenderer* renderer = GetRenderer()) renderer->FlushBatch();
    // A frame with no particle alive counts as a failure, since it would have measured an empty
    // draw.
    return system.aliveCount > 0;
}

void BM_ParticleRebuildAgainstBuildingFromText(benchmark::State& state) {
    EditorBenchScreen screen;
    if (!screen.Open()) {
        state.SkipWithError("needs a display");
        return;
    }
    BenchLua lua;
    auto page = std::make_shared<ParticlePage>();
    // The callbacks below are stored in the page itself. They capture this plain pointer, because
    // a captured shared_ptr would make the page own itself and never be freed.
    ParticlePage* raw = page.get();
    page->number = NextParticlePageNumber();
    page->refreshPage = [raw] { RefreshEmitterPage(*raw); };
    page->rebuild = [raw] { RebuildPreview(*raw); };
    // Saving does nothing, so no rebuild writes to a game object.
    page->save = [](int32_t) {};
    BaseContainer root;
    root.SetRect({0, 0, 640, 360});
    BuildParticlePages(page);
    for (Component* part : {static_cast<Component*>(page->emitterPage), static_cast<Component*>(page->emissionPage),
                            static_cast<Component*>(page->particlePage)})
        root.AddChild(part);
    if (!LoadParticleSystem(EngineLuaState(), page->number, kGardenLights, L"Garden lights")) {
        state.SkipWithError("the demo's text was refused");
        return;
    }
    // The load reports only success or failure; the system it made is fetched here, before another
    // load can take its place.
    page->system = LastSetSystem();
    // Written once, before the rounds, so the baseline reads the same text every time.
    const std::string text = ParticleSystemText(*page->system);
    std::unique_ptr<ParticleNode> built;
    for (auto _ : state)
        ComparePaired(state, "rebuild / from text",
                      {"rebuild",
                       [&] {
                           RebuildPreview(*page);
                           // Read through the page, because a rebuild may put another system in
                           // place of the old one. The 60 is the maximum given in kGardenLights.
                           return page->system != nullptr && page->system->maximum == 60;
                       },
                       Flush},
                      {"from text",
                       [&] {
                           built = BuildParticleSystem(EngineLuaState(), text, L"Garden lights");
                           return built != nullptr && built->maximum == 60;
                       },
                       [&] { built.reset(); }});
    Flush();
}
BENCHMARK(BM_ParticleRebuildAgainstBuildingFromText)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ParticlePreviewFrameAgainstUpdateAndRender(benchmark::State& state) {
    EditorBenchScreen screen;
    if (!screen.Open()) {
        state.SkipWithError("needs a display");
        return;
    }
    BenchLua lua;
    std::unique_ptr<ParticleNode> system = BuildParticleSystem(EngineLuaState(), kCrowd, L"crowd");
    if (!system || system->aliveCount < 4000) {
        state.SkipWithError("the crowd did not fill");
        return;
    }
    BaseContainer root;
    root.SetRect({0, 0, 640, 360});
    auto* canvas = new TToolBox();
    root.AddChild(canvas);
    canvas->SetRect({0, 0, 640, 360});
    canvas->ApplySkin();
    // The unit matrix: no shift, turn or scaling.
    const TMatrix3 identity{1, 0, 0, 0, 1, 0, 0, 0, 1};
    ParticleStatisticsStrip strip;
    ParticlePreviewArea area;
    for (auto _ : state)
        ComparePaired(state, "preview frame / update and render",
                      {"preview frame",
                       [&] {
                           DrawParticlePreview(canvas, system.get(), strip, area);
                           return DrawnOut(*system);
                       }},
                      {"update and render", [&] {
                           // The baseline takes the same update and render steps by hand, without
                           // the strip and the outline.
                           system->Update();
                           system->Render(identity.data(), TTesObjRef(), 1.0f);
                           return DrawnOut(*system);
                       }});
    // A frame once the digits shown have their glyphs.
    for (int frame = 0; frame < 3; ++frame) strip.Draw(*canvas, *system);
    // The fourth draw in a row is the one counted. No Update is called between these draws, so the
    // particles stay as they were.
    const int64_t allocations = CountAllocations([&] { strip.Draw(*canvas, *system); });
    state.counters["strip allocations"] = double(allocations);
    // The cast matches %lld, as int64_t is a plain long on some platforms.
    std::printf("statistics strip: %lld allocations a frame (goal 0)\n", static_cast<long long>(allocations));
}
BENCHMARK(BM_ParticlePreviewFrameAgainstUpdateAndRender)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
