/*
 * Draws a time ruler and turns clicks on it into seeks. Marks computes the labels afresh from the
 * container's markers at each call, first the seconds and then the bars and beats of each tempo
 * segment, and Draw paints them with the play position on top. The list of running voices is
 * shared, so both SeekAt and Draw take its lock before reading it.
 */
#include "audioeditor/SyncTimeline.h"

#include "audioeditor/AudioDrawing.h"
#include "audioeditor/SyncBusEditor.h"
#include "audioeditor/SyncGrid.h"
#include "platform/TMutex.h"
#include "sound/RunningContainers.h"
#include "sound/bus/SyncBus.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/UiDraw.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr uint32_t kBarColour = 0xFFFFFF;
constexpr uint32_t kBeatColour = 0x999999;
constexpr float kTickLength = 15;
// Below this many pixels per second or per beat the finer labels crowd.
constexpr double kLabelSpacing = 25;
// Least width in pixels of a beat before AddBars starts leaving out bars.
constexpr double kMinimumStep = 10;

// Marks whole seconds, counted from 1, up to the first tempo segment. With that segment at 2.5 s
// the seconds 0, 1 and 2 are labelled 1, 2 and 3, and n = 3 ends the walk.
void AddSeconds(std::vector<RulerMark>& marks, const std::vector<TempoSegment>& segments, double pps, double offset,
                float width) {
    for (int32_t n = 0;; ++n) {
        const double x = n * pps + offset;
        if ((!segments.empty() && n > segments.front().start) || x > width) return;
        if (x >= 0 && pps > kLabelSpacing) marks.push_back({float(x), std::to_string(n + 1), kBarColour, 1.0f});
    }
}

void AddBars(std::vector<RulerMark>& marks, const std::vector<TempoSegment>& segments, double pps, double offset,
             float width) {
    for (size_t j = 0; j < segments.size(); ++j) {
        const TempoSegment& segment = segments[j];
        const double beatWidth = segment.beat * pps;
        // Both values are divisors below, so a segment without a positive beat width or bar length
        // gets no marks.
        if (beatWidth <= 0 || segment.beatsPerBar <= 0) continue;
        // Number of bars from one labelled bar to the next. Beats 5 pixels wide give ceil(10 / 5)
        // = 2, so in 4/4 the step is 8 beats and bars 1, 3 and 5 are marked, 40 pixels apart.
        const double every = beatWidth >= kMinimumStep ? 1 : std::ceil(kMinimumStep / beatWidth);
        const double perBar = segment.beatsPerBar;
        // The walk goes from one marked line to the next, from the first one
        // not left of the ruler: a stored tempo far too fast or a marker long
        // before the start costs no more than the ruler's width.
        const double step = beatWidth > kLabelSpacing ? 1 : every * perBar;
        const bool next = j + 1 < segments.size();
        const double stop = next ? segments[j + 1].start * pps + offset : width;
        const double first = segment.start * pps + offset;
        if (!std::isfinite(first)) continue;
        // Skips whole steps left of the ruler. With first at -130, beats of 50 pixels and a step
        // of 1, base is 2: that line falls at -30 and is passed over, and the next, index 3, lands
        // at 20 as beat 4. Keeping base a multiple of step keeps the bar numbering intact.
        const double base = first < 0 ? std::floor(-first / beatWidth / step) * step : 0;
        // The steps that fit in the width, plus two for the one cut off at the left and for
        // rounding down.
        const int64_t lines = int64_t(double(width) / (step * beatWidth)) + 2;
        for (int64_t n = 0; n <= lines; ++n) {
            const double index = base + double(n) * step;
            const double x = first + index * beatWidth;
            if (x > width || (next && x > stop)) break;
            if (x < 0) continue;
            const double bar = std::floor(index / perBar);
            const double beat = index - bar * perBar;
            if (std::fmod(bar, every) != 0) continue;
            if (beat == 0) marks.push_back({float(x), FormatNumber("%.0f", bar + 1), kBarColour, 1.0f});
            else if (beatWidth > kLabelSpacing)
                marks.push_back({float(x), FormatNumber("%.0f", beat + 1), kBeatColour, 0.5f});
        }
    }
}

} // namespace

SyncTimeline::SyncTimeline(SyncBusEditor* owner) : Component("synctimeline"), CssSkinnedObject(this), host(owner) {}

// Without a container there are no segments, and the seconds then run across the whole width.
std::vector<RulerMark> SyncTimeline::Marks(float rulerWidth) const {
    std::vector<RulerMark> marks;
    if (host == nullptr) return marks;
    const std::vector<TempoSegment> segments =
        host->GetContainer() != nullptr ? TempoSegments(host->GetContainer()->markers) : std::vector<TempoSegment>{};
    // The views draw in content pixels: the pane scrolls them.
    AddSeconds(marks, segments, host->pixelsPerSecond, 0, rulerWidth);
    AddBars(marks, segments, host->pixelsPerSecond, 0, rulerWidth);
    return marks;
}

void SyncTimeline::SeekAt(int32_t x) const {
    if (host == nullptr || host->pixelsPerSecond <= 0) return;
    // At 100 pixels per second, x = 250 seeks to 2500 ms.
    const int32_t ms = int32_t(double(x) / host->pixelsPerSecond * 1000);
    ContainerVoices& running = RunningContainers();
    TMutexLocker hold(&running.lock);
    for (const auto& voice : running.voices)
        if (voice) voice->Seek(ms);
}

bool SyncTimeline::HandleEvent(Event* event) {
    if (event->type == kEventLeftDown) SeekAt(event->x);
    return true;
}

void SyncTimeline::Draw() {
    const UiPoint origin = DrawOrigin();
    DrawBackground(true, false, false, false, -1, {origin.x, origin.y, width, height});
    // All ticks share the skin's text colour; the mark's alpha makes beats fainter than bars.
    const uint32_t tickColour = GetTextColor();
    for (const RulerMark& mark : Marks(width)) {
        AudioLine(origin.x + mark.x, origin.y, origin.x + mark.x, origin.y + kTickLength, tickColour, mark.alpha);
        AudioText(font, origin.x + mark.x + 2, origin.y + 10, mark.text);
    }
    // Stays -1, and no line is drawn, unless the first running voice has a sync container at its
    // root. The position is copied inside the block so that the lock is released before drawing.
    double position = -1;
    {
        ContainerVoices& running = RunningContainers();
        TMutexLocker hold(&running.lock);
        if (!running.voices.empty() && running.voices.front()) {
            if (auto* sync = dynamic_cast<soundengine::SyncBus*>(running.voices.front()->Root()))
                position = sync->position;
        }
    }
    if (position < 0 || host == nullptr) return;
    const float x = origin.x + float(position * host->pixelsPerSecond);
    AudioLine(x, origin.y, x, origin.y + height, 0xFFFFFF, 1.0f);
}

void SyncTimeline::UpdateSize() {
    Component::UpdateSize();
    minSize.height = kHeight * UiScale();
}
