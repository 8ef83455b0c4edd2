// The run-time statistics: memory figures and sections, the frame-time
// average, the frame history's wrap and the video-memory estimate.

#include "RendererTestSupport.h"

#include "render/renderer/RenderStats.h"

#include <gtest/gtest.h>

namespace {

// Milliseconds. The clock moves only when a test adds to it, which makes the times exact.
uint64_t fakeNow = 0;
uint64_t FakeClock() {
    return fakeNow;
}

class RenderStatsTest : public ::testing::Test {
protected:
    // RenderStats keeps its state in static functions shared by all tests, so it is reset before
    // and after each one, and the real clock is put back by passing null.
    void SetUp() override {
        RenderStats::Reset();
        RenderStats::SetClock(FakeClock);
        fakeNow = 1000;
    }
    void TearDown() override {
        RenderStats::SetClock(nullptr);
        RenderStats::Reset();
    }
    void Frame(uint64_t ms) {
        fakeNow += ms;
        RenderStats::UpdateFrameTime();
    }
};

TEST_F(RenderStatsTest, TheAverageIsThatOfTheLastWindowOfMoreThanHalfASecond) {
    Frame(0); // the first call starts the clock
    // The starting call counts as a frame: 600 ms over 2 calls give an average of 300.
    Frame(600);
    EXPECT_FLOAT_EQ(RenderStats::AverageFrameTime(), 300.0f);
    for (int i = 0; i < 50; ++i)
        Frame(10);
    // Exactly 500 ms close no window.
    EXPECT_FLOAT_EQ(RenderStats::AverageFrameTime(), 300.0f);
    // Now the window holds 510 ms in 51 frames and closes with an average of 10.
    Frame(10);
    EXPECT_FLOAT_EQ(RenderStats::AverageFrameTime(), 10.0f);
    EXPECT_EQ(RenderStats::LastFrameTime(), 10);
    // A single frame longer than half a second makes a window of its own.
    Frame(501);
    EXPECT_FLOAT_EQ(RenderStats::AverageFrameTime(), 501.0f);
}

TEST_F(RenderStatsTest, AFullHistoryKeepsItsNewestRecordsAtTheFront) {
    for (uint64_t i = 0; i < 1200; ++i)
        RenderStats::SetSlot(3, i);
    // The last of the 1200 records leaves the newest 300, numbers 900 to 1199, at the start and
    // zeros after them, so writing goes on at index 300.
    EXPECT_EQ(RenderStats::FrameIndex(), 300);
    const auto& history = RenderStats::FrameHistory();
    EXPECT_EQ(history[0][3], 900u);
    EXPECT_EQ(history[299][3], 1199u);
    for (size_t j = 300; j < history.size(); ++j)
        ASSERT_EQ(history[j][3], 0u) << j;
}

TEST_F(RenderStatsTest, StoppingSlotThreeRecordsTheFrameAndAdvances) {
    RenderStats::StartTimer(3);
    fakeNow += 16;
    RenderStats::StopTimer(3);
    EXPECT_EQ(RenderStats::FrameIndex(), 1);
    EXPECT_EQ(RenderStats::FrameHistory()[0][3], 16u);
}

TEST_F(RenderStatsTest, EntriesAppendAndBytesChangeTheFirstOfTheirName) {
    RenderStats::AddEntry(10, L"A");
    RenderStats::AddEntry(20, L"A");
    // Both entries are named "A" and only the first grows, from 10 to 15. Subtracting from an
    // unknown name adds no entry, while adding to the unknown "B" makes one, hence three in the
    // list.
    RenderStats::AddBytes(L"A", 5);
    RenderStats::SubtractBytes(L"Missing", 5);
    RenderStats::AddBytes(L"B", 7);
    const auto& list = RenderStats::MemoryList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].bytes, 15);
    EXPECT_EQ(list[1].bytes, 20);
    EXPECT_EQ(list[2].bytes, 7);
}

TEST_F(RenderStatsTest, SectionsTakeTheAfterPrefixWhenClosed) {
    RenderStats::BeginSection(L"Texture Memory");
    // Opening a section while another is open simply replaces the current name.
    RenderStats::BeginSection(L"Light Map Block");
    EXPECT_EQ(RenderStats::CurrentSection().ToUtf8(), "Light Map Block");
    RenderStats::CloseSection();
    EXPECT_EQ(RenderStats::CurrentSection().ToUtf8(), "After Light Map Block");
    // A counter of 0 reports nothing.
    EXPECT_TRUE(RenderStats::MemoryList().empty());
    RenderStats::EndSection();
    EXPECT_TRUE(RenderStats::CurrentSection().IsEmpty());
}

TEST(RenderStatsVideo, WithoutARendererOnlyTheFixedBuffersCount) {
    EXPECT_EQ(RenderStats::EstimateVideoMemory(), 18294400);
}

class RenderStatsPagesTest : public RecordingRendererTest {};

TEST_F(RenderStatsPagesTest, AUsedPageAddsItsBytesAndAQuarterKilobyte) {
    // Measured as a difference, because the fixed buffers and whatever pages the renderer already
    // has count as well.
    const int64_t before = RenderStats::EstimateVideoMemory();
    auto* page = new TTexturePage(1024, 1024);
    page->width = page->height = 1024.0f;
    page->usedArea = 1;
    renderer->TextureList().push_back(page);
    // 1024 * 1024 pixels of 4 bytes are 4194304, and 256 more make 4194560.
    EXPECT_EQ(RenderStats::EstimateVideoMemory() - before, 4194560);
    // A page with no used area drops out of the estimate altogether, although it is still in the
    // list.
    page->usedArea = 0;
    EXPECT_EQ(RenderStats::EstimateVideoMemory(), before);
}

} // namespace
