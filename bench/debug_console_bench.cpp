// What the text console costs where it is felt:
// - the completion list of all objects of a game of 20,000 objects (the
//   list offered for "SET CHARACTERTOOBJECT Hero "), against sorting the
//   same objects with the same name comparison (goal: at most 2 times
//   slower);
// - drawing a page of 40 output lines with its input line and counter,
//   against the 40 DrawText calls of those lines alone (goal: at most 1.5
//   times slower), both on the recording back end with DejaVu Sans Mono, on
//   a screen tall enough for the 40 lines.
// Measured on the optimised build of scripts/build-debug-bench.sh: 1.45 and
// 1.12 times.

#include <benchmark/benchmark.h>

#include "PairedBench.h"
#include "RecordingGraphics.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TTessarlineObject.h"
#include "debug/ConsoleHost.h"
#include "debug/TTextConsole.h"
#include "render/renderer/TRenderer.h"
#include "text/TFontManager.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kObjects = 20000;
constexpr int kPageLines = 40;
const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

class BenchHost : public TConsoleHost {
public:
    TTessarlineGame root;
    TFontManager fonts;
    TTessarline* GetGameRoot() override { return &root; }
    TFontManager* GetFontManager() override { return &fonts; }
};

// Names in no order, as authors add objects: a scattered number in each.
void AddObjects(TTessarlineGame& root) {
    for (int i = 0; i < kObjects; ++i) {
        TTesObjRef object = root.CreateObject(eObjects, TTesObjRef(), -1, false);
        const std::string name = "Object " + std::to_string((i * 7919) % kObjects);
        object.SetName(TUtf8String::FromCStr(name.c_str()));
    }
}

void BM_ConsoleObjectListAgainstSort(benchmark::State& state) {
    BenchHost host;
    AddObjects(host.root);
    SetConsoleHost(&host);
    TTextConsole console;
    TObjectVector objects;
    const auto sorted = [&] {
        return std::is_sorted(objects.begin(), objects.end(), [](const TTesObjRef& a, const TTesObjRef& b) {
            return CompareObjectsByName(a.Get(), b.Get());
        });
    };
    for (auto _ : state)
        ComparePaired(state, "completion list / sort",
                      {"list", [&] {
                           console.BuildSuggestions(7);
                           return console.suggestions.size() == size_t(kObjects);
                       }},
                      {"sort",
                       [&] {
                           std::sort(objects.begin(), objects.end(), [](const TTesObjRef& a, const TTesObjRef& b) {
                               return CompareObjectsByName(a.Get(), b.Get());
                           });
                           return objects.size() == size_t(kObjects);
                       },
                       [&] { host.root.GetObjects(eObjects, objects, false); }, sorted});
    SetConsoleHost(nullptr);
}
BENCHMARK(BM_ConsoleObjectListAgainstSort)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ConsolePageAgainstDrawText(benchmark::State& state) {
    if (!std::filesystem::exists(kFont)) {
        state.SkipWithError("DejaVu Sans Mono is not installed");
        return;
    }
    auto* graphics = new TGraphicsSubSystemRecording; // the renderer deletes it
    SetGraphicsSubSystem(graphics);
    TRenderer renderer(false, 1, false, false, false, wxSize(1280, 1600));
    TRect viewport;
    if (!renderer.InitSurface(wxSize(1280, 1600), wxSize(1280, 1600), viewport)) {
        state.SkipWithError("the recording renderer did not start");
        return;
    }
    BenchHost host;
    TTesObjRef font = host.root.CreateObject(eFonts, host.root.GetGameObject(), xn::GameFontLinks, false);
    font.SetBool(xn::FontTrueTypeFont, true, kSetQuiet);
    font.SetStringWx(xn::FontTrueTypeFontPath, wxString::FromCStr(kFont), kSetQuiet);
    font.SetFloat(xn::FontSize, 14.0f, kSetQuiet);
    host.fonts.LoadFonts({font});
    SetConsoleHost(&host);
    TTextConsole console;
    console.SetOpen(true);
    console.suggestions.clear();
    console.matchCount = 0;
    for (int i = 0; i < kPageLines; ++i)
        console.outputLines.push_back(wxString::Format(L"Scene: \"Room %d\" (Id: %d), Playable Scene", i, i));
    int32_t index = 0;
    host.fonts.SelectFontByIndex(index);
    const int32_t lineHeight = host.fonts.GetLineHeight();
    if (lineHeight <= 0 || (1600 - console.topMargin - lineHeight) / lineHeight < kPageLines) {
        state.SkipWithError("the screen holds no page of 40 lines");
        return;
    }
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    renderer.BeginFrame(true, 0);
    // Both sides end their frame's draws the same way: the log is emptied
    // untimed before each run.
    const auto clear = [&] { graphics->ClearLog(); };
    // The page must have drawn at least the vertices of the 40 calls.
    int64_t pageVertices = 0, textVertices = 0;
    const auto drawn = [&] {
        int64_t vertices = 0;
        for (const RecordedDraw& draw : graphics->GetDraws())
            vertices += draw.count;
        return vertices;
    };
    const auto countPage = [&] {
        pageVertices = drawn();
        return pageVertices >= textVertices;
    };
    const auto countText = [&] {
        textVertices = drawn();
        return textVertices > 0;
    };
    for (auto _ : state)
        ComparePaired(state, "console page / DrawText",
                      {"page",
                       [&] {
                           console.Draw();
                           renderer.FlushBatch();
                           return lineHeight > 0 && console.outputPage == 0;
                       },
                       clear, countPage},
                      {"DrawText",
                       [&] {
                           for (int i = 0; i < kPageLines; ++i)
                               host.fonts.DrawText(identity, console.outputLines[size_t(i)], 0,
                                                   wxPoint(console.leftMargin, console.topMargin + (i + 1) * lineHeight),
                                                   true, console.textAlpha);
                           renderer.FlushBatch();
                           return lineHeight > 0;
                       },
                       clear, countText});
    SetConsoleHost(nullptr);
}
BENCHMARK(BM_ConsolePageAgainstDrawText)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
