// Waiting for a worker to let go of the data root: at once when none holds
// it, at the worker's release, and never longer than asked.

#include "datalayer/EditorData.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

class DataRootBusyTest : public ::testing::Test {
protected:
    void TearDown() override { SetDataRootBusy(false); }

    static int64_t MillisecondsSince(Clock::time_point start) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    }
};

TEST_F(DataRootBusyTest, AFreeRootIsNotWaitedFor) {
    const Clock::time_point start = Clock::now();
    EXPECT_TRUE(WaitForDataRoot(5000));
    EXPECT_LT(MillisecondsSince(start), 1000);
}

TEST_F(DataRootBusyTest, AHeldRootEndsTheWaitAfterTheTimeAsked) {
    SetDataRootBusy(true);
    const Clock::time_point start = Clock::now();
    EXPECT_FALSE(WaitForDataRoot(50));
    EXPECT_GE(MillisecondsSince(start), 50);
    EXPECT_TRUE(IsDataRootBusy());
}

TEST_F(DataRootBusyTest, TheWaitEndsWhenTheWorkerLetsGo) {
    SetDataRootBusy(true);
    std::thread worker([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        SetDataRootBusy(false);
    });
    const Clock::time_point start = Clock::now();
    EXPECT_TRUE(WaitForDataRoot(10000));
    EXPECT_LT(MillisecondsSince(start), 5000) << "woken, not timed out";
    worker.join();
}

} // namespace
