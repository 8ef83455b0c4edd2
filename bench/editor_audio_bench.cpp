// The Audio page's drawing: a frame of a long waveform after the first one,
// which must cost no more than drawing its recorded vertices, and a frame of
// a sync container with many tracks and markers against its waveforms alone.

#include "AllocationCount.h"
#include "BenchRenderer.h"
#include "PairedBench.h"
#include "audioeditor/SyncBusEditor.h"
#include "audioeditor/SyncTracks.h"
#include "audioeditor/WaveformData.h"
#include "render/renderer/TRenderer.h"
#include "sound/bus/SyncBus.h"
#include "ui/toolkit/UiDraw.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kViewWidth = 1000;
constexpr int32_t kViewHeight = 100;
constexpr int kAudioFrames = 20;

// Peak and level entries of a stereo sound of that many seconds at 44100 Hz.
void FillStereo(WaveformData& waveform, int seconds) {
    waveform.sampleRate = 44100;
    waveform.channels = 2;
    waveform.durationMs = seconds * 1000;
    const size_t entries = size_t(seconds) * 1378;
    waveform.peaks.resize(entries);
    waveform.levels.resize(entries / 2);
    for (size_t i = 0; i < entries; ++i)
        waveform.peaks[i] = int16_t((i % 2 == 0 ? 1 : -1) * int(8000 + 6000 * std::sin(double(i) * 0.001)));
    for (size_t i = 0; i < waveform.levels.size(); ++i)
        waveform.levels[i] = int16_t(60 + i % 40);
}

template <typename Draw>
bool Frames(TRenderer& renderer, Draw draw) {
    for (int f = 0; f < kAudioFrames; ++f) {
        renderer.BeginFrame(true, 0);
        draw();
        renderer.EndBatch();
        glFinish();
    }
    return true;
}

void BM_WaveformFrameAgainstItsStoredVertices(benchmark::State& state) {
    std::unique_ptr<GLTestContext> context;
    std::unique_ptr<TRenderer> renderer;
    if (!OpenBenchRendererOrSkip(state, context, renderer)) return;
    WaveformData waveform;
    FillStereo(waveform, QuickBench() ? 20 : 600);
    waveform.zoom = float(waveform.peaks.size()) / kViewWidth + 1;
    DrawOffset() = {0, 0};
    renderer->BeginFrame(true, 0);
    waveform.Draw(0, 0, kViewWidth, kViewHeight, true, 0);
    renderer->EndBatch();
    const int64_t allocations = CountAllocations([&] { waveform.Draw(0, 0, kViewWidth, kViewHeight, true, 0); });
    for (auto _ : state) {
        ComparePaired(
            state, "waveform frame / stored batch",
            {"waveform", [&] {
                 return Frames(*renderer, [&] { waveform.Draw(0, 0, kViewWidth, kViewHeight, true, 0); }) &&
                        waveform.RecordedVertices() > 0;
             }},
            // Its own recorded vertices, drawn straight from their buffer.
            {"stored", [&] { return Frames(*renderer, [&] { renderer->DrawCapturedLines(waveform.Recording()); }); }});
    }
    state.counters["allocations"] = double(allocations);
}
BENCHMARK(BM_WaveformFrameAgainstItsStoredVertices)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SyncEditorFrameAgainstItsWaveforms(benchmark::State& state) {
    std::unique_ptr<GLTestContext> context;
    std::unique_ptr<TRenderer> renderer;
    if (!OpenBenchRendererOrSkip(state, context, renderer)) return;
    const int trackCount = QuickBench() ? 20 : 200;
    const int markerCount = QuickBench() ? 10 : 100;
    soundengine::SyncBus bus;
    for (int i = 0; i < trackCount; ++i)
        bus.tracks.push_back({double(i % 20) * 3, 3, 0, i / 20, -1});
    for (int i = 0; i < markerCount; ++i) {
        soundengine::SyncMarker marker;
        marker.typ = i % 6;
        marker.p = double(i) * 0.6;
        marker.len = 0.5;
        marker.tem = 120;
        marker.beat = 4;
        marker.bar = 4;
        marker.bi = i % 3;
        marker.n = "Marker" + std::to_string(i);
        bus.markers.push_back(marker);
    }
    SyncBusEditor editor;
    editor.SetRect({0, 0, 640, 360});
    editor.SetContainer(&bus);
    editor.UpdateSize();
    SyncTracks* tracks = editor.GetTracks();
    for (int i = 0; i < trackCount; ++i) {
        auto waveform = std::make_unique<WaveformData>();
        FillStereo(*waveform, 3);
        tracks->waveforms.push_back(std::move(waveform));
    }
    const auto editorFrame = [&] {
        DrawOffset() = {0, 0};
        editor.Draw();
    };
    // The tracks' waveforms alone, where the track area draws them.
    const auto waveformsAlone = [&] {
        DrawOffset() = {0, 0};
        for (size_t i = 0; i < bus.tracks.size(); ++i) {
            const UiRect box = tracks->BoxOf(int32_t(i));
            WaveformData& waveform = *tracks->waveforms[i];
            waveform.zoom = float(double(waveform.sampleRate / 64) / editor.pixelsPerSecond * waveform.channels);
            DrawOffsetShift at(tracks->x, tracks->y);
            waveform.Draw(int32_t(box.x), int32_t(box.y), int32_t(std::min(box.width, editor.width - box.x)), 100,
                          false, 0);
        }
    };
    for (auto _ : state) {
        ComparePaired(state, "sync editor frame / its waveforms",
                      {"editor", [&] { return Frames(*renderer, editorFrame); }},
                      {"waveforms", [&] { return Frames(*renderer, waveformsAlone); }});
    }
}
BENCHMARK(BM_SyncEditorFrameAgainstItsWaveforms)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
