/*
 * Reduces a sound's analysed peak and level entries to one record per pixel column and draws these
 * as vertical lines from a captured batch. Load fills the entry lists and marks the recording
 * stale. Draw calls Reduce when the zoom, width, offset or a negative x has changed, records the
 * lines again if they are stale, and replays the capture with the projection moved to the clip.
 * Positions along the sound count in peak entries of 64 interleaved samples; level entries are
 * half as dense.
 */
#include "audioeditor/WaveformData.h"

#include "platform/wxFileName.h"
#include "platform/wxString.h"
#include "render/backend/TBuffer.h"
#include "sound/decoders/AudioDataSource.h"
#include "ui/toolkit/UiDraw.h"

#include <algorithm>

namespace {

constexpr uint32_t kGridColour = 0xFFFFFF;
constexpr float kGridAlpha = 0.2f;

} // namespace

// The capture's vertex buffer belongs to this object, which is why the class cannot be copied: two
// copies would delete the same buffer.
WaveformData::~WaveformData() { delete drawing.buffer; }

bool WaveformData::Load(const wxString& path) {
    const wxString normalised = NormalizePathCopy(path);
    int rate = sampleRate;
    int count = channels;
    int duration = durationMs;
    peaks.clear();
    levels.clear();
    const bool loaded = soundengine::AnalyseWaveform(normalised, peaks, levels, rate, count, duration);
    // A zero rate or channel count is handled as a failed analysis, even when the call reports
    // success.
    if (loaded && rate > 0 && count > 0) {
        sampleRate = rate;
        channels = count;
        durationMs = duration;
    } else {
        peaks.clear();
        levels.clear();
    }
    dirty = true;
    return !peaks.empty();
}

void WaveformData::Reduce(int32_t start, int32_t last, int32_t offset) {
    columns.clear();
    for (int32_t a = start;; ++a) {
        // With zoom 4 and offset 10, column 2 covers peak entries 18 to 21 and level entries 9 and
        // 10. Below zoom 1 the start is rounded down, so a column still finds an entry and
        // neighbours may share one.
        const float p = float(a) * zoom + float(offset);
        const float e = p + zoom;
        int32_t high = 0;
        int32_t low = 0;
        for (int64_t j = std::max<int64_t>(int64_t(p), 0); j < int64_t(peaks.size()) && float(j) < e; ++j) {
            high = std::max<int32_t>(high, peaks[size_t(j)]);
            low = std::min<int32_t>(low, peaks[size_t(j)]);
        }
        int64_t sum = 0;
        int64_t count = 0;
        for (int64_t k = std::max<int64_t>(int64_t(p * 0.5f), 0); k < int64_t(levels.size()) && float(k) < e * 0.5f;
             ++k) {
            sum += levels[size_t(k)];
            ++count;
        }
        // No level entry left means the sound has ended; this also keeps the division below from a
        // zero count.
        if (count == 0) return;
        columns.push_back({int32_t(sum / count), low / 2, high / 2});
        if (a > last) return;
    }
}

// Stereo at 44100 Hz gives 44100 * 2 / 64 = 1378 entries, rounded down.
int32_t WaveformData::EntriesPerSecond() const { return sampleRate * channels / 64; }

int32_t WaveformData::PixelToMilliseconds(int32_t x) const {
    // Whole samples per millisecond: 44100 Hz counts as 44, and a rate under 1000 Hz gives 0 and
    // so the early return.
    const int32_t perMs = sampleRate / 1000;
    if (perMs <= 0 || channels <= 0) return 0;
    return int32_t(float(x) * 64.0f * zoom / float(perMs) / float(channels));
}

void WaveformData::Record(TRenderer& renderer, int32_t visibleWidth, int32_t height, bool grid) {
    renderer.FlushBatch();
    if (grid) {
        // Pixels per second of sound, doubled until the lines stand at least 10 pixels apart: 7
        // becomes 14, one line for two seconds. A spacing of 0 must skip both loops, since neither
        // would end.
        float spacing = float(sampleRate) / (64.0f * zoom) * float(channels);
        while (spacing > 0 && spacing < 10) spacing *= 2;
        for (float m = 0; spacing > 0 && m <= float(visibleWidth); m += spacing)
            renderer.DrawLine(wxPoint(int32_t(m), 0), wxPoint(int32_t(m), height), kGridColour, kGridAlpha);
    }
    const float scale = float(height) * 0.004f;
    const int32_t half = height / 2;
    const uint32_t peakColour = grey ? kGreyPeakColour : kPeakColour;
    const uint32_t levelColour = grey ? kGreyLevelColour : kLevelColour;
    for (int32_t i = 0; i < int32_t(columns.size()) && i <= visibleWidth; ++i) {
        const WaveformColumn& column = columns[size_t(i)];
        // At height 100 the scale is 0.4, so a high of 5000 reaches 50 * 0.4 = 20 pixels below the
        // middle. Louder peaks are clipped at the box's edges.
        const int32_t y1 = std::max(0, int32_t(float(column.low / 100) * scale + float(half)));
        const int32_t y2 = int32_t(std::min(float(column.high / 100) * scale + float(half), float(height)));
        const float lv = std::min(float(column.level) * scale, float(half));
        renderer.DrawLine(wxPoint(i, y1), wxPoint(i, y2), peakColour, 1.0f);
        const int32_t reach = lv > 0 ? int32_t(lv) : 0;
        renderer.DrawLine(wxPoint(i, half - reach), wxPoint(i, half + reach), levelColour, 1.0f);
    }
    // The capture's buffer is re-sized by each upload, so a zoomed-in
    // track of any width keeps all its columns.
    renderer.CaptureBatch(drawing);
    recordedVertices = drawing.indexCount;
}

void WaveformData::Draw(int32_t x, int32_t y, int32_t width, int32_t height, bool grid, int32_t offset) {
    // A positive x is left to the projection; a negative one changes which column comes first, so
    // it needs a new reduction.
    if (zoom != lastZoom || (x != lastX && x < 0) || width != lastWidth || offset != lastOffset) {
        Reduce(x < 0 ? -x : 0, width, offset);
        lastZoom = zoom;
        lastX = x;
        lastWidth = width;
        lastOffset = offset;
        dirty = true;
    }
    TRenderer* renderer = GetRenderer();
    if (renderer == nullptr) return;
    // At x = -30 and width 200 the columns start at 30 and 170 pixels remain visible, drawn from
    // the area's left edge.
    const int32_t visibleWidth = x < 0 ? width + x : width;
    const int32_t left = x < 0 ? 0 : x;
    const UiPoint& origin = DrawOrigin();
    renderer->SetupProjection(float(left) + origin.x, float(y) + origin.y);
    if (dirty) {
        Record(*renderer, visibleWidth, height, grid);
        dirty = false;
    }
    if (!columns.empty()) renderer->DrawCapturedLines(drawing);
    // The projection is shared by later drawing, so the shift is taken back.
    renderer->SetupProjection(0, 0);
}
