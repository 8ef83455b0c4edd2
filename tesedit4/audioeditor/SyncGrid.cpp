/*
 * Turns a list of sync markers into tempo segments and answers grid questions from them: beat
 * length, snapping, marker lanes and the defaults of a new marker. BeatLengthAt and SnapTime
 * rebuild the segments on each call, so no state has to be kept in step with the markers. Both
 * walk the segments in time order and take the first whose next grid line still lies within it.
 */
#include "audioeditor/SyncGrid.h"

#include <algorithm>
#include <cmath>
#include <set>

using soundengine::SyncMarker;

namespace {

constexpr double kTolerance = 0.1;

// The first grid line of the segment at or after `from`.
double FirstLineFrom(const TempoSegment& segment, double from) {
    // With start 0 and a beat of 0.5, from = 1.2 is 2.4 beats, rounded up to 3, which gives 1.5.
    if (from <= segment.start) return segment.start;
    // A product of whole beats that lands on `from` up to rounding stays on it.
    return segment.start + std::ceil((from - segment.start) / segment.beat - 1e-9) * segment.beat;
}

} // namespace

std::vector<TempoSegment> TempoSegments(const std::vector<SyncMarker>& markers) {
    std::vector<TempoSegment> segments;
    for (size_t i = 0; i < markers.size(); ++i) {
        const SyncMarker& marker = markers[i];
        if (marker.typ != SyncMarker::kTempo || marker.tem <= 0 || marker.bar <= 0) continue;
        TempoSegment segment;
        segment.start = marker.p;
        // 60 / tem is a quarter note and 4 / bar scales it to the beat unit: tempo 120 gives 0.5 s
        // with bar 4 and 0.25 s with bar 8.
        segment.beat = 60.0 / marker.tem * 4.0 / marker.bar;
        segment.beatsPerBar = marker.beat;
        // The index is stored before sorting, so it still refers to the marker list.
        segment.marker = int32_t(i);
        segments.push_back(segment);
    }
    // Markers at the same time keep their list order; the earlier one then gets a segment of no
    // length.
    std::stable_sort(segments.begin(), segments.end(),
                     [](const TempoSegment& a, const TempoSegment& b) { return a.start < b.start; });
    for (size_t j = 0; j + 1 < segments.size(); ++j)
        segments[j].end = segments[j + 1].start;
    return segments;
}

double BeatLengthAt(const std::vector<SyncMarker>& markers, double t) {
    const std::vector<TempoSegment> segments = TempoSegments(markers);
    if (segments.empty()) return 1.0;
    for (size_t j = 0; j + 1 < segments.size(); ++j)
        if (FirstLineFrom(segments[j], t - kTolerance) <= segments[j].end) return segments[j].beat;
    return segments.back().beat;
}

double SnapTime(const std::vector<SyncMarker>& markers, double t) {
    const std::vector<TempoSegment> segments = TempoSegments(markers);
    if (segments.empty()) {
        for (const SyncMarker& marker : markers) {
            const bool target = marker.typ == SyncMarker::kMark || marker.typ == SyncMarker::kJump ||
                                marker.typ == SyncMarker::kTransition || marker.typ == SyncMarker::kEvent;
            if (target && std::fabs(marker.p - t) <= kTolerance) return marker.p;
        }
        return t;
    }
    // Up to a quarter beat before the first segment t still snaps to its start: with start 2 and
    // beat 0.5, 1.9 becomes 2 while 1.8 stays.
    if (segments.front().start - segments.front().beat * 0.25 > t) return t;
    for (size_t j = 0; j + 1 < segments.size(); ++j) {
        // A line beyond the segment's end gives way to the next segment's start. With beat 0.5
        // from 0 and a new tempo at 10.2, t = 10.15 finds 10.5, which is too late, so the result
        // is 10.2.
        const double line = FirstLineFrom(segments[j], t - kTolerance);
        if (line <= segments[j].end) return line;
    }
    return FirstLineFrom(segments.back(), t - kTolerance);
}

int32_t MarkerLaneCount(const std::vector<SyncMarker>& markers) {
    int32_t count = 1;
    for (const SyncMarker& marker : markers)
        count = std::max(count, marker.bi + 1);
    return count;
}

void CompactMarkerLanes(std::vector<SyncMarker>& markers) {
    // The sorted set holds each used lane once, and a lane's rank in it becomes its new number: 2,
    // 5, 5, 7 becomes 0, 1, 1, 2. Negative lanes count as 0.
    std::set<int32_t> used;
    for (const SyncMarker& marker : markers)
        used.insert(std::max(marker.bi, 0));
    for (SyncMarker& marker : markers)
        marker.bi = int32_t(std::distance(used.begin(), used.find(std::max(marker.bi, 0))));
}

SyncMarker NewMarker(const std::vector<SyncMarker>& markers, int32_t kind, double t, int32_t lane,
                     const std::string& markerName) {
    SyncMarker marker;
    marker.typ = kind;
    marker.p = t;
    marker.bi = lane;
    marker.tar = -1;
    if (kind == SyncMarker::kMark) {
        int32_t id = 0;
        // One past the highest id, so gaps aren't refilled: ids 0 and 4 give 5.
        for (const SyncMarker& other : markers)
            if (other.typ == SyncMarker::kMark) id = std::max(id, other.id + 1);
        marker.id = id;
        marker.n = markerName + std::to_string(id);
    } else if (kind == SyncMarker::kTempo) {
        marker.tem = 120;
        marker.beat = 4;
        marker.bar = 4;
    } else if (kind == SyncMarker::kLoopToStart || kind == SyncMarker::kTransition) {
        // These kinds start one beat long, or 1 s without a tempo marker.
        marker.len = BeatLengthAt(markers, t);
    }
    return marker;
}
