// Opening a project of 100,000 objects as the editor does (the load on its
// worker, the wait for the job's final event, then the change-state reset
// that refreshes 200 table links) against a plain LoadProject of the same
// file in the same mode (parents and links repaired), for the XML and the
// binary form. Median of interleaved rounds (goal: at most 1.25 times the
// plain load).

#include "PairedBench.h"
#include "data/schema/GameTables.h"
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
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kObjects = 100000;
constexpr int kTableLinks = 200;
constexpr int kRounds = 5;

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

// The project written once per form into a temporary folder.
std::string ProjectFile(const char* extension) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("editor-open-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string path = (folder / (std::string("large.") + extension)).string();
    if (fs::exists(path)) return path;
    TTessarlineGame root;
    for (int i = 0; i < kObjects; ++i)
        root.CreateObject(eTexts, TTesObjRef(), -1, true);
    SaveProject(&root, wxString::FromStdString(path), nullptr);
    return path;
}

bool EditorOpen(TTessarlineGame& root, const std::string& path, TCounting& handler) {
    TFinalEvent final;
    LoadSaveThread worker(&final);
    worker.SetJob(&root, wxString::FromStdString(path), true);
    if (!worker.Run()) return false;
    while (final.finished < 0) {
        DispatchPostedEvents();
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    worker.Wait();
    const int64_t before = handler.count;
    AnnounceNewGame();
    return final.finished == 1 && handler.count - before == kTableLinks && root.GetObjectCount(eTexts) == kObjects;
}

void OpenLarge(benchmark::State& state, const char* extension) {
    SetLogLevel(-1);
    InstallProjectFormatHooks();
    const std::string path = ProjectFile(extension);
    TTessarlineGame editorRoot;
    SetTessarline(&editorRoot);
    TCounting handler;
    std::vector<TDataLink*> links;
    for (int i = 0; i < kTableLinks; ++i) {
        links.push_back(new TDataLink(i % 2 ? eTexts : eScenes));
        links.back()->SetHandler(&handler);
    }
    for (auto _ : state) {
        bool opened = false;
        bool loaded = false;
        TPairResult result = RunPaired(
            {"editor", [&] { return opened = EditorOpen(editorRoot, path, handler); }, {}, [&] { return opened; }},
            {"player",
             [&] {
                 TTessarlineGame plain;
                 loaded = LoadProject(&plain, wxString::FromStdString(path), wxString(), 0, 2, nullptr, nullptr,
                                      nullptr) &&
                          plain.GetObjectCount(eTexts) == kObjects;
                 return loaded;
             },
             {},
             [&] { return loaded; }},
            kRounds);
        if (!ReportPaired(state, std::string("editor open / player LoadProject, 100,000 objects, ") + extension,
                          result))
            break;
        state.counters["goal_ratio"] = 1.25;
    }
    for (TDataLink* link : links)
        TDataLink::Delete(link);
    SetTessarline(nullptr);
    SetLogLevel(2);
}

void BM_EditorOpenLargeXml(benchmark::State& state) {
    OpenLarge(state, "ked");
}
void BM_EditorOpenLargeBinary(benchmark::State& state) {
    OpenLarge(state, "keb");
}
BENCHMARK(BM_EditorOpenLargeXml)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorOpenLargeBinary)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
