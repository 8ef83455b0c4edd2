// The processor time of tesedit on a copy of the demo where it should rest
// or only play, each span with the pointer still where nothing answers it:
// the first 3 s after the project opens (the splash playing), every page of
// the top bar (at rest, the Particles page playing its system), the
// animation editor playing an animation of one frame (nothing to draw) and
// one of several, and a Lua script's completion list open. Against a bare
// SDL window as large as the display presenting frames at the rate the
// editor presented them, or waiting for events where the editor presented
// less than a frame a second. Goals: while something plays at most a
// quarter of one processor, at rest at most 2 %. Median of 3 runs, each
// program alone. Needs a display of 1920 × 1080 (run under xvfb-run -s
// "-screen 0 1920x1080x24"): the clicks go where the editor's first layout
// puts its buttons there.

#include "EditorPresentsRun.h"

#include <benchmark/benchmark.h>

#include <X11/keysym.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace editor_presents;

constexpr int kRuns = 3;
constexpr int kOpeningMs = 3000;
// Hovers, tips and the first frames of a page played out before a span.
constexpr int kSettleMs = 3000;
// Below a frame a second the baseline waits for events.
constexpr double kLeastPresentingRate = 1.0;

// The editor's first layout on a 1920 × 1080 display: the top bar's page
// buttons, a button every 25 pixels from the Game page's. Every page rests
// but the Particles page, which runs its startup system live, its count of
// particles changing on its canvas.
constexpr int kTopButtonY = 15;
struct TPage {
    const char* name;
    int x;
    bool plays = false;
};
constexpr TPage kPages[] = {{"Game", 131},         {"Scenes", 157},  {"Characters", 182}, {"Interfaces", 207},
                            {"Items", 232},        {"Cursors", 257}, {"Fonts", 282},      {"Scripts", 307},
                            {"Particles", 332, true}, {"Texts", 357},   {"Shaders", 382},    {"Audio", 407},
                            {"Blocks", 432}};
constexpr int kScenesX = 157, kCharactersX = 182, kScriptsX = 307;
// On the Characters page the first character, its outfit's and its walk
// animations' expanders, the first walk animation ("right", one frame) and
// the animation editor's Play button; on the Scenes page the Garden, its
// Butterfly, the objects' animations tab, the first row of their list and
// that animation editor's Play button; on the Scripts page the list's add
// button and the script's first line.
constexpr int kRobinX = 28, kRobinY = 96;
constexpr int kOutfitX = 200, kOutfitY = 106, kWalksX = 210, kWalksY = 128, kRightX = 243, kRightY = 150;
constexpr int kCharacterPlayX = 505, kCharacterPlayY = 63;
constexpr int kGardenX = 30, kGardenY = 95, kObjectX = 200, kButterflyY = 133;
constexpr int kAnimationsTabX = 700, kAnimationsTabY = 782, kAnimationRowX = 455, kAnimationRowY = 832;
constexpr int kScenePlayX = 685, kScenePlayY = 799;
constexpr int kAddScriptX = 8, kAddScriptY = 63, kScriptTextX = 600, kScriptTextY = 80;

// One span of a run, by name, in the order measured.
struct TMeasured {
    std::string name, what;
    double goal = kRestGoal;
    int spanMs = 0;
    TSpan span;
};

void Spend(std::vector<TMeasured>& spans, pid_t child, int presents, const std::string& name,
           const std::string& what, double goal, int settleMs, int spanMs) {
    RestPointer();
    spans.push_back({name, what, goal, spanMs, Measure(child, presents, settleMs, spanMs)});
}

// The editor on the demo from its first frame through every span; empty when
// it did not start.
std::vector<TMeasured> MeasureEditor(const std::string& demo, const std::string& home, int restMs, int playMs) {
    std::vector<TMeasured> spans;
    int presents[2];
    first_frame_run::TRunning run;
    if (!RunEditor(demo, home, presents, run)) return spans;
    spans.push_back({"opening", "the first 3 s after opening, the splash playing,", kPlayingGoal,
                     QuickSize(kOpeningMs, 500), Measure(run.child, presents[0], 0, QuickSize(kOpeningMs, 500))});
    playertest::InputTaken(kEditorTitle, 60000);
    for (const TPage& page : kPages) {
        ClickEditor(page.x, kTopButtonY);
        const std::string what = page.plays ? std::string("on the ") + page.name + " page, its system playing,"
                                            : std::string("at rest on the ") + page.name + " page";
        Spend(spans, run.child, presents[0], page.name, what, page.plays ? kPlayingGoal : kRestGoal, kSettleMs,
              restMs);
    }
    ClickEditor(kCharactersX, kTopButtonY);
    ClickEditor(kRobinX, kRobinY);
    ClickEditor(kOutfitX, kOutfitY);
    ClickEditor(kWalksX, kWalksY);
    ClickEditor(kRightX, kRightY);
    ClickEditor(kCharacterPlayX, kCharacterPlayY);
    Spend(spans, run.child, presents[0], "one_frame", "playing an animation of one frame", kPlayingGoal, kSettleMs,
          playMs);
    ClickEditor(kCharacterPlayX, kCharacterPlayY);
    ClickEditor(kScenesX, kTopButtonY);
    ClickEditor(kGardenX, kGardenY);
    ClickEditor(kObjectX, kButterflyY);
    ClickEditor(kAnimationsTabX, kAnimationsTabY);
    ClickEditor(kAnimationRowX, kAnimationRowY);
    ClickEditor(kScenePlayX, kScenePlayY);
    Spend(spans, run.child, presents[0], "several_frames", "playing an animation of two frames", kPlayingGoal,
          kSettleMs, playMs);
    ClickEditor(kScenePlayX, kScenePlayY);
    ClickEditor(kScriptsX, kTopButtonY);
    ClickEditor(kAddScriptX, kAddScriptY);
    PressInEditor(XK_Return);
    ClickEditor(kScriptTextX, kScriptTextY);
    for (const unsigned long key : {XK_p, XK_r, XK_i})
        PressInEditor(key);
    Spend(spans, run.child, presents[0], "completion", "with a completion list open", kRestGoal, kSettleMs, restMs);
    EndEditor(run, presents);
    return spans;
}

struct TSeries {
    std::string what;
    double goal = kRestGoal;
    int spanMs = 0;
    std::vector<double> editor, rates, window;
};

void BM_EditorRestAgainstBareWindow(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path work = first_frame_run::DemoCopyIn("editor-rest");
    TrustFolder(work / "home", work / "demo");
    const std::string demo = (work / "demo").string();
    const std::string home = "XDG_DATA_HOME=" + (work / "home").string();
    // The quick run only checks that both start and can be measured.
    const int restMs = QuickSize(5000, 500), playMs = QuickSize(10000, 500);
    for (auto _ : state) {
        std::vector<std::string> order;
        std::map<std::string, TSeries> series;
        for (int round = 0; round < QuickSize(kRuns, 1); ++round) {
            const std::vector<TMeasured> spans = MeasureEditor(demo, home, restMs, playMs);
            if (spans.empty()) {
                state.SkipWithError("tesedit did not start");
                break;
            }
            // The waiting window once a run, for every span at rest.
            TSpan waiting;
            for (const TMeasured& measured : spans) {
                if (measured.span.seconds < 0) {
                    state.SkipWithError(("tesedit ended early: " + measured.name).c_str());
                    break;
                }
                const double rate = Rate(measured.span, measured.spanMs);
                const bool presenting = rate >= kLeastPresentingRate;
                if (!presenting && waiting.seconds < 0) waiting = MeasureWindow(0, demo, kSettleMs, restMs);
                const TSpan baseline =
                    presenting ? MeasureWindow(rate, demo, kSettleMs, measured.spanMs) : waiting;
                TSeries& line = series[measured.name];
                if (line.editor.empty()) order.push_back(measured.name);
                line.what = measured.what;
                line.goal = measured.goal;
                line.spanMs = measured.spanMs;
                line.editor.push_back(measured.span.seconds);
                line.rates.push_back(presenting ? rate : 0);
                // The waiting window's share over a rest span of the same length.
                const double scale = presenting ? 1.0 : double(measured.spanMs) / restMs;
                line.window.push_back(std::max(baseline.seconds * scale, 0.0));
            }
        }
        for (const std::string& name : order) {
            const TSeries& line = series[name];
            ReportShare(state, name, line.what, line.editor, line.rates, line.window, line.spanMs, line.goal);
        }
        state.counters["goal_playing_share"] = kPlayingGoal;
        state.counters["goal_rest_share"] = kRestGoal;
        std::fflush(stdout);
    }
    fs::remove_all(work);
}
BENCHMARK(BM_EditorRestAgainstBareWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
