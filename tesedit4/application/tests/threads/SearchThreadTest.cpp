// The search and Lua index threads against the UI thread under
// ThreadSanitizer: the test plays the UI thread, which edits the project
// only while it holds the data gate (as the editor's event loop does for a
// whole pass), types queries into a scan of 10,000 objects and requests
// re-indexing, then checks that only the newest query's hits are shown;
// and a close in the middle of a scan ends both threads before the data
// root goes.

#include "application/EditorSearchThreads.h"
#include "application/LuaIndexThread.h"
#include "application/LuaSymbolIndex.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/RegisterXmlNames.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/StoreHooks.h"
#include "data/store/TEventHandlerInterface.h"
#include "data/store/TTessarlineObject.h"
#include "datalayer/EditorData.h"
#include "datalayer/ProjectDataGate.h"
#include "orlin/services/LuaGlobalIndex.h"
#include "platform/TUtf8String.h"
#include "platform/tests/TestWait.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/PostedEvents.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

constexpr int kObjects = 10000;

class SearchThreads : public ::testing::Test {
protected:
    std::unique_ptr<TTessarlineGame> root;

    void SetUp() override {
        RegisterXmlNames();
        root = std::make_unique<TTessarlineGame>();
        for (int i = 0; i < kObjects; ++i) {
            TTesObjRef scene = root->CreateObject(eScenes, TTesObjRef(), -1, true);
            scene.SetName(TUtf8String::FromCStr(("Room " + std::to_string(i)).c_str()));
        }
        for (int i = 0; i < 20; ++i) {
            TTesObjRef script = root->CreateObject(eScripts, TTesObjRef(), -1, true);
            script.SetStringUtf8(
                xn::ScriptScript,
                TUtf8String::FromCStr(("function helper" + std::to_string(i) + "() end").c_str()),
                kSetAlways);
        }
        SetTessarline(root.get());
        StartEditorSearchThreads();
    }
    void TearDown() override {
        StopEditorSearchThreads();
        SetTessarline(nullptr);
        root.reset();
    }

    // Waits, as the frame does, for the results of a query; those of earlier
    // queries may show on the way.
    size_t WaitForResults(const std::string& query) {
        SearchShared& shared = EditorSearch();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (std::chrono::steady_clock::now() < until) {
            {
                std::lock_guard<ProjectDataGate> pass(ProjectData());
                std::lock_guard<std::mutex> hold(shared.resultsMutex);
                if (shared.resultsReady && shared.resultsQuery == query) {
                    shared.resultsReady = false;
                    return shared.results.size();
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ADD_FAILURE() << "no results";
        return 0;
    }
};

TEST_F(SearchThreads, TypingAndEditingDuringALongScanShowOnlyTheNewestQuerysHits) {
    TObjectVector scenes;
    root->GetObjects(eScenes, scenes, true);
    TObjectVector scripts;
    root->GetObjects(eScripts, scripts, true);
    RequestLuaIndex(TObjectId(-2, -2));
    const char* typed[] = {"r", "ro", "roo", "room", "room 1", "room 12"};
    for (size_t step = 0; step < std::size(typed); ++step) {
        PostSearchQuery(typed[step]);
        // A pass of the UI thread: edits, then a change notice for the index.
        std::lock_guard<ProjectDataGate> pass(ProjectData());
        for (size_t i = step; i < scenes.size(); i += 97)
            scenes[i].SetName(TUtf8String::FromCStr(("Room " + std::to_string(i)).c_str()));
        TTesObjRef extra = root->CreateObject(eScenes, TTesObjRef(), -1, true);
        extra.SetName(TUtf8String::FromCStr("Temporary"));
        root->RemoveObject(extra);
        TTesObjRef& script = scripts[step % scripts.size()];
        script.SetStringUtf8(xn::ScriptScript, TUtf8String::FromCStr("function edited() end"), kSetAlways);
        RequestLuaIndex(script.GetRef());
    }
    const size_t shown = WaitForResults("room 12");
    // The same search run here, once nothing changes any more.
    SearchResults direct;
    BuildSearchTree(direct, RunProjectSearch("room 12", {root.get(), nullptr, nullptr, nullptr}));
    EXPECT_EQ(shown, direct.size());
    EXPECT_GE(shown, 111u);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (PendingLuaIndexRequests() > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    PostSearchQuery("ldef:edited");
    const size_t definitions = WaitForResults("ldef:edited");
    EXPECT_GE(definitions, 1u);
}

// Ready results are posted to the frame that shows them: the loop waits for
// input, and without the post they waited for the pointer to move.
class ResultsTarget : public EventHandler {
public:
    bool HandleEvent(Event* event) override {
        if (event != nullptr && event->type == kEventSearchResultsReady) ++told;
        return true;
    }
    int told = 0;
};

TEST_F(SearchThreads, ReadyResultsArePostedToTheirTargetAsTheyAreReady) {
    ResultsTarget target;
    SetSearchResultsTarget(&target);
    PostSearchQuery("room 12");
    const bool told = testwait::WaitUntil("the search's results to be posted", 120000, [&] {
        DispatchPostedEvents();
        return target.told > 0;
    });
    EXPECT_TRUE(told);
    {
        SearchShared& shared = EditorSearch();
        std::lock_guard<std::mutex> hold(shared.resultsMutex);
        EXPECT_TRUE(shared.resultsReady);
        EXPECT_EQ(shared.resultsQuery, "room 12");
    }
    SetSearchResultsTarget(nullptr);
    // Nothing left that names it.
    DispatchPostedEvents();
}

TEST_F(SearchThreads, ClosingInTheMiddleOfAScanEndsBothThreadsBeforeTheRootGoes) {
    RequestLuaIndex(TObjectId(-2, -2));
    PostSearchQuery("room");
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    StopEditorSearchThreads();
    EXPECT_FALSE(EditorSearchThreadsRunning());
    // TearDown lets the root go; a thread still reading it would be a race.
    root.reset();
    SetTessarline(nullptr);
}

// An emptied search box cancels the scan and posts nothing to run: what
// the cancelled scan held (a handle to every scene) goes then, not at the
// next query, so a scene deleted meanwhile does not live on. Whether the
// scan holds the scene when the box is emptied is the threads' to decide:
// where it had not taken its handles yet, or had finished, the deletion
// frees the scene at once, which shows nothing, and the test tries again.
TEST_F(SearchThreads, AnEmptiedSearchBoxLetsGoOfWhatTheCancelledScanHeld) {
    constexpr int kAttempts = 50;
    constexpr int kBudgetMs = 10000;
    static std::atomic<int> released{0};
    released = 0;
    const TStoreHooks saved = StoreHooks();
    StoreHooks().scriptObjectAddRef = [](void*) {};
    StoreHooks().scriptObjectRelease = [](void*) { ++released; };
    struct Quiet : TEventHandlerInterface {
        void HandleEvent(int32_t, TTessarlineObject*) override {}
    } listener;
    bool held = false;
    for (int attempt = 0; attempt < kAttempts && !held; ++attempt) {
        TTesObjRef scene;
        {
            std::lock_guard<ProjectDataGate> pass(ProjectData());
            scene = root->CreateObject(eScenes, TTesObjRef(), -1, true);
            scene.SetName(TUtf8String::FromCStr("Room deleted"));
            scene->AddListener(&listener, true);
        }
        const int before = released.load();
        PostSearchQuery("room");
        ASSERT_TRUE(testwait::WaitUntil(
            "the search thread to take the query", kBudgetMs, [] { return !EditorSearch().newQuery.load(); },
            1));
        {
            std::lock_guard<ProjectDataGate> pass(ProjectData());
            PostSearchQuery("");
            scene.DeleteObject();
            scene = TTesObjRef();
            held = released.load() == before;
        }
        if (held)
            EXPECT_TRUE(testwait::WaitUntil(
                "the cancelled scan to let go of the deleted scene", kBudgetMs,
                [before] { return released.load() == before + 1; }, 2));
    }
    EXPECT_TRUE(held) << "no scan held the scene when the box was emptied in " << kAttempts << " attempts";
    StopEditorSearchThreads();
    StoreHooks() = saved;
}

} // namespace
