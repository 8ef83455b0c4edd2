/*
 * Turns profiler payloads into tree items, made by the caller's function, and into the timeline's
 * bars, then draws those bars. ZoneView is the state they share: the parsers append bars and widen
 * TimelineEnd, drawing scales by it and records the hovered zone, and zooming adjusts pan and
 * zoom. Bars keep plain pointers to the items, so ResetZoneBars has to run before the items are
 * destroyed.
 */
#include "debugger/ZoneTimeline.h"

#include "application/DebugFields.h"
#include "platform/Geometry.h"
#include "platform/Log.h"
#include "platform/TFileStream.h"
#include "render/renderer/TRenderer.h"
#include "ui/toolkit/Viewport.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {

struct KindColours {
    uint32_t fill;
    uint32_t outline;
};

KindColours DepthColours(uint32_t kind) {
    switch (kind) {
    case 1: return {0x0000FF, 0x000099};
    case 2: return {0xFF0000, 0x990000};
    case 3: return {0x00FF00, 0x009900};
    case 6: return {0x004499, 0x001933};
    default: return {0x009944, 0x003319};
    }
}

KindColours ThreadColours(uint32_t kind) {
    switch (kind) {
    case 1: return {0x0000FF, 0x000099};
    case 2: return {0x770000, 0x440000};
    case 3: return {0x006600, 0x003300};
    case 6: return {0x004499, 0x001933};
    default: return {0x009944, 0x003319};
    }
}

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
    // Longer text is cut to 511 characters and still ends in a terminator.
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

// Reads the fields of one zone; false at the first that cannot be read.
bool ReadZone(const std::string& payload, size_t& position, int32_t& kind, double& duration, double& start,
              std::string& name, int32_t* thread) {
    // The fields come as kind, thread, duration, start and name; a null thread pointer means that
    // this payload has no thread field, not that it should be skipped.
    if (!ParseSemicolonInt(kind, payload, position)) return false;
    if (thread != nullptr && !ParseSemicolonInt(*thread, payload, position)) return false;
    if (!ParseSemicolonDouble(duration, payload, position)) return false;
    if (!ParseSemicolonDouble(start, payload, position)) return false;
    return ReadCountedField(payload, position, name);
}

void Widen(double start, double duration) {
    // Keeps the latest end of any zone so far, which becomes the full width of the timeline.
    ZoneView().TimelineEnd = std::max(ZoneView().TimelineEnd, float(start + duration));
}

void DrawBar(TRenderer& renderer, const ZoneBar& bar, KindColours colours, bool depthRow, void* selected,
             const TRect& rect) {
    ZoneViewState& view = ZoneView();
    const bool hovered = view.pointerX >= rect.x && view.pointerX < rect.x + rect.width &&
                         view.pointerY >= rect.y && view.pointerY < rect.y + rect.height;
    if (hovered) {
        // Where bars overlap, the one drawn last under the pointer wins.
        view.HoveredZone = bar.item;
        std::swap(colours.fill, colours.outline);
    }
    // A second swap undoes the first, so a bar both hovered and selected has its plain fill again
    // and is told apart by the white outline. Thread rows show a selection by that outline alone.
    if (depthRow && bar.item == selected) std::swap(colours.fill, colours.outline);
    renderer.FillRectVertexColor(rect, colours.fill, colours.outline, 1.0f, 1.0f);
    renderer.DrawRectOutline(rect, bar.item == selected ? 0xFFFFFF : colours.outline, 1.0f);
}

} // namespace

ZoneViewState& ZoneView() {
    static ZoneViewState state;
    return state;
}

const char* ZoneTreeLabel(uint32_t kind) {
    switch (kind) {
    case 1: return "Load Picture";
    case 2: return "Lua";
    case 3: return "Drawing";
    case 4: return "Action";
    case 6: return "";
    default: return "Swap";
    }
}

const char* ZoneThreadLabel(uint32_t kind) { return kind == 6 ? "Swap" : ZoneTreeLabel(kind); }

// Reads a count and then that many zones, each followed directly by the block of its own children,
// so a leaf carries a count of 0. The shared position moves along through the recursion, and the
// depth limit bounds the stack whatever the payload says. A zone that cannot be read ends its
// level; the items made so far stay.
void ParseZoneTree(const ZoneItemMaker& make, void* parent, const std::string& payload, size_t& position,
                   int32_t depth) {
    if (depth >= kMaxZoneDepth) {
        if (GetLogLevel() >= 1) Log(1, L"profiler zones nested deeper than %d are not shown", kMaxZoneDepth);
        return;
    }
    int32_t count = 0;
    if (!ParseSemicolonInt(count, payload, position) || count <= 0) return;
    for (int32_t i = 0; i < count; ++i) {
        int32_t kind = 0;
        double duration = 0;
        double start = 0;
        std::string name;
        if (!ReadZone(payload, position, kind, duration, start, name, nullptr)) return;
        void* item = make(parent, Format("%s %.1f %s", ZoneTreeLabel(uint32_t(kind)), duration, name.c_str()));
        ZoneView().ZoneBars.push_back({float(start), float(duration), uint32_t(kind), depth, item});
        Widen(start, duration);
        ParseZoneTree(make, item, payload, position, depth + 1);
    }
}

void ParseThreadZones(const ZoneItemMaker& make, void* root, const std::string& payload, size_t& position) {
    int32_t count = 0;
    if (!ParseSemicolonInt(count, payload, position) || count <= 0) return;
    ZoneViewState& view = ZoneView();
    for (int32_t i = 0; i < count; ++i) {
        int32_t kind = 0;
        int32_t thread = 0;
        double duration = 0;
        double start = 0;
        std::string name;
        if (!ReadZone(payload, position, kind, duration, start, name, &thread)) return;
        // Checked before the number is used as a size, since it decides how far the rows grow. The
        // zone has been read in full by now, so the loop can go on with the next one.
        if (thread < 0 || thread >= kMaxThreads) {
            if (GetLogLevel() >= 1) Log(1, L"profiler zone of thread %d dropped", thread);
            continue;
        }
        void* item = make(root, Format("Thread %d : %.1f %s %.1f %s", thread, start, ZoneThreadLabel(uint32_t(kind)),
                                       duration, name.c_str()));
        // Rows are created up to the thread's own: a first zone of thread 3 makes four rows, the
        // first three empty.
        if (view.ThreadZoneBars.size() < size_t(thread) + 1) view.ThreadZoneBars.resize(size_t(thread) + 1);
        view.ThreadZoneBars[size_t(thread)].push_back({float(start), float(duration), uint32_t(kind), 0, item});
        Widen(start, duration);
    }
}

// Nested like the zone tree, with a count before each level, but a call has no start time, so it
// makes tree items and no bars.
void ParseLuaSummary(const ZoneItemMaker& make, void* parent, const std::string& payload, size_t& position,
                     int32_t depth) {
    if (depth >= kMaxZoneDepth) {
        if (GetLogLevel() >= 1) Log(1, L"Lua calls nested deeper than %d are not shown", kMaxZoneDepth);
        return;
    }
    int32_t count = 0;
    if (!ParseSemicolonInt(count, payload, position) || count <= 0) return;
    for (int32_t i = 0; i < count; ++i) {
        double self = 0;
        double total = 0;
        std::string name;
        if (!ParseSemicolonDouble(self, payload, position) || !ParseSemicolonDouble(total, payload, position) ||
            !ReadCountedField(payload, position, name))
            return;
        void* item = make(parent, Format("%.1f %.1f %s", self, total, name.c_str()));
        ParseLuaSummary(make, item, payload, position, depth + 1);
    }
}

void ResetZoneBars() {
    ZoneViewState& view = ZoneView();
    view.ZoneBars.clear();
    view.ThreadZoneBars.clear();
    view.HoveredZone = nullptr;
    // Drawing divides by this value, so an empty timeline ends at 1 and not at 0.
    view.TimelineEnd = 1;
}

void ReadFrameZones(const ZoneItemMaker& make, void* root, const std::string& payload) {
    ResetZoneBars();
    size_t position = 0;
    double time = 0;
    // The frame's time stands before the zones and is read just to get past it. The nested zones
    // and then the threads' zones follow, all three sharing one position, so their order here must
    // match the payload.
    ParseSemicolonDouble(time, payload, position);
    ParseZoneTree(make, root, payload, position, 0);
    ParseThreadZones(make, root, payload, position);
}

void ZoomTimeline(bool in) {
    ZoneViewState& view = ZoneView();
    const float next = std::clamp(in ? view.TimelineZoom / 0.75f : view.TimelineZoom * 0.75f, 1.0f, 100.0f);
    const float k = next / view.TimelineZoom;
    const float x = float(view.pointerX);
    // Keeps the spot under the pointer in place. From zoom 1 and pan 0 with the pointer at 300,
    // zooming in gives k = 1.333 and a pan of 400 - 300 = 100. At either zoom limit k is 1, and
    // the pan is merely kept from going below 0.
    view.TimelinePan = std::max(0.0f, k * (view.TimelinePan + x) - x);
    view.TimelineZoom = next;
}

std::string ShortZoneLabel(const std::string& label) {
    if (label.empty()) return label;
    const size_t rom = label.find("rom:");
    const size_t n = rom == std::string::npos ? 0 : rom + 4;
    // Keeps the search inside the label when "rom:" ends it; the check for an empty label above
    // keeps size() - 1 from wrapping round.
    const size_t limit = std::min(n, label.size() - 1);
    const size_t i = label.rfind(':', limit);
    const size_t g = label.find(':');
    const size_t s = label.rfind('/');
    // A colon after the first one wins: "x:rom:abc" gives "abc". When both searches meet the same
    // colon, the last slash decides, so "rom:dir/pic.png" gives "pic.png".
    if (i != g) return label.substr(i + 1);
    if (g == std::string::npos || s == std::string::npos) return label;
    return s < g ? label.substr(s + 1, g - s - 1) : label.substr(s + 1);
}

void DrawZoneTimeline(Viewport* view) {
    TRenderer* renderer = GetRenderer();
    if (renderer == nullptr || view == nullptr) return;
    ZoneViewState& state = ZoneView();
    int32_t ox = 0;
    int32_t oy = 0;
    view->LocalToScreen(ox, oy, false);
    state.HoveredZone = nullptr;
    // The rows are placed in screen coordinates, so the pointer is shifted for DrawBar's hit test
    // and shifted back at the end. A return added in between would leave it displaced.
    state.pointerX += ox;
    state.pointerY += oy;
    // Five shares of the height go to the nested zones and one to each thread row: 240 with three
    // threads gives rows of 30.
    const int32_t rowHeight = int32_t(view->height / float(5 + state.ThreadZoneBars.size()));
    const float scale = (view->width - 10) / state.TimelineEnd;
    const int32_t right = int32_t(view->width - 10);
    auto place = [&](const ZoneBar& bar, int32_t y) {
        TRect rect;
        rect.x = int32_t(float(int32_t(float(ox) + 5 + bar.start * scale)) * state.TimelineZoom - state.TimelinePan);
        // In a view 810 wide, with the timeline ending at 20, the scale is 40, so a zone of 5 is
        // 200 wide, and 400 at zoom 2.
        rect.width = int32_t(float(int32_t(scale * bar.duration)) * state.TimelineZoom);
        rect.y = y;
        rect.height = rowHeight;
        return rect;
    };
    for (const ZoneBar& bar : state.ZoneBars) {
        if (bar.depth > 9) continue;
        const TRect rect = place(bar, oy + bar.depth * rowHeight + 5);
        // Bars outside the view are passed over before DrawBar, so they cannot become the hovered
        // zone either.
        if (rect.x + rect.width < 0 || rect.x > right) continue;
        DrawBar(*renderer, bar, DepthColours(bar.kind), true, state.Selected, rect);
    }
    for (size_t k = 0; k < state.ThreadZoneBars.size(); ++k)
        for (const ZoneBar& bar : state.ThreadZoneBars[k]) {
            const TRect rect = place(bar, oy + (5 + int32_t(k)) * rowHeight + 5);
            if (rect.x + rect.width < 0 || rect.x > right) continue;
            DrawBar(*renderer, bar, ThreadColours(bar.kind), false, state.Selected, rect);
        }
    state.pointerX -= ox;
    state.pointerY -= oy;
}
