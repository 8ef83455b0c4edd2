#include "application/EditorSearchThreads.h"

#include "application/LuaIndexThread.h"
#include "application/LuaSymbolIndex.h"
#include "datalayer/EditorData.h"
#include "datalayer/ProjectDataGate.h"
#include "orlin/services/LuaGlobalIndex.h"
#include "platform/wxThread.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/PostedEvents.h"

#include <chrono>
#include <memory>
#include <thread>

namespace {

class FunctionThread : public wxThread {
public:
    explicit FunctionThread(int (*body)()) : run(body) {}
    void* Entry() override {
        run();
        return nullptr;
    }

private:
    int (*run)();
};

struct Threads {
    std::unique_ptr<FunctionThread> search;
    std::unique_ptr<FunctionThread> index;
};

Threads& Running() {
    static Threads threads;
    return threads;
}

void SleepBriefly() {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// Whether a query the thread would run waits (an emptied search box posts
// one it does not run).
bool QueryWaits(SearchShared& shared) {
    std::lock_guard<std::mutex> hold(shared.queryMutex);
    return shared.newQuery.load() && !shared.query.empty();
}

// The newest query, taken with its flag cleared; empty when there is none.
std::string TakeQuery(SearchShared& shared) {
    std::lock_guard<std::mutex> hold(shared.queryMutex);
    if (!shared.newQuery.load() || shared.query.empty()) return {};
    shared.newQuery = false;
    return shared.query;
}

} // namespace

void CountingSignal::Post() {
    {
        std::lock_guard<std::mutex> hold(mutex);
        ++count;
    }
    posted.notify_one();
}

void CountingSignal::Wait() {
    std::unique_lock<std::mutex> hold(mutex);
    posted.wait(hold, [this] { return count > 0; });
    --count;
}

// Never destroyed, as the index thread's queue: an exit() from inside a
// library runs the static destructors while the search thread still waits.
SearchShared& EditorSearch() {
    static SearchShared& shared = *new SearchShared;
    return shared;
}

std::atomic<bool>& SearchStopFlag() {
    static std::atomic<bool> quit{false};
    return quit;
}

void PostSearchQuery(const std::string& query) {
    SearchShared& shared = EditorSearch();
    {
        std::lock_guard<std::mutex> hold(shared.queryMutex);
        shared.query = query;
        shared.newQuery = true;
    }
    shared.signal.Post();
}

int SearchThreadMain() {
    SearchShared& shared = EditorSearch();
    while (!SearchStopFlag().load()) {
        // What cancelled scans held goes once no newer query waits.
        if (!QueryWaits(shared)) ReleaseDeferredSearchHandles();
        shared.signal.Wait();
        if (SearchStopFlag().load()) break;
        const std::string query = TakeQuery(shared);
        if (query.empty()) {
            SleepBriefly();
            continue;
        }
        {
            std::lock_guard<ProjectDataGate> data(ProjectData());
            std::lock_guard<std::mutex> hold(shared.resultsMutex);
            shared.results.clear();
            // An older query's results are not shown once a newer one runs.
            shared.resultsReady = false;
        }
        SearchSources sources;
        {
            std::lock_guard<ProjectDataGate> hold(ProjectData());
            sources.root = GetTessarline();
        }
        sources.luaIndex = &EditorLuaSymbols();
        sources.luaLock = &EditorLuaGlobalIndex();
        sources.cancelled = &shared.newQuery;
        SearchResults hits = RunProjectSearch(query, sources);
        // A newer query waits with its own signal; these hits are stale.
        if (shared.newQuery.load()) {
            DeferSearchRelease(hits);
            continue;
        }
        SearchResults tree;
        {
            // The owner chains are read from the project.
            std::lock_guard<ProjectDataGate> hold(ProjectData());
            BuildSearchTree(tree, std::move(hits));
        }
        {
            std::lock_guard<ProjectDataGate> data(ProjectData());
            std::lock_guard<std::mutex> hold(shared.resultsMutex);
            shared.results = std::move(tree);
            shared.resultsQuery = query;
            shared.resultsReady = true;
            if (shared.resultsTarget != nullptr)
                PostEvent(shared.resultsTarget, Event(kEventSearchResultsReady, nullptr));
        }
        SleepBriefly();
    }
    return 0;
}

void SetSearchResultsTarget(EventHandler* target) {
    SearchShared& shared = EditorSearch();
    std::lock_guard<std::mutex> hold(shared.resultsMutex);
    shared.resultsTarget = target;
}

void StartEditorSearchThreads() {
    Threads& threads = Running();
    if (threads.search) return;
    SearchStopFlag() = false;
    threads.search = std::make_unique<FunctionThread>(SearchThreadMain);
    threads.index = std::make_unique<FunctionThread>(LuaIndexThreadMain);
    threads.search->Run();
    threads.index->Run();
}

void StopEditorSearchThreads() {
    Threads& threads = Running();
    if (!threads.search) return;
    SearchStopFlag() = true;
    EditorSearch().signal.Post();
    WakeLuaIndexThread();
    threads.search->Wait();
    threads.index->Wait();
    threads.search.reset();
    threads.index.reset();
    // Whatever the last scans held goes before the project does.
    ReleaseDeferredSearchHandles();
    std::lock_guard<ProjectDataGate> data(ProjectData());
    std::lock_guard<std::mutex> hold(EditorSearch().resultsMutex);
    EditorSearch().results.clear();
    EditorSearch().resultsReady = false;
}

bool EditorSearchThreadsRunning() {
    return Running().search != nullptr;
}
