#include "platform/Clock.h"
#include "platform/TMutex.h"
#include "platform/wxThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <pthread.h>
#include <sched.h>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

class RecordingThread : public wxThread {
public:
    std::atomic<int> runs{0};
    char name[32] = {};

    void* Entry() override {
        pthread_getname_np(pthread_self(), name, sizeof(name));
        ++runs;
        return nullptr;
    }
};

TEST(wxThreadTest, RunsEntryOnANamedThreadAndWaitJoinsIt) {
    RecordingThread t;
    t.Create();
    EXPECT_TRUE(t.Run());
    t.Wait();
    EXPECT_EQ(t.runs.load(), 1);
    EXPECT_STREQ(t.name, "wxThread");
}

TEST(wxThreadTest, WaitWithoutRunReturnsAtOnce) {
    RecordingThread t;
    t.Wait();
    EXPECT_EQ(t.runs.load(), 0);
}

struct TThreadSeen {
    int runs = 0;
    char name[32] = {};
    sigset_t blocked{};
};

int RecordThread(void* data) {
    auto* seen = static_cast<TThreadSeen*>(data);
    pthread_getname_np(pthread_self(), seen->name, sizeof(seen->name));
    pthread_sigmask(SIG_BLOCK, nullptr, &seen->blocked);
    ++seen->runs;
    return 0;
}

TEST(StartThreadTest, RunsTheFunctionOnceNamedWithTheProgramsSignalsBlocked) {
    // Names of the threads that start: one that fits and one that is cut.
    for (const char* name : {"ffmpeg Read", "Tes Audio Thread"}) {
        TThreadSeen seen;
        TThreadHandle* thread = StartThread(&RecordThread, name, &seen);
        ASSERT_NE(thread, nullptr) << name;
        WaitThread(thread);
        EXPECT_EQ(seen.runs, 1) << name;
        EXPECT_EQ(std::string(seen.name), std::string(name).substr(0, 15));
        for (const int signal : {SIGINT, SIGTERM, SIGCHLD, SIGPIPE})
            EXPECT_EQ(sigismember(&seen.blocked, signal), 1) << name << " " << signal;
    }
    WaitThread(nullptr);
}

TEST(TMutexTest, RecursiveLockReleasedAsOftenIsFreeForOthers) {
    TMutex m;
    m.Lock();
    m.Lock();
    int fromOther = -1;
    std::thread([&] { fromOther = m.TryLock(); }).join();
    EXPECT_EQ(fromOther, 1) << "held twice: another thread must not get it";
    m.Unlock();
    std::thread([&] { fromOther = m.TryLock(); }).join();
    EXPECT_EQ(fromOther, 1) << "still held once";
    m.Unlock();
    std::thread([&] {
        fromOther = m.TryLock();
        if (fromOther == 0) m.Unlock();
    }).join();
    EXPECT_EQ(fromOther, 0);
}

TEST(TMutexTest, LockerHoldsForItsScope) {
    TMutex m;
    int inside = -1;
    {
        TMutexLocker lock(&m);
        std::thread([&] { inside = m.TryLock(); }).join();
    }
    int after = -1;
    std::thread([&] {
        after = m.TryLock();
        if (after == 0) m.Unlock();
    }).join();
    EXPECT_EQ(inside, 1);
    EXPECT_EQ(after, 0);
}

// The handle is the very mutex the wrapper locks.
TEST(TMutexTest, TheHandleIsTheMutexTheWrapperLocks) {
    TMutex m;
    std::recursive_mutex* handle = m.GetHandle();
    ASSERT_NE(handle, nullptr);
    m.Lock();
    bool fromOther = true;
    std::thread([&] { fromOther = handle->try_lock(); }).join();
    EXPECT_FALSE(fromOther) << "held through the wrapper";
    m.Unlock();
    {
        const std::lock_guard<std::recursive_mutex> held(*handle);
        int tried = -1;
        std::thread([&] { tried = m.TryLock(); }).join();
        EXPECT_EQ(tried, 1) << "held through the handle";
    }
}

TEST(TMutexTest, GuardsACounterAcrossThreads) {
    TMutex m;
    long counter = 0;
    auto work = [&] {
        for (int i = 0; i < 20000; ++i) {
            TMutexLocker lock(&m);
            ++counter;
        }
    };
    std::thread a(work), b(work), c(work);
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(counter, 60000);
}

TEST(TCondVarTest, SignalsAreCountedAndKept) {
    TCondVar cv;
    cv.Signal();
    cv.Signal();
    cv.Wait();
    cv.Wait();
    std::atomic<bool> thirdDone{false};
    std::thread waiter([&] {
        cv.Wait();
        thirdDone = true;
    });
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(thirdDone.load()) << "a third wait must block until the next signal";
    cv.Signal();
    waiter.join();
    EXPECT_TRUE(thirdDone.load());
}

// The upper bounds come from the steady clock read around the watch, so a
// slow or loaded machine cannot fail them. Both clocks cut to whole
// milliseconds at different moments, and the ticks count on the unadjusted
// monotonic clock while the sleep and the steady clock use the adjusted one
// (a little faster or slower while the system clock is slewed): hence a
// millisecond of slack below and two above.
TEST(TStopWatchTest, MeasuresSinceStart) {
    auto sinceMs = [](std::chrono::steady_clock::time_point from) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - from)
            .count();
    };
    auto before = std::chrono::steady_clock::now();
    TStopWatch watch;
    SleepMs(100);
    const int64_t slept = watch.Time().GetValue();
    EXPECT_GE(slept, 99);
    EXPECT_LE(slept, sinceMs(before) + 2);
    before = std::chrono::steady_clock::now();
    watch.Start();
    EXPECT_LE(watch.Time().GetValue(), sinceMs(before) + 2) << "Start must set the watch back";
}

TEST(SleepMsTest, ZeroAndNegativeReturnAtOnce) {
    const auto start = std::chrono::steady_clock::now();
    SleepMs(0);
    SleepMs(-5);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}

// ms * 1000 in 32 bits wraps for these (2147484 ms is the first signed
// overflow, 4294968 ms the first unsigned one, which turns ~72 minutes into
// under a millisecond). The sleeper threads are left behind: process exit ends them.
TEST(SleepMsTest, LongSleepsDoNotWrapIntoShortOnes) {
    static std::atomic<int> finished{0};
    const int durations[] = {2147484, 4294968, 2147483647};
    for (int ms : durations)
        std::thread([ms] {
            SleepMs(ms);
            ++finished;
        }).detach();
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(finished.load(), 0);
}

TEST(LocalTimeTest, NowIsTheCallersOwnCopy) {
    std::tm first = GetLocalTimeNow();
    const int hour = first.tm_hour;
    std::tm other{};
    TDateTime(0).ToLocal(other);
    (void)GetLocalTimeNow();
    EXPECT_EQ(first.tm_hour, hour) << "a later call must not change an earlier result";
    EXPECT_GE(first.tm_year, 120);
}

TEST(LocalTimeTest, ToLocalBreaksDownTheStoredTime) {
    // TZ is the test environment's; compare against the C library's own conversion.
    const int64_t seconds = 1700000000; // 2023-11-14
    std::tm expected{};
    const time_t t = seconds;
    localtime_r(&t, &expected);
    std::tm got{};
    TDateTime(seconds).ToLocal(got);
    EXPECT_EQ(got.tm_year, expected.tm_year);
    EXPECT_EQ(got.tm_yday, expected.tm_yday);
    EXPECT_EQ(got.tm_hour, expected.tm_hour);
    EXPECT_EQ(got.tm_min, expected.tm_min);
}

TEST(GetProcessorCountTest, AtLeastOne) {
    EXPECT_GE(GetProcessorCount(), 1);
    EXPECT_GE(GetUsableProcessorCount(), 1);
    EXPECT_LE(GetUsableProcessorCount(), GetProcessorCount());
}

TEST(GetProcessorCountTest, UsableCountFollowsTheThreadsAffinity) {
    int usable = -1;
    std::thread([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        const int cpu = sched_getcpu();
        CPU_SET(cpu >= 0 ? cpu : 0, &one);
        if (sched_setaffinity(0, sizeof(one), &one) == 0) usable = GetUsableProcessorCount();
    }).join();
    EXPECT_EQ(usable, 1);
}

} // namespace
