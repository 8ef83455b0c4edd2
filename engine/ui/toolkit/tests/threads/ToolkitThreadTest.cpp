// What other threads may do to the toolkit: post events and schedule
// callbacks on a root while the UI thread drains and draws. Built a second
// time under ThreadSanitizer by the test command.

#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/PostedEvents.h"
#include "ui/toolkit/ProgressDialog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

constexpr int kPerWorker = 2000;

TEST(ToolkitThreads, CallAfterFromAWorkerWhileTheRootDrawsRunsEveryCallbackOnce) {
    BaseContainer root;
    root.SetSize(100, 100);
    int ran = 0; // touched on the UI thread only
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 0; i < kPerWorker; ++i)
            root.CallAfter([&ran] { ++ran; });
        done = true;
    });
    while (!done)
        root.Draw();
    worker.join();
    root.Draw();
    EXPECT_EQ(ran, kPerWorker);
}

TEST(ToolkitThreads, EventsPostedByWorkersDuringDrainsAllArriveInEachWorkersOrder) {
    Component target("target");
    std::vector<int32_t> seen[2];
    target.AddHandler(40, [&](Event* event) {
        seen[event->amount].push_back(event->key);
        return true;
    });
    std::atomic<int> finished{0};
    auto work = [&](int32_t worker) {
        for (int32_t i = 0; i < kPerWorker; ++i) {
            Event progress(40, nullptr);
            progress.amount = worker;
            progress.key = i;
            PostEvent(&target, progress);
        }
        ++finished;
    };
    std::thread first(work, 0), second(work, 1);
    while (finished < 2)
        DispatchPostedEvents();
    first.join();
    second.join();
    DispatchPostedEvents();
    for (const std::vector<int32_t>& list : seen) {
        ASSERT_EQ(list.size(), size_t(kPerWorker));
        for (int32_t i = 0; i < kPerWorker; ++i)
            EXPECT_EQ(list[size_t(i)], i);
    }
}

TEST(ToolkitThreads, ProgressJobsEndingWhileTheRootDrawsRemoveTheirDialogsOnTheUiThread) {
    BaseContainer root;
    root.SetSize(800, 600);
    constexpr int kDialogs = 20;
    std::atomic<int> jobs{0};
    std::vector<ProgressDialog*> dialogs;
    for (int i = 0; i < kDialogs; ++i) {
        auto* dialog = new ProgressDialog("Work", [&jobs] {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            ++jobs;
        });
        dialog->ShowModal(&root, nullptr);
        dialogs.push_back(dialog);
    }
    // Bounded: the jobs are short, but a loaded machine may be slow.
    for (int pass = 0; pass < 20000 && !root.GetOverlays().empty(); ++pass) {
        root.Draw();
        if (!root.GetOverlays().empty()) std::this_thread::yield();
    }
    EXPECT_EQ(jobs, kDialogs);
    EXPECT_TRUE(root.GetOverlays().empty());
}

} // namespace
