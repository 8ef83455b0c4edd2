#pragma once

// The analysed form of one sound for drawing: per block of 128 interleaved
// samples two peak entries (positive, then negative) and one level entry,
// reduced to one record per pixel column at a zoom (peak entries per
// column). The column lines are recorded once into a vertex buffer and
// redrawn from it until the reduction's parameters change, so a long sound
// costs one buffer draw per frame. UI thread only.

#include "render/renderer/TRenderer.h"

#include <cstdint>
#include <vector>

class wxString;

struct WaveformColumn {
    int32_t level = 0;
    int32_t low = 0;
    int32_t high = 0;
};

class WaveformData {
public:
    // The renderer's colours are 0xBBGGRR: the level band is RGB 7F FF 64.
    static constexpr uint32_t kPeakColour = 0x006400;
    static constexpr uint32_t kLevelColour = 0x64FF7F;
    static constexpr uint32_t kGreyPeakColour = 0x646464;
    static constexpr uint32_t kGreyLevelColour = 0xAAAAAA;

    WaveformData() = default;
    ~WaveformData();
    WaveformData(const WaveformData&) = delete;
    WaveformData& operator=(const WaveformData&) = delete;

    // A failed load leaves both entry lists empty and the format unchanged.
    bool Load(const wxString& path);
    // The columns start to last + 1, fewer when the sound ends first.
    void Reduce(int32_t start, int32_t last, int32_t offset);
    // At (x, y) from the draw offset; offset is the peak entry under the
    // first column's left edge.
    void Draw(int32_t x, int32_t y, int32_t width, int32_t height, bool grid, int32_t offset);
    int32_t PixelToMilliseconds(int32_t x) const;
    // Peak entries per second of this sound.
    int32_t EntriesPerSecond() const;
    // How many vertices the last recording holds, and the recording.
    int32_t RecordedVertices() const { return recordedVertices; }
    const CapturedBatch& Recording() const { return drawing; }

    bool dirty = true;
    int32_t lastX = 0;
    int32_t lastWidth = 0;
    int32_t sampleRate = 1000;
    int32_t channels = 1;
    int32_t durationMs = 0;
    int32_t lastOffset = 0;
    float zoom = 1.0f;
    float lastZoom = 0;
    std::vector<int16_t> peaks;
    std::vector<int16_t> levels;
    std::vector<WaveformColumn> columns;
    bool grey = false;

private:
    void Record(TRenderer& renderer, int32_t visibleWidth, int32_t height, bool grid);

    CapturedBatch drawing;
    int32_t recordedVertices = 0;
};
