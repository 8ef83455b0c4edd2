#pragma once

// The beat grid of a sync container, from its tempo markers sorted by
// time: each tempo marker starts a segment that lasts until the next one,
// the last one never ends. A tempo marker whose tempo or beat unit is not
// positive (a damaged or hand-edited file) gives no grid: it is left out,
// so no walk steps by zero or infinity.

#include "sound/bus/SyncBus.h"

#include <vector>

struct TempoSegment {
    double start = 0;
    double beat = 1;     // seconds
    double end = 0;      // the next segment's start; unused for the last
    int32_t beatsPerBar = 4;
    int32_t marker = 0;  // index in the container's list
};

std::vector<TempoSegment> TempoSegments(const std::vector<soundengine::SyncMarker>& markers);

// Seconds of one beat at t; 1 without tempo markers.
double BeatLengthAt(const std::vector<soundengine::SyncMarker>& markers, double t);
// t moved forward onto the next grid line, with 0.1 s of tolerance back;
// without tempo markers onto a marker, transition, transition area or event
// within 0.1 s; before the first tempo marker's grid t itself.
double SnapTime(const std::vector<soundengine::SyncMarker>& markers, double t);

// 1, or the highest lane + 1.
int32_t MarkerLaneCount(const std::vector<soundengine::SyncMarker>& markers);
// Closes the empty lanes between used ones, keeping their order.
void CompactMarkerLanes(std::vector<soundengine::SyncMarker>& markers);

// A new marker of the kind at t in the lane, numbered and named as the
// kind asks; markerName is the translated "Marker".
soundengine::SyncMarker NewMarker(const std::vector<soundengine::SyncMarker>& markers, int32_t kind, double t,
                                  int32_t lane, const std::string& markerName);
