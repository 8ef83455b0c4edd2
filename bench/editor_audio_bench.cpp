// The Audio page's drawing: a frame of a long waveform after the first one,
// which must cost no more than drawing its recorded vertices, and a frame of
// a sync container with many tracks and markers against its waveforms alone.
// Its bus page: storing a large mix container against serialising it and
// running the two commands directly, and a knob move while a preview plays,
// which must allocate nothing.

#include "AllocationCount.h"
#include "EditorBenchGame.h"
#include "BenchRenderer.h"
#include "PairedBench.h"
#include "audioeditor/AudioWorkspace.h"
#include "audioeditor/BusPage.h"
#include "audioeditor/EffectKnobs.h"
#include "audioeditor/SyncBusEditor.h"
#include "audioeditor/SyncTracks.h"
#include "audioeditor/WaveformData.h"
#include "render/renderer/TRenderer.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "fieldcontrols/TesScriptCtrl.h"
#include "lua/CommandSystem.h"
#include "lua/ObjectReferences.h"
#include "platform/TMutex.h"
#include "sound/RunningContainers.h"
#include "sound/bus/AudioMixer.h"
#include "sound/bus/BusBuilder.h"
#include "sound/bus/BusVoice.h"
#include "sound/bus/MixBus.h"
#include "sound/bus/SyncBus.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/UiDraw.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kViewWidth = 1000;
constexpr int32_t kViewHeight = 100;
// One timed sample covers this many frames, so a single frame's cost is averaged over 20 draws.
constexpr int kAudioFrames = 20;

// Peak and level entries of a stereo sound of that many seconds at 44100 Hz.
void FillStereo(WaveformData& waveform, int seconds) {
    waveform.sampleRate = 44100;
    waveform.channels = 2;
    waveform.durationMs = seconds * 1000;
    // 44100 / 64 is 689 in whole numbers, times two channels gives 1378 entries a second, the same
    // rate from which the sync benchmark derives its zoom. A 600-second sound therefore has
    // 826,800 peaks and half as many levels.
    const size_t entries = size_t(seconds) * 1378;
    waveform.peaks.resize(entries);
    waveform.levels.resize(entries / 2);
    // Even entries are positive and odd ones negative, with a size that swings slowly between 2000
    // and 14000. That stays inside int16_t and gives the lines a varying height.
    for (size_t i = 0; i < entries; ++i)
        waveform.peaks[i] = int16_t((i % 2 == 0 ? 1 : -1) * int(8000 + 6000 * std::sin(double(i) * 0.001)));
    for (size_t i = 0; i < waveform.levels.size(); ++i)
        waveform.levels[i] = int16_t(60 + i % 40);
}

// Runs the draw callback in kAudioFrames complete frames. glFinish makes the measured time include
// the GPU's work, not just the queuing of calls. The result is true whatever was drawn, so a
// caller that needs proof of drawing must add its own test.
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
    // Zoom is counted in peak entries per pixel, so this fits the whole sound into the view:
    // 826,800 / 1000 + 1 is about 827.8. The added 1 leaves a little room at the right edge.
    waveform.zoom = float(waveform.peaks.size()) / kViewWidth + 1;
    DrawOrigin() = {0, 0};
    // The first draw happens before any counting or timing, because it is the one that may build
    // the recording. The later draws repeat its arguments exactly, so they measure the warm case.
    renderer->BeginFrame(true, 0);
    waveform.Draw(0, 0, kViewWidth, kViewHeight, true, 0);
    renderer->EndBatch();
    const int64_t allocations = CountAllocations([&] { waveform.Draw(0, 0, kViewWidth, kViewHeight, true, 0); });
    for (auto _ : state) {
        ComparePaired(
            state, "waveform frame / stored batch",
            {"waveform", [&] {
                 // Without this test an empty recording would make both sides equally cheap and
                 // the ratio would say nothing.
                 return Frames(*renderer, [&] { waveform.Draw(0, 0, kViewWidth, kViewHeight, true, 0); }) &&
                        waveform.RecordedVertices() > 0;
             }},
            // Its own recorded vertices, drawn straight from their buffer.
            {"stored", [&] { return Frames(*renderer, [&] { renderer->DrawCapturedLines(waveform.Recording()); }); }});
    }
    state.counters["allocations"] = double(allocations);
    if (allocations != 0) state.SkipWithError("a waveform frame after the first allocated");
}
// One iteration is enough, since ComparePaired repeats and times the two sides itself.
BENCHMARK(BM_WaveformFrameAgainstItsStoredVertices)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SyncEditorFrameAgainstItsWaveforms(benchmark::State& state) {
    std::unique_ptr<GLTestContext> context;
    std::unique_ptr<TRenderer> renderer;
    if (!OpenBenchRendererOrSkip(state, context, renderer)) return;
    const int trackCount = QuickBench() ? 20 : 200;
    const int markerCount = QuickBench() ? 10 : 100;
    soundengine::SyncBus bus;
    // Twenty tracks share a row, three units apart: track 45 gets 15 as its first value and 2 as
    // its fourth. The full run fills ten rows.
    for (int i = 0; i < trackCount; ++i)
        bus.tracks.push_back({double(i % 20) * 3, 3, 0, i / 20, -1});
    for (int i = 0; i < markerCount; ++i) {
        soundengine::SyncMarker marker;
        marker.typ = i % 6;
        // Markers are spread over the same stretch as the tracks: the hundredth lies at 59.4,
        // while the last track of a row begins at 57 and is 3 long.
        marker.p = double(i) * 0.6;
        marker.len = 0.5;
        marker.tem = 120;
        marker.beat = 4;
        marker.bar = 4;
        marker.bi = i % 3;
        marker.n = "Marker" + std::to_string(i);
        bus.markers.push_back(marker);
    }
    // The editor is handed a plain pointer to the bus, so the bus is declared first and outlives
    // it.
    SyncBusEditor editor;
    editor.SetRect({0, 0, 640, 360});
    editor.SetContainer(&bus);
    editor.UpdateSize();
    SyncTracks* tracks = editor.GetTracks();
    // Waveform i belongs to track i. The waveforms-only side indexes both lists with the same
    // number, so their count and order must agree.
    for (int i = 0; i < trackCount; ++i) {
        auto waveform = std::make_unique<WaveformData>();
        FillStereo(*waveform, 3);
        tracks->waveforms.push_back(std::move(waveform));
    }
    const auto editorFrame = [&] {
        DrawOrigin() = {0, 0};
        editor.Draw();
    };
    // The tracks' waveforms alone, where the track area draws them.
    const auto waveformsAlone = [&] {
        DrawOrigin() = {0, 0};
        for (size_t i = 0; i < bus.tracks.size(); ++i) {
            const UiRect box = tracks->BoxOf(int32_t(i));
            WaveformData& waveform = *tracks->waveforms[i];
            // Entries per second divided by pixels per second gives entries per pixel. The
            // division by 64 is done in whole numbers first: 689 × 2 = 1378, which at 100 pixels
            // per second would be a zoom of 13.78.
            waveform.zoom = float(double(waveform.sampleRate / 64) / editor.pixelsPerSecond * waveform.channels);
            // A named object, so that it lives until the end of this pass and still covers the
            // Draw below.
            DrawOffsetShift at(tracks->x, tracks->y);
            // The width is cut at the editor's right edge: a box starting at 600 in a 640-wide
            // editor is drawn at most 40 wide.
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

constexpr int kMixChildren = 16;
constexpr int kMixRows = 8;

// A mix container of sounds with blend tracks and automations, as the page
// holds it: its object in the data and its live instance.
struct BenchMix : EditorBenchGame {
    TTesObjRef mix;
    TTesObjRef value;

    BenchMix() {
        const TTesObjRef game = data->GetGameObject();
        mix = data->CreateObject(eAudioBusses, game, xn::GameAudioContainerLinks, true);
        mix.SetInt(xn::AudioBusType, soundengine::kMixBus, kSetAlways);
        for (int i = 0; i < kMixChildren; ++i) {
            TTesObjRef child = data->CreateObject(eAudioBusses, mix, xn::AudioBusLinks, true);
            child.SetInt(xn::AudioBusType, soundengine::kSourceBus, kSetAlways);
        }
        // One value object serves all the blend tracks and automations that Live() adds.
        value = data->CreateObject(eValues, mix, xn::AudioBusValues, true);
    }

    // Builds a new instance on each call, owned by the caller, with the same rows every time. Two
    // calls thus give two separate containers with matching content, one for the page and one for
    // the direct side.
    std::unique_ptr<soundengine::AudioBus> Live() const {
        std::unique_ptr<soundengine::AudioBus> bus = soundengine::CreateDefaultBus(mix);
        auto* live = dynamic_cast<soundengine::MixBus*>(bus.get());
        // Covers both a missing bus and one of another type. The caller gets null and must test
        // for it.
        if (live == nullptr) return nullptr;
        for (int i = 0; i < kMixRows; ++i) {
            live->blendTracks.emplace_back();
            live->blendTracks.back().value = value;
            // One point for each child sound of the container.
            live->blendTracks.back().points.resize(kMixChildren);
            live->automations.emplace_back();
            live->automations.back().value = value;
            live->automations.back().SetCurve({0, 0, 0.5f, 0.7f, 1, 1});
        }
        return bus;
    }
};

// The linked-object list of a setValue command, as the page's store had it
// built by hand.
std::string LinkedObjectsText(const std::vector<TObjectId>& ids) {
    // Two ids become 'a','b' with a comma only between them. An empty list gives empty text, which
    // the caller's braces turn into an empty Lua table.
    std::string text;
    for (const TObjectId& id : ids) {
        if (!text.empty()) text += ',';
        text += "'" + FormatIdPairUtf8(id) + "'";
    }
    return text;
}

// What the page's store amounts to without the page: the text and the two
// commands of one step.
bool StoreDirectly(const soundengine::AudioBus& bus, const TTesObjRef& object) {
    std::string settings;
    std::vector<TObjectId> ids;
    // A failed serialisation ends here, before either command has touched the object.
    if (!soundengine::SerializeBusSettings(bus, settings, ids)) return false;
    const wxString id = object.IdText();
    // The settings end up inside a single-quoted Lua string, so they are escaped before being
    // joined into the command.
    const wxString escaped = wxString::FromStdString(EscapeLuaString(settings));
    const bool first =
        ExecuteCommandString(L"setValue(VAudioBusSettings,'" + escaped + L"','" + id + L"')", nullptr, 1, wxString());
    // Both results are kept in variables, so the second command runs even when the first one
    // fails.
    const bool second = ExecuteCommandString(L"setValue(VAudioBusLinkedObjects,{" +
                                                 wxString::FromStdString(LinkedObjectsText(ids)) + L"},'" + id + L"')",
                                             nullptr, 2, wxString());
    // Delivering the notifications is part of the timed work on this side.
    DispatchLinkEvents();
    return first && second;
}

void BM_ApplyBusPageAgainstDirectCommands(benchmark::State& state) {
    // Declared first so that it is destroyed last: the workspace and the page built below refer to
    // its objects.
    BenchMix game;
    AudioWorkspaceState workspace;
    Container host("");
    auto* column = new AlignSizer(1);
    host.SetSizer(column);
    const std::shared_ptr<BusPageControls> page = BuildBusPage(*column, workspace, nullptr);
    // The selection and the live instance must both be in place before UpdateBusPage, which reads
    // the workspace.
    workspace.selectedObject = game.mix;
    workspace.busInstance = game.Live();
    if (!workspace.busInstance) {
        state.SkipWithError("no mix container");
        return;
    }
    UpdateBusPage(*page, workspace);
    // A second instance, apart from the page's own, so that nothing the page does to its container
    // changes what the direct side serialises.
    const std::unique_ptr<soundengine::AudioBus> plain = game.Live();
    const auto stored = [&] { return game.mix.GetString(xn::AudioBusSettings).c_str()[0] != 0; };
    for (auto _ : state) {
        ComparePaired(state, "apply bus page / serialise and two commands",
                      {"page", [&] {
                           ApplyBusPage(*page, workspace);
                           return stored();
                       }},
                      {"direct", [&] { return StoreDirectly(*plain, game.mix) && stored(); }});
    }
    StopAudioPreviews();
}
BENCHMARK(BM_ApplyBusPageAgainstDirectCommands)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_KnobMoveWhilePreviewPlays(benchmark::State& state) {
    soundengine::AudioEffect effect;
    effect.kind = 4;
    // The knob moved below is id 38, so it has to be among these parameters.
    for (int32_t id = 38; id <= 42; ++id)
        effect.parameters.emplace_back(id, 0.5f);
    {
        // Puts a voice with an empty mix container in the shared list, so that a preview counts as
        // running during the moves. The inner block ends the lock before the first knob move.
        ContainerVoices& running = RunningContainers();
        TMutexLocker hold(&running.lock);
        running.voices.push_back(std::make_unique<soundengine::BusVoice>(std::make_unique<soundengine::MixBus>()));
    }
    float level = 0.1f;
    // One move ahead of the count keeps one-time set-up out of it.
    SetEffectParam(&effect, 38, level);
    // The level rises with each call, so no move merely repeats the value already set.
    const int64_t allocations = CountAllocations([&] { SetEffectParam(&effect, 38, level += 0.001f); });
    for (auto _ : state)
        SetEffectParam(&effect, 38, level += 0.001f);
    state.counters["allocations"] = double(allocations);
    if (allocations != 0) state.SkipWithError("a knob move allocated");
    // The voice added above sits in a list that outlasts this function, so it must be stopped
    // before the next benchmark runs.
    StopAudioPreviews();
}
// No paired comparison here: the library times the loop itself, hence the 1000 iterations.
BENCHMARK(BM_KnobMoveWhilePreviewPlays)->Iterations(1000)->Unit(benchmark::kMicrosecond);

} // namespace
