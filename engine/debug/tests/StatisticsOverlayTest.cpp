// The statistics overlay on the recording canvas: the header, the memory
// column with its temporary entries, and the colours of the frame graph.

#include "ConsoleTestSupport.h"

#include "debug/StatisticsOverlay.h"
#include "render/renderer/RenderStats.h"

using namespace consoletest;

namespace {

// Replaces the host's sound list with items, which a test may fill; the rest of the host comes
// from FixtureHost.
class SoundHost : public FixtureHost {
public:
    std::vector<TSoundItemInfo> items;
    void GetSoundItems(std::vector<TSoundItemInfo>& out) override { out = items; }
};

class StatisticsOverlayTest : public ::testing::Test {
protected:
    SoundHost host;
    RecordingCanvas canvas;
    void SetUp() override {
        // The statistics are shared by the whole process, so they are cleared before and after
        // each test.
        RenderStats::Reset();
        SetConsoleHost(&host);
        SetDebugCanvas(&canvas);
    }
    void TearDown() override {
        SetConsoleHost(nullptr);
        SetDebugCanvas(nullptr);
        RenderStats::Reset();
    }
    // The first line of each graph column, by x.
    std::vector<uint32_t> FrameColors() const {
        std::vector<uint32_t> colors;
        for (size_t i = 0; i < canvas.lines.size(); i += 3)
            colors.push_back(canvas.lines[i].color);
        return colors;
    }
};

TEST_F(StatisticsOverlayTest, FrameTimesColourTheGraph) {
    // The values sit on both sides of each limit: 20 is still green, 21 to 50 yellow, 51 to 400
    // red, and 401 gets a colour of its own. The closing 0 is the newest record, which is not
    // drawn, so seven calls give six colours.
    for (uint64_t ms : {20, 21, 50, 51, 400, 401, 0})
        RenderStats::SetSlot(3, ms);
    RenderStats::DrawOverlay();
    EXPECT_EQ(FrameColors(), (std::vector<uint32_t>{0x00ff00, 0x00ffff, 0x00ffff, 0x0000ff, 0x0000ff, 0x7f00ff}));
    EXPECT_EQ(canvas.lines[3].from, wxPoint(11, 960 - 21));
    EXPECT_EQ(canvas.batches, 1);
}

TEST_F(StatisticsOverlayTest, TheGraphLeavesOutTheNewestRecord) {
    RenderStats::SetSlot(3, 5);
    RenderStats::DrawOverlay();
    EXPECT_TRUE(canvas.lines.empty());
    RenderStats::SetSlot(3, 5);
    // Drops what the first drawing recorded, so that the lines counted below come from the second
    // one alone.
    canvas.Clear();
    RenderStats::DrawOverlay();
    // Two records, of which the newest is left out, make one column of three lines, all at x 10.
    ASSERT_EQ(canvas.lines.size(), 3u);
    for (const DrawnLine& line : canvas.lines)
        EXPECT_EQ(line.from.x, 10);
}

TEST_F(StatisticsOverlayTest, ANegativeEntryIsShownAndKeptAsOneByte) {
    RenderStats::AddEntry(-5, L"Odd");
    RenderStats::DrawOverlay();
    // LUA and Sounds appear in the drawing but not in the list afterwards: they are added for the
    // drawing only, and the one entry left is the test's own.
    ASSERT_EQ(RenderStats::MemoryList().size(), 1u);
    EXPECT_EQ(RenderStats::MemoryList()[0].bytes, 1);
    EXPECT_TRUE(canvas.HasText("Odd 0MB"));
    EXPECT_TRUE(canvas.HasText("LUA 0MB"));
    EXPECT_TRUE(canvas.HasText("Sounds 0MB"));
}

TEST_F(StatisticsOverlayTest, WithoutAProcessMemoryFigureNoBarIsDrawn) {
    // 4 << 20 bytes is exactly 4 MB, so the label checked below does not depend on rounding.
    RenderStats::AddEntry(4 << 20, L"Texture Memory");
    RenderStats::DrawOverlay();
    // Only the column's background at x 10.
    int columnFills = 0;
    for (const DrawnRect& rect : canvas.rects)
        if (!rect.outline && rect.rect.x == 10) ++columnFills;
    // A bar would show up as a second filled rectangle at x 10.
    EXPECT_EQ(columnFills, 1);
    EXPECT_TRUE(canvas.HasText("Texture Memory 4MB"));
}

TEST_F(StatisticsOverlayTest, LabelsOfSmallEntriesArePushedDownALineEach) {
    RenderStats::AddEntry(1, L"a");
    RenderStats::AddEntry(1, L"b");
    RenderStats::DrawOverlay();
    std::vector<int32_t> ys;
    for (const DrawnText& text : canvas.texts)
        if (text.position.x == 60) ys.push_back(text.position.y);
    // Four labels, for the two entries here plus LUA and Sounds. Their bars are too low to keep
    // the texts apart, so each label moves 10 below the last.
    EXPECT_EQ(ys, (std::vector<int32_t>{40, 50, 60, 70}));
}

TEST_F(StatisticsOverlayTest, TheHeaderAndTheVideoLegend) {
    RenderStats::DrawOverlay();
    EXPECT_EQ(canvas.Fills(0x343434).size(), 1u);
    // No record or entry has been added, so the frame time and the used memory read zero, while
    // the 17 MB of video memory are there from the start.
    EXPECT_TRUE(canvas.HasText("0.0 ms 17M 0M"));
    EXPECT_TRUE(canvas.HasText("VRAM Bytes  17MB"));
    EXPECT_TRUE(canvas.HasText("Used   0MB"));
    EXPECT_TRUE(canvas.HasText("Draw Buffers  9MB"));
    EXPECT_TRUE(canvas.HasText("Framebuffer  7MB"));
    EXPECT_TRUE(canvas.HasText("Private Bytes  0MB"));
}

TEST_F(StatisticsOverlayTest, SoundLinesNameStateAndFlags) {
    TSoundItemInfo paused;
    paused.name = L"rain";
    paused.state = 1;
    // These 3 MB are the total expected in the Sounds entry at the end of the test.
    paused.dataBytes = 3 << 20;
    TSoundItemInfo looping;
    looping.name = L"theme";
    looping.playing = looping.looping = true;
    looping.state = 2;
    host.items = {paused, looping};
    RenderStats::DrawOverlay();
    // The sound lines start at index 1. The check stops the test before texts 1 and 2 are read
    // from a shorter list.
    ASSERT_GE(canvas.texts.size(), 3u);
    const std::string& first = canvas.texts[1].text;
    const std::string& second = canvas.texts[2].text;
    // Only the end of each line is compared, 6 characters here and 16 below; the text before it is
    // left open.
    EXPECT_EQ(first.substr(first.size() - 6), " Pause");
    EXPECT_EQ(second.substr(second.size() - 16), "  true loopPlays");
    EXPECT_EQ(canvas.texts[2].position, wxPoint(400, 30));
    EXPECT_TRUE(canvas.HasText("Sounds 3MB"));
}

} // namespace
