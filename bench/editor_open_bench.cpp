// Opening a project of 100,000 objects as the editor does (the load on its
// worker, the wait for the job's final event, then the change-state reset
// that refreshes 200 table links) against a plain LoadProject of the same
// file in the same mode (parents and links repaired), for the XML and the
// binary form, on two shapes: 100,000 texts, and 100,000 scene objects
// (copies of the demo's "Path" with its name text in one scene).
// Warm: both sides in this process, the editor's root reused. Cold: every
// round of each side in a fresh process of this program, as the first open
// a user waits for. Median of interleaved rounds (goal: at most 1.25 times
// the plain load).

#include "ChildEnvironment.h"
#include "PairedBench.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/NotifyingOperations.h"
#include "datalayer/TDataLink.h"
#include "files/ProjectFiles.h"
#include "jobs/LoadSaveThread.h"
#include "platform/Log.h"
#include "ui/toolkit/PostedEvents.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr int kTableLinks = 200;
constexpr int kRounds = 5;

// A project shape: which table holds the objects counted after a load.
struct TShape {
    const char* name;
    int32_t table;
    int objects;
};
const TShape kTexts{"texts", eTexts, QuickSize(100000, 500)};
const TShape kSceneObjects{"scene objects", eObjects, QuickSize(100000, 500)};

class TFinalEvent : public EventHandler {
public:
    bool HandleEvent(Event* event) override {
        if (event->type != LoadSaveJobEvent::kType) return true;
        const int32_t kind = static_cast<LoadSaveJobEvent&>(*event).progress.kind;
        if (kind != kLoadSaveStep) finished = kind == kLoadSaveFinished ? 1 : 0;
        return true;
    }
    int finished = -1;
};

class TCounting : public EventHandler {
public:
    bool HandleEvent(Event*) override {
        ++count;
        return true;
    }
    int64_t count = 0;
};

// The projects of this run (some 80 MB each), gone when it ends.
struct TProjectFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("editor-open-" + std::to_string(getpid()));
    TProjectFolder() { std::filesystem::create_directories(path); }
    ~TProjectFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

std::filesystem::path ProjectFolder() {
    static const TProjectFolder folder;
    return folder.path;
}

// Copies of the demo's "Path", each with the name text it owns, beside it in
// its scene until the objects number half the shape's: the other half are
// their texts.
bool FillSceneObjects(TTessarlineGame& root, int objects) {
    const std::string demo = std::string(TES_SOURCE_DIR) + "/data/demo/game.ked";
    if (!LoadProject(&root, wxString::FromStdString(demo), wxString(), 0, 2, nullptr, nullptr, nullptr))
        return false;
    TTesObjRef path;
    if (!root.FindObjectByName(path, eObjects, wxString(L"Path"))) return false;
    const TTesObjRef scene = path.GetParent();
    if (scene.IsEmpty()) return false;
    for (int i = root.GetObjectCount(eObjects); i < objects / 2; ++i)
        if (root.CopyObjectInto(path, scene, xn::SceneObjects).IsEmpty()) return false;
    return true;
}

// The project of the shape, written once per form into a temporary folder.
std::string ProjectFile(const TShape& shape, const char* extension) {
    namespace fs = std::filesystem;
    std::string name = shape.name;
    for (char& c : name)
        if (c == ' ') c = '-';
    const std::string path = (ProjectFolder() / (name + "." + extension)).string();
    if (fs::exists(path)) return path;
    TTessarlineGame root;
    if (shape.table == eTexts) {
        for (int i = 0; i < shape.objects; ++i)
            root.CreateObject(eTexts, TTesObjRef(), -1, true);
    } else if (!FillSceneObjects(root, shape.objects)) {
        return std::string();
    }
    SaveProject(&root, wxString::FromStdString(path), nullptr);
    return path;
}

// The objects a loaded project of the shape must hold.
int ExpectedObjects(const TShape& shape) {
    return shape.table == eTexts ? shape.objects : shape.objects / 2;
}

// The editor's loop sleeps while the worker loads and wakes when the worker
// posts (its waker), then delivers the posted events: so does the editor's
// side here. Polling the queue every 0.1 ms took the worker's processor
// time on a pinned core, which the editor does not.
struct TPostWaker {
    std::mutex lock;
    std::condition_variable woken;
    bool posted = false;
};

TPostWaker& OpenWaker() {
    static TPostWaker waker;
    return waker;
}

void WakeOnPost() {
    TPostWaker& waker = OpenWaker();
    {
        const std::lock_guard<std::mutex> hold(waker.lock);
        waker.posted = true;
    }
    waker.woken.notify_one();
}

void WaitForPost() {
    TPostWaker& waker = OpenWaker();
    std::unique_lock<std::mutex> hold(waker.lock);
    waker.woken.wait(hold, [&] { return waker.posted; });
    waker.posted = false;
}

bool EditorOpen(TTessarlineGame& root, const std::string& path, const TShape& shape, TCounting& handler) {
    TFinalEvent final;
    SetPostedEventWaker(WakeOnPost);
    LoadSaveThread worker(&final);
    worker.SetJob(&root, wxString::FromStdString(path), true);
    if (!worker.Run()) {
        SetPostedEventWaker(nullptr);
        return false;
    }
    while (final.finished < 0) {
        WaitForPost();
        DispatchPostedEvents();
    }
    worker.Wait();
    SetPostedEventWaker(nullptr);
    const int64_t before = handler.count;
    AnnounceNewGame();
    return final.finished == 1 && handler.count - before == kTableLinks &&
           root.GetObjectCount(shape.table) == ExpectedObjects(shape);
}

bool PlainOpen(const std::string& path, const TShape& shape) {
    TTessarlineGame plain;
    return LoadProject(&plain, wxString::FromStdString(path), wxString(), 0, 2, nullptr, nullptr, nullptr) &&
           plain.GetObjectCount(shape.table) == ExpectedObjects(shape);
}

// The editor's side as it stands in the editor: its root set, the table
// links of its pages registered.
struct TEditorSide {
    TTessarlineGame root;
    TCounting handler;
    std::vector<TDataLink*> links;

    TEditorSide() {
        SetTessarline(&root);
        for (int i = 0; i < kTableLinks; ++i) {
            links.push_back(new TDataLink(i % 2 ? eTexts : eScenes));
            links.back()->SetHandler(&handler);
        }
    }
    ~TEditorSide() {
        for (TDataLink* link : links)
            TDataLink::Delete(link);
        SetTessarline(nullptr);
    }
};

void OpenLarge(benchmark::State& state, const TShape& shape, const char* extension) {
    SetLogLevel(-1);
    InstallProjectFormatHooks();
    const std::string path = ProjectFile(shape, extension);
    if (path.empty()) {
        state.SkipWithError("the project could not be made");
        SetLogLevel(2);
        return;
    }
    auto editor = std::make_unique<TEditorSide>();
    for (auto _ : state) {
        bool opened = false;
        bool loaded = false;
        TPairResult result = RunPaired(
            {"editor",
             [&] { return opened = EditorOpen(editor->root, path, shape, editor->handler); },
             {},
             [&] { return opened; }},
            {"player", [&] { return loaded = PlainOpen(path, shape); }, {}, [&] { return loaded; }}, kRounds);
        if (!ReportPaired(state,
                          std::string("editor open / player LoadProject, 100,000 ") + shape.name + ", " +
                              extension,
                          result))
            break;
        state.counters["goal_ratio"] = 1.25;
    }
    editor.reset();
    SetLogLevel(2);
}

void BM_EditorOpenLargeXml(benchmark::State& state) {
    OpenLarge(state, kTexts, "ked");
}
void BM_EditorOpenLargeBinary(benchmark::State& state) {
    OpenLarge(state, kTexts, "keb");
}
void BM_EditorOpenSceneObjectsXml(benchmark::State& state) {
    OpenLarge(state, kSceneObjects, "ked");
}
void BM_EditorOpenSceneObjectsBinary(benchmark::State& state) {
    OpenLarge(state, kSceneObjects, "keb");
}
BENCHMARK(BM_EditorOpenLargeXml)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorOpenLargeBinary)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorOpenSceneObjectsXml)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorOpenSceneObjectsBinary)->Iterations(1)->Unit(benchmark::kMillisecond);

// --- Cold: one open in a fresh process ---

constexpr const char* kColdSide = "TES_COLD_OPEN_SIDE";
constexpr const char* kColdFile = "TES_COLD_OPEN_FILE";
constexpr const char* kColdShape = "TES_COLD_OPEN_SHAPE";
constexpr const char* kColdResult = "TES_COLD_OPEN_RESULT";

// Seconds of one side's open in a fresh process of this program, or a
// negative value when it failed.
double ColdRound(const std::string& side, const std::string& path, const TShape& shape,
                 const std::string& result) {
    std::filesystem::remove(result);
    std::vector<std::string> variables = {
        std::string(kColdSide) + "=" + side, std::string(kColdFile) + "=" + path,
        std::string(kColdShape) + "=" + (shape.table == eTexts ? "texts" : "objects"),
        std::string(kColdResult) + "=" + result};
    std::vector<char*> env = ChildEnvironment(variables);
    std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--benchmark_filter=^BM_ColdOpenRound/";
    char* args[] = {program.data(), filter.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    const bool started = posix_spawn(&child, args[0], &actions, nullptr, args, env.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!started) return -1;
    int status = 0;
    waitpid(child, &status, 0);
    std::ifstream in(result);
    double seconds = -1;
    if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0 && in >> seconds)) return -1;
    return seconds;
}

void OpenCold(benchmark::State& state, const TShape& shape) {
    SetLogLevel(-1);
    InstallProjectFormatHooks();
    const std::string path = ProjectFile(shape, "ked");
    SetLogLevel(2);
    if (path.empty()) {
        state.SkipWithError("the project could not be made");
        return;
    }
    const std::string result = (ProjectFolder() / "cold-round.txt").string();
    for (auto _ : state) {
        // Each side's child times its open alone, not its process's start;
        // the side that goes first alternates.
        std::vector<double> ratios, editor, player;
        bool right = true;
        for (int round = 0; round < QuickSize(kRounds, 1) && right; ++round) {
            const bool editorFirst = round % 2 == 0;
            const double first = ColdRound(editorFirst ? "editor" : "player", path, shape, result);
            const double second = ColdRound(editorFirst ? "player" : "editor", path, shape, result);
            right = first > 0 && second > 0;
            editor.push_back(editorFirst ? first : second);
            player.push_back(editorFirst ? second : first);
            ratios.push_back(editor.back() / player.back());
        }
        if (!right) {
            state.SkipWithError("a cold open failed");
            continue;
        }
        TPairResult cold;
        cold.subject = "editor";
        cold.baseline = "player";
        cold.rounds = int(ratios.size());
        cold.ratio = paired_bench::Median(ratios);
        cold.lowest = *std::min_element(ratios.begin(), ratios.end());
        cold.highest = *std::max_element(ratios.begin(), ratios.end());
        cold.subjectSeconds = paired_bench::Median(editor);
        cold.baselineSeconds = paired_bench::Median(player);
        ReportPaired(
            state, std::string("cold editor open / cold player LoadProject, 100,000 ") + shape.name + ", ked",
            cold);
        state.counters["goal_ratio"] = 1.25;
    }
}

void BM_EditorOpenColdTexts(benchmark::State& state) {
    OpenCold(state, kTexts);
}
void BM_EditorOpenColdSceneObjects(benchmark::State& state) {
    OpenCold(state, kSceneObjects);
}
BENCHMARK(BM_EditorOpenColdTexts)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorOpenColdSceneObjects)->Iterations(1)->Unit(benchmark::kMillisecond);

// The child of a cold round: nothing unless started by one. Its open is the
// first thing this process loads; the seconds go to the result file.
void BM_ColdOpenRound(benchmark::State& state) {
    const char* side = std::getenv(kColdSide);
    const char* file = std::getenv(kColdFile);
    const char* shapeName = std::getenv(kColdShape);
    const char* result = std::getenv(kColdResult);
    for (auto _ : state) {
        if (side == nullptr || file == nullptr || shapeName == nullptr || result == nullptr) continue;
        SetLogLevel(-1);
        InstallProjectFormatHooks();
        const TShape& shape = std::string(shapeName) == "texts" ? kTexts : kSceneObjects;
        bool right = false;
        double seconds = 0;
        if (std::string(side) == "editor") {
            TEditorSide editor;
            const auto start = std::chrono::steady_clock::now();
            right = EditorOpen(editor.root, file, shape, editor.handler);
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        } else {
            const auto start = std::chrono::steady_clock::now();
            right = PlainOpen(file, shape);
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        if (right) std::ofstream(result) << seconds << "\n";
    }
}
BENCHMARK(BM_ColdOpenRound)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
