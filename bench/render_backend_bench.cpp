// The renderer's back end on a scripted frame, and the cost of its shaders.
//
// Frame: 400 sprites from 6 texture pages (in runs, as a sorted scene
// gives them), 40 filled rectangles and 20 outlines, each drawn the way the
// 2D renderer draws: its shader made current, its uniforms set, its vertices
// uploaded into the next of 50 ring buffers, the quad indices bound, the
// layout described, one draw. Played against the recording back end, which
// runs the OpenGL back end's caches and vertex-array logic and logs only
// the calls that would reach the device; printed per frame: state requests,
// those the caches skipped, draw calls and device calls.
//
// Programs: the time to build all 58 built-in shader programs (create, load
// by name, compile, link, delete) on the OpenGL back end, with the driver's
// shader cache off; five repetitions, the median and the spread printed.
// Needs a display: run the benchmark program under xvfb-run.

#include "GLTestContext.h"
#include "RecordingGraphics.h"

#include "render/backend/BuiltinShaders.h"
#include "render/backend/TGraphicsSubSystemGL.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kRing = 50;
constexpr int kSprites = 400;
constexpr int kPages = 6;

struct ScriptedFrameTools {
    explicit ScriptedFrameTools(TGraphicsSubSystem& graphics) {
        for (int i = 0; i < kRing; ++i)
            ring.emplace_back(graphics.CreateBuffer(false, true, 200000));
        quad.reset(graphics.CreateBuffer(true, false, 24));
        const uint32_t indices[] = {0, 1, 2, 0, 2, 3};
        quad->UploadIndices(sizeof(indices), indices);
        for (int i = 0; i < kPages; ++i) {
            pages.emplace_back(graphics.CreateTexture());
            pages.back()->Create(false, false, false, false, 4, 256, 256);
        }
        textured.reset(graphics.CreateShader());
        textured->LoadByName("textured.bin");
        color.reset(graphics.CreateShader());
        color->LoadByName("color.bin");
    }

    std::vector<std::unique_ptr<TBuffer>> ring;
    std::unique_ptr<TBuffer> quad;
    std::vector<std::unique_ptr<TTexture>> pages;
    std::unique_ptr<TShader> textured;
    std::unique_ptr<TShader> color;
    int next = 0;

    TBuffer& NextBuffer() { return *ring[size_t(next++ % kRing)]; }
};

void DrawQuad(TGraphicsSubSystem& graphics, ScriptedFrameTools& tools, TShader& shader, bool textured,
              float x) {
    const float vertices[16] = {x, 0, 0, 0, x + 8, 0, 1, 0, x + 8, 8, 1, 1, x, 8, 0, 1};
    TBuffer& buffer = tools.NextBuffer();
    buffer.Upload(sizeof(vertices), vertices);
    graphics.BindIndexBuffer(tools.quad.get());
    const TVertexAttribute position{shader.GetAttribLocation("position"), 0, 16, 2, 4, true};
    if (textured) {
        const TVertexAttribute uv{shader.GetAttribLocation("uv"), 8, 16, 2, 4, true};
        graphics.SetVertexLayout2(position, uv);
    } else {
        graphics.SetVertexLayout1(position);
    }
    graphics.DrawIndexedTriangles(0, 6);
}

void PlayFrame(TGraphicsSubSystem& graphics, ScriptedFrameTools& tools) {
    const float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    graphics.BeginFrame();
    graphics.SetBlendMode(kBlendOne, kBlendOneMinusSrcAlpha, kBlendOne, kBlendOne);
    tools.textured->SetMat4B("mvp_mat", projection);
    tools.color->SetMat4B("mvp_mat", projection);
    for (int i = 0; i < kSprites; ++i) {
        tools.textured->Use();
        tools.textured->SetVec4("color", 1, 1, 1, 1);
        tools.textured->SetInt("texel", 0);
        tools.pages[size_t(i / (kSprites / kPages / 4) % kPages)]->Bind(0);
        DrawQuad(graphics, tools, *tools.textured, true, float(i));
        if (i % 10 == 0) {
            tools.color->SetVec4("color", 0.5f, 0, 0, 0.5f);
            DrawQuad(graphics, tools, *tools.color, false, float(i));
        }
    }
    for (int i = 0; i < 20; ++i) {
        tools.color->SetVec4("color", 1, 1, 1, 1);
        const float lines[16] = {0, 0, 8, 0, 8, 0, 8, 8, 8, 8, 0, 8, 0, 8, 0, 0};
        tools.NextBuffer().Upload(sizeof(lines), lines);
        graphics.SetVertexLayout1({tools.color->GetAttribLocation("position"), 0, 8, 2, 4, true});
        graphics.DrawLines(0, 8);
    }
    graphics.Present();
}

void BM_ScriptedFrameStateChanges(benchmark::State& state) {
    TGraphicsSubSystemRecording graphics;
    ScriptedFrameTools tools(graphics);
    PlayFrame(graphics, tools); // the first frame pays for first binds
    for (auto _ : state) {
        graphics.ClearLog();
        PlayFrame(graphics, tools);
    }
    const TStateCache::Counts& counts = graphics.GetCache().GetCounts();
    state.counters["state_requests"] = double(counts.requests);
    state.counters["skipped_by_caches"] = double(counts.skipped);
    state.counters["skipped_percent"] =
        counts.requests == 0 ? 0 : 100.0 * double(counts.skipped) / double(counts.requests);
    state.counters["draw_calls"] = double(graphics.GetDraws().size());
    state.counters["device_calls"] = double(graphics.GetCalls().size());
    if (!graphics.GetErrors().empty()) state.SkipWithError(graphics.GetErrors().front().c_str());
}
BENCHMARK(BM_ScriptedFrameStateChanges)->Iterations(1);

double BuildAllPrograms(TGraphicsSubSystem& graphics, bool& allBuilt) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kBuiltinShaderCount; ++i) {
        std::unique_ptr<TShader> shader(graphics.CreateShader());
        allBuilt = shader->LoadByName(kBuiltinShaders[i].name) && allBuilt;
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_BuildAll58Programs(benchmark::State& state) {
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    GLTestContext context;
    if (!context.IsReady()) {
        state.SkipWithError(("no GL context (run under xvfb-run): " + context.GetError()).c_str());
        return;
    }
    constexpr int kRepetitions = 5;
    std::vector<double> milliseconds;
    bool allBuilt = true;
    for (auto _ : state)
        for (int i = 0; i < kRepetitions; ++i)
            milliseconds.push_back(BuildAllPrograms(context.GetGraphics(), allBuilt));
    if (!allBuilt) {
        state.SkipWithError("a built-in shader did not build");
        return;
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    state.counters["median_ms"] = milliseconds[milliseconds.size() / 2];
    state.counters["min_ms"] = milliseconds.front();
    state.counters["max_ms"] = milliseconds.back();
}
BENCHMARK(BM_BuildAll58Programs)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
