#pragma once

// The zones of one profiled frame, as a tree and as bars on a time axis
// (one row per nesting depth, then one per thread), and the readers of the
// player's "PFFR" zone data and "PFLU" call tree. The payloads are outside
// input: the readers stop at the first field they cannot read, at nesting
// depth 256, and drop zones of threads outside 0-255, with a log line.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Viewport;

struct ZoneBar {
    float start = 0;
    float duration = 0;
    uint32_t kind = 0;
    int32_t depth = 0;
    void* item = nullptr;
};

struct ZoneViewState {
    std::vector<ZoneBar> ZoneBars;
    std::vector<std::vector<ZoneBar>> ThreadZoneBars;
    float TimelineEnd = 1;
    float TimelineZoom = 1;
    float TimelinePan = 0;
    void* HoveredZone = nullptr;
    // The tree's selected item, outlined in white.
    void* Selected = nullptr;
    int32_t pointerX = 0;
    int32_t pointerY = 0;
};

ZoneViewState& ZoneView();

constexpr int32_t kMaxZoneDepth = 256;
constexpr int32_t kMaxThreads = 256;

// Makes a child item with the label under parent; returns the new item.
using ZoneItemMaker = std::function<void*(void* parent, const std::string& label)>;

void ParseZoneTree(const ZoneItemMaker& make, void* parent, const std::string& payload, size_t& position,
                   int32_t depth);
void ParseThreadZones(const ZoneItemMaker& make, void* root, const std::string& payload, size_t& position);
void ParseLuaSummary(const ZoneItemMaker& make, void* parent, const std::string& payload, size_t& position,
                     int32_t depth = 0);
// Empties the bars and sets the end to 1.
void ResetZoneBars();
// Reads a whole "PFFR" payload's zones into the bars, items made by make.
void ReadFrameZones(const ZoneItemMaker& make, void* root, const std::string& payload);

// The kind's label in the zone tree and in a thread item.
const char* ZoneTreeLabel(uint32_t kind);
const char* ZoneThreadLabel(uint32_t kind);

// Zoom in (true) or out by 0.75 steps within 1 .. 100, about the pointer.
void ZoomTimeline(bool in);
// The part of a bar's label that is drawn.
std::string ShortZoneLabel(const std::string& label);
void DrawZoneTimeline(Viewport* view);
