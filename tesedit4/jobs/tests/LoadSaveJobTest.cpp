// The background load and save: the events a job posts (steps, then exactly
// one final event), normalised paths, the dialog that only its job's final
// event closes, and its deletion waiting for a running worker.

#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "files/ProjectFiles.h"
#include "jobs/DlgLoadSaveProgress.h"
#include "jobs/LoadSaveThread.h"
#include "platform/TUtf8String.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/PostedEvents.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kDemo = fs::path(TES_SOURCE_DIR) / "data" / "demo" / "game.ked";

// Keeps a copy of each progress payload in delivery order; events of another type leave no trace.
// The cast relies on the type check before it.
class Recorder : public EventHandler {
public:
    bool HandleEvent(Event* event) override {
        if (event->type == LoadSaveJobEvent::kType) events.push_back(static_cast<LoadSaveJobEvent&>(*event).progress);
        return true;
    }
    std::vector<LoadSaveProgressEvent> events;
};

class LoadSaveJobTest : public ::testing::Test {
protected:
    fs::path folder;
    TTessarlineGame root;

    void SetUp() override {
        InstallProjectFormatHooks();
        // The process id in the name keeps test processes that run side by side out of each
        // other's folder.
        folder = fs::temp_directory_path() / ("h-jobs-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        // Only "a" is made: the save test writes into it, and relies on "no folder" being absent.
        fs::create_directories(folder / "a");
    }
    void TearDown() override {
        // Delivers what a test left queued, so that no event is carried over into the next one.
        DispatchPostedEvents();
        fs::remove_all(folder);
    }

    // Runs one job to its end. Wait comes before the dispatch, so everything the worker posted is
    // queued by then and a single dispatch hands it over on the test's thread. The recorder is
    // declared before the worker and so outlives it.
    std::vector<LoadSaveProgressEvent> Run(const std::string& path, bool load) {
        Recorder recorder;
        LoadSaveThread worker(&recorder);
        worker.SetJob(&root, wxString::FromStdString(path), load);
        EXPECT_TRUE(worker.Run());
        worker.Wait();
        DispatchPostedEvents();
        return recorder.events;
    }
};

TEST_F(LoadSaveJobTest, AMissingFilePostsOneFailedEvent) {
    const std::vector<LoadSaveProgressEvent> events = Run((folder / "none.ked").string(), true);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, kLoadSaveFailed);
    EXPECT_TRUE(events[0].text.IsEmpty());
}

TEST_F(LoadSaveJobTest, LoadsAndSavesEndWithOneFinishedEventAfterTheirStepsUnderNormalisedPaths) {
    std::vector<LoadSaveProgressEvent> events = Run(kDemo.string(), true);
    // Two is the least a good load may post: one step and the final event. The loop leaves out the
    // last event, which is checked by itself.
    ASSERT_GE(events.size(), 2u);
    for (size_t i = 0; i + 1 < events.size(); ++i)
        EXPECT_EQ(events[i].kind, kLoadSaveStep);
    EXPECT_EQ(events.back().kind, kLoadSaveFinished);
    EXPECT_EQ(events.back().text.ToUtf8(), "ProgressLoadSaveFinished");
    EXPECT_STREQ(root.GetGameObject().GetString(xn::GameGameName).c_str(), "Tessarline Demo");
    // "//" and backslashes name the same file.
    events = Run(folder.string() + "//a\\copy.ked", false);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, kLoadSaveFinished);
    EXPECT_TRUE(fs::exists(folder / "a" / "copy.ked"));
    // The target's folder does not exist, so the save has to fail. Steps may still come first,
    // which is why only the last event is checked.
    events = Run((folder / "no folder" / "x.ked").string(), false);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, kLoadSaveFailed);
}

// The demo must give the result 1 and the missing file 0. Comparing whole vectors checks the
// number of results along with their value.
TEST_F(LoadSaveJobTest, OnlyTheFinalEventClosesTheDialogAndItsResultArrivesOnce) {
    struct Case {
        std::string path;
        std::vector<char> results;
    };
    const Case cases[] = {{kDemo.string(), {1}}, {(folder / "none.ked").string(), {0}}};
    for (const Case& c : cases) {
        BaseContainer base;
        base.SetSize(800, 600);
        auto* dialog = new DlgLoadSaveProgress;
        std::vector<char> results;
        bool workDone = false;
        // The job starts before the dialog is shown. Its events wait in the queue until the loop
        // below dispatches them, so even a quick job cannot close the dialog early.
        dialog->Start(&root, wxString::FromStdString(c.path), true, [&](bool) { workDone = true; });
        dialog->ShowModal(&base, [&](char result) { results.push_back(result); });
        // A step that arrives first changes nothing.
        LoadSaveJobEvent step;
        step.progress.kind = kLoadSaveStep;
        dialog->HandleEvent(&step);
        EXPECT_TRUE(results.empty());
        // Waits at most 500 times 5 ms, about 2.5 seconds, and stops at the first result.
        for (int i = 0; i < 500 && results.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            DispatchPostedEvents();
        }
        EXPECT_TRUE(workDone);
        EXPECT_EQ(results, c.results) << c.path;
        // A second final event still in the queue would add a second result here.
        DispatchPostedEvents();
        EXPECT_EQ(results, c.results) << "once";
    }
}

// Whoever learns from the work-done call that the job is over finds its
// final event already queued: the worker posts first.
TEST_F(LoadSaveJobTest, TheFinalEventIsQueuedBeforeTheWorkDoneCall) {
    Recorder recorder;
    LoadSaveThread worker(&recorder);
    worker.SetJob(&root, wxString::FromStdString(kDemo.string()), true);
    // Each flag is written on one thread and read on the other: the worker sets workDone, the test
    // sets checked.
    std::atomic<bool> workDone{false}, checked{false};
    worker.SetWorkDone([&](bool) {
        workDone = true;
        // Held until the test has looked at the queue.
        for (int i = 0; i < 1000 && !checked; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    ASSERT_TRUE(worker.Run());
    for (int i = 0; i < 1000 && !workDone; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(workDone);
    // No dispatch follows Wait, so the recorder gets just what was queued while the worker was
    // held in its callback. A final event posted after the callback would be missing below.
    DispatchPostedEvents();
    // Lets the worker go; otherwise Wait would last until the callback gives up after about five
    // seconds.
    checked = true;
    worker.Wait();
    ASSERT_FALSE(recorder.events.empty());
    EXPECT_EQ(recorder.events.back().kind, kLoadSaveFinished);
}

TEST_F(LoadSaveJobTest, DeletingTheDialogDuringAJobWaitsForTheWorker) {
    // Lives outside the block because the callback writes to it while the dialog is being deleted.
    bool workDone = false;
    {
        BaseContainer base;
        auto* dialog = new DlgLoadSaveProgress;
        dialog->Start(&root, wxString::FromStdString(kDemo.string()), true, [&](bool) { workDone = true; });
        dialog->ShowModal(&base, nullptr);
        // The root goes with its modal dialog while the load may still run.
    }
    // Nothing polls here: the flag is sure to be set at this point only if the deletion waited for
    // the worker.
    EXPECT_TRUE(workDone);
    DispatchPostedEvents();
}

} // namespace
