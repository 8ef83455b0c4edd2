// The waveform's recorded drawing on a renderer that records its device
// calls: redrawn from the record until the reduction changes, and whole
// however wide a zoomed-in track is; the blend strip's play line on the same
// renderer.

#include "RecordingGraphics.h"

#include "audioeditor/MixTracksEditor.h"
#include "audioeditor/WaveformData.h"
#include "sound/bus/MixBus.h"
#include "render/renderer/TRenderer.h"
#include "ui/toolkit/UiDraw.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

class WaveformDrawTest : public ::testing::Test {
protected:
    TGraphicsSubSystemRecording* graphics = nullptr; // the renderer deletes it
    std::unique_ptr<TRenderer> renderer;
    // Its vertex buffer belongs to the renderer's device: it goes first.
    std::unique_ptr<WaveformData> owned = std::make_unique<WaveformData>();
    WaveformData& waveform = *owned;

    void SetUp() override {
        graphics = new TGraphicsSubSystemRecording;
        SetGraphicsSubSystem(graphics);
        renderer = std::make_unique<TRenderer>(false, 1, false, false, false, wxSize(320, 180));
        TRect viewport;
        ASSERT_TRUE(renderer->InitSurface(wxSize(320, 180), wxSize(320, 180), viewport));
        renderer->BeginFrame(true, 0);
        DrawOrigin() = {0, 0};
    }

    void TearDown() override {
        owned.reset();
        renderer.reset();
    }

    void Fill(size_t entries) {
        waveform.peaks.assign(entries, 0);
        for (size_t i = 0; i < entries; ++i)
            waveform.peaks[i] = int16_t(i % 2 == 0 ? 20000 : -20000);
        waveform.levels.assign(entries / 2, 50);
    }

    // Vertices of the line draws since the last look.
    int64_t LineVertices() {
        renderer->EndBatch();
        int64_t total = 0;
        for (const RecordedDraw& draw : graphics->GetDraws())
            if (draw.primitive == "Lines") total += draw.count;
        graphics->ClearLog();
        return total;
    }
};

TEST_F(WaveformDrawTest, TheColumnsAreRecordedOnceAndRedrawnUntilTheZoomChanges) {
    Fill(1000);
    waveform.Draw(0, 0, 100, 100, false, 0);
    EXPECT_EQ(waveform.RecordedVertices(), 4 * 101) << "a peak and a level line for each column up to the width";
    EXPECT_EQ(LineVertices(), waveform.RecordedVertices());
    const int32_t recorded = waveform.RecordedVertices();
    waveform.Draw(0, 0, 100, 100, false, 0);
    EXPECT_EQ(LineVertices(), recorded) << "the same record again";
    EXPECT_FALSE(waveform.dirty);
    waveform.zoom = 2.0f;
    waveform.Draw(0, 0, 100, 100, false, 0);
    EXPECT_TRUE(waveform.columns.size() <= 102u);
    EXPECT_EQ(LineVertices(), 4 * 101) << "recorded anew";
}

// The red, green and blue bytes of each line vertex since the last look.
std::vector<uint32_t> VertexRgb(TGraphicsSubSystemRecording& graphics) {
    std::vector<uint32_t> colours;
    for (const RecordedDraw& draw : graphics.GetDraws()) {
        if (draw.primitive != "Lines") continue;
        const std::vector<float> floats = draw.VertexFloats();
        for (int32_t v = draw.first; v < draw.first + draw.count && size_t(v) * 3 + 2 < floats.size(); ++v) {
            uint32_t packed = 0;
            std::memcpy(&packed, &floats[size_t(v) * 3 + 2], 4);
            const uint32_t r = packed & 0xFF, g = (packed >> 8) & 0xFF, b = (packed >> 16) & 0xFF;
            colours.push_back(r << 16 | g << 8 | b);
        }
    }
    return colours;
}

// Each column is a peak line and a level line: dark and light green, or
// two greys for a sound inside a container's child.
TEST_F(WaveformDrawTest, PeaksAndLevelsAreTwoGreensOrTwoGreys) {
    Fill(20);
    struct Case {
        bool grey;
        uint32_t peak, level;
    };
    for (const Case& c : {Case{false, 0x006400, 0x7FFF64}, Case{true, 0x646464, 0xAAAAAA}}) {
        waveform.grey = c.grey;
        waveform.dirty = true;
        waveform.Draw(0, 0, 4, 100, false, 0);
        renderer->EndBatch();
        const std::vector<uint32_t> rgb = VertexRgb(*graphics);
        graphics->ClearLog();
        ASSERT_GE(rgb.size(), 4u) << c.grey;
        EXPECT_EQ(rgb[0], c.peak) << std::hex << rgb[0];
        EXPECT_EQ(rgb[1], c.peak);
        EXPECT_EQ(rgb[2], c.level) << std::hex << rgb[2];
        EXPECT_EQ(rgb[3], c.level);
    }
}

// Zoomed in beyond the renderer's stream buffer (50000 columns of four
// vertices), the record still holds every column.
TEST_F(WaveformDrawTest, AZoomedInTrackWiderThanTheStreamBufferKeepsAllItsColumns) {
    Fill(40000);
    waveform.zoom = 0.5f;
    waveform.Draw(0, 0, 79000, 100, false, 0);
    ASSERT_GT(waveform.columns.size(), 60000u);
    EXPECT_EQ(waveform.RecordedVertices(), 4 * 79001);
    EXPECT_EQ(LineVertices(), waveform.RecordedVertices());
    EXPECT_TRUE(graphics->GetErrors().empty());
}

// A value whose minimum is its maximum has no place for the play line: the
// strip draws none rather than dividing by the empty range.
TEST_F(WaveformDrawTest, TheBlendStripsPlayLineNeedsARangeToStandIn) {
    soundengine::MixBus bus;
    bus.blendTracks.emplace_back();
    MixTracksMover mover;
    mover.SetRect({0, 0, 200, 100});
    mover.container = &bus;
    mover.track = &bus.blendTracks[0];
    struct Case {
        double playPosition, range;
        int64_t lineVertices;
    };
    for (const Case& c : {Case{-1000, 10, 0}, Case{7, 10, 2}, Case{5, 0, 0}}) {
        mover.valueMin = 5;
        mover.valueRange = c.range;
        mover.playPosition = float(c.playPosition);
        mover.Draw();
        EXPECT_EQ(LineVertices(), c.lineVertices) << c.playPosition << " in a range of " << c.range;
    }
}

} // namespace
