/*
 * Draws the markers of the host's sync container as labelled boxes in lanes and lets the mouse
 * move, resize, add and remove them. Pointer positions become a time and a lane; Hover picks the
 * marker and drag mode, a press starts the drag, and Drag writes straight into the live marker
 * until the release. Grid and lane arithmetic is left to SyncGrid. Indices into the marker list
 * are kept between events, so removing a marker has to reset them.
 */
#include "audioeditor/SyncMarkerBar.h"

#include "audioeditor/AudioDrawing.h"
#include "audioeditor/SyncBusEditor.h"
#include "audioeditor/SyncGrid.h"
#include "datalayer/EditorTranslation.h"
#include "sound/bus/SyncBus.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/UiDraw.h"

#include <algorithm>
#include <cmath>

using soundengine::SyncMarker;

namespace {


// The common way to the live list, null without a host or container. Hover and Drag use the result
// unchecked and rely on the test at the top of HandleEvent.
std::vector<SyncMarker>* MarkersOf(const SyncBusEditor* host) {
    if (host == nullptr || host->GetContainer() == nullptr) return nullptr;
    return &host->GetContainer()->markers;
}

uint32_t ColourOf(int32_t kind) {
    // Jumps and transition areas share the default colour.
    switch (kind) {
    case SyncMarker::kMark:
        return 0xFFFF0000;
    case SyncMarker::kLoopToStart:
        return 0xFFFF0099;
    case SyncMarker::kTempo:
        return 0xFFFF9900;
    case SyncMarker::kEvent:
        return 0xFF009900;
    default:
        return 0xFF000099;
    }
}

} // namespace

SyncMarkerBar::SyncMarkerBar(SyncBusEditor* owner) : Component("syncmarker"), CssSkinnedObject(this), host(owner) {
    BuildOverlays();
    ConnectOverlays();
}

double SyncMarkerBar::BeatLengthAt(double t) const {
    const std::vector<SyncMarker>* markers = MarkersOf(host);
    // The :: is needed because the member of the same name hides SyncGrid's function here.
    return markers != nullptr ? ::BeatLengthAt(*markers, t) : 1.0;
}

double SyncMarkerBar::Snap(double t) const {
    const std::vector<SyncMarker>* markers = MarkersOf(host);
    return markers != nullptr ? SnapTime(*markers, t) : t;
}

int32_t SyncMarkerBar::LaneCount() const {
    const std::vector<SyncMarker>* markers = MarkersOf(host);
    return markers != nullptr ? MarkerLaneCount(*markers) : 1;
}

void SyncMarkerBar::CompactLanes() {
    if (std::vector<SyncMarker>* markers = MarkersOf(host)) CompactMarkerLanes(*markers);
    // The bar's height follows from the lane count, so the host must lay out again once lanes have
    // closed.
    if (host != nullptr) host->UpdateSize();
}

void SyncMarkerBar::Changed() { CallEach(onChange, 0); }

void SyncMarkerBar::AddMarker(int32_t kind, double t, int32_t lane) {
    std::vector<SyncMarker>* markers = MarkersOf(host);
    if (markers == nullptr) return;
    // NewMarker runs before the push, so a new id is worked out from the existing markers alone.
    markers->push_back(NewMarker(*markers, kind, t, lane, tr("Marker")));
    Changed();
}

void SyncMarkerBar::RemoveMarker(int32_t index) {
    std::vector<SyncMarker>* markers = MarkersOf(host);
    if (markers == nullptr || index < 0 || index >= int32_t(markers->size())) return;
    markers->erase(markers->begin() + index);
    // Erasing shifts the later indices, so the hover and the overlays are dropped before the host
    // and the listeners are called.
    hovered = -1;
    HideOverlays(true);
    CompactLanes();
    Changed();
}

ContextItems SyncMarkerBar::ItemsAt(double t, int32_t lane) {
    if (hovered >= 0) {
        // Copied into the handler, because hovered may have changed by the time the item is
        // chosen.
        const int32_t index = hovered;
        return {{tr("Remove"), [this, index] { RemoveMarker(index); }}};
    }
    // The keys and the kinds are named differently: AddTransition makes a kJump marker,
    // AddTransitionArea a kTransition one.
    static const std::pair<const char*, int32_t> kinds[] = {
        {"AddMarker", SyncMarker::kMark},           {"AddTempoMarker", SyncMarker::kTempo},
        {"AddLoop", SyncMarker::kLoopToStart},      {"AddTransition", SyncMarker::kJump},
        {"AddTransitionArea", SyncMarker::kTransition}, {"AddEvent", SyncMarker::kEvent}};
    ContextItems items;
    for (const auto& [key, kind] : kinds)
        items.push_back({tr(key), [this, kind = kind, t, lane] { AddMarker(kind, t, lane); }});
    return items;
}

std::string SyncMarkerBar::LabelOf(int32_t index) const {
    const std::vector<SyncMarker>* markers = MarkersOf(host);
    if (markers == nullptr || index < 0 || index >= int32_t(markers->size())) return {};
    const SyncMarker& marker = (*markers)[size_t(index)];
    switch (marker.typ) {
    case SyncMarker::kMark:
        return marker.n;
    case SyncMarker::kJump:
        return tr("Transition");
    case SyncMarker::kLoopToStart:
        return tr("Loop");
    case SyncMarker::kTempo:
        return std::to_string(marker.tem) + " " + std::to_string(marker.beat) + "/" + std::to_string(marker.bar);
    case SyncMarker::kTransition:
        return tr("TransitionArea");
    default:
        // An event is labelled with its object's name once it has one.
        return marker.value.IsEmpty() ? std::string("Event") : std::string(marker.value.GetName().c_str());
    }
}

void SyncMarkerBar::Hover(double t, int32_t lane) {
    const std::vector<SyncMarker>& markers = *MarkersOf(host);
    SetCursor(kArrowCursor);
    hovered = -1;
    dragMode = -1;
    const double pps = host->pixelsPerSecond;
    for (size_t i = 0; i < markers.size(); ++i) {
        const SyncMarker& marker = markers[i];
        const bool area = marker.typ == SyncMarker::kTransition;
        // Areas are hit over their real length, other markers over 100 pixels turned into seconds:
        // 5 s at 20 pixels per second.
        const double end = marker.p + (area ? marker.len : 100 / pps);
        // The loop runs on after a hit, so the last of several overlapping markers wins, which is
        // also the one Draw paints on top.
        if (t > marker.p && t < end && marker.bi == lane) hovered = int32_t(i);
    }
    if (hovered < 0 || markers[size_t(hovered)].typ != SyncMarker::kTransition) return;
    const SyncMarker& marker = markers[size_t(hovered)];
    const double edge = 10 / pps;
    // The outer 10 pixels of an area resize it, and the rest moves it. Where both edges overlap in
    // a narrow area the second test wins and the end is dragged.
    if (t < marker.p + edge) dragMode = 0;
    if (t > marker.p + marker.len - edge) dragMode = 1;
    if (dragMode >= 0) SetCursor(kResizeCursor);
}

void SyncMarkerBar::Drag(double t, float y, bool exact) {
    std::vector<SyncMarker>& markers = *MarkersOf(host);
    if (hovered < 0 || hovered >= int32_t(markers.size())) return;
    SyncMarker& marker = markers[size_t(hovered)];
    const auto snap = [this, exact](double time) { return exact ? time : Snap(time); };
    if (dragMode == 0) {
        // The end stays put while the start moves, at most to one beat before it: for an area from
        // 4 to 8 with a beat of 0.5 the start stops at 7.5. The length is taken after the clamp to
        // 0, so the end holds there too.
        const double end = marker.p + marker.len;
        const double start = std::min(snap(t - grabOffset), end - BeatLengthAt(end));
        marker.p = start > 0 ? start : 0;
        marker.len = end - marker.p;
    } else if (dragMode == 1) {
        // At least one beat, measured at the present end, so the area can't shrink to nothing.
        marker.len = std::max(snap(t - marker.p), BeatLengthAt(marker.p + marker.len));
    } else {
        // dragLanes is the lane count at the press, so a marker can go one lane below the existing
        // ones: with two lanes the range is 0 to 2. A count taken afresh would grow with the
        // marker and let it sink further and further.
        marker.bi = std::clamp(int32_t(y / (kLaneHeight * UiScale())), 0, dragLanes);
        marker.p = std::max(0.0, snap(t - grabOffset));
    }
    host->UpdateSize();
}

bool SyncMarkerBar::HandleEvent(Event* event) {
    if (MarkersOf(host) == nullptr || !event->IsPointerEvent()) return true;
    const double t = double(event->x) / host->pixelsPerSecond;
    const int32_t lane = int32_t(float(event->y) / (kLaneHeight * UiScale()));
    // Hovering stops during a drag, so hovered and dragMode stay with the grabbed marker.
    if (event->type == kEventMove && !dragging) Hover(t, lane);
    if (event->type == kEventRightUp) ShowContextItems(*this, ItemsAt(t, lane), event->x, event->y, menu);
    if (event->type == kEventLeftDown && hovered >= 0) {
        HideOverlays(true);
        OpenOverlay(hovered);
        // The distance from the marker's start to the pointer keeps it from jumping: pressed at
        // 5.3 s, a marker at 5 s gives 0.3, which Drag takes off again.
        grabOffset = t - (*MarkersOf(host))[size_t(hovered)].p;
        dragging = true;
        CaptureMouse();
        dragLanes = LaneCount();
    } else if (event->type == kEventLeftDown) {
        HideOverlays(false);
        editing = -1;
    }
    if (event->type == kEventLeftUp && dragging) {
        // Empty lanes are closed only on release, as renumbering during the drag would shift lanes
        // under the pointer. Listeners hear of the whole drag once, after the drag state is
        // cleared, though the live marker has changed with each move.
        CompactLanes();
        ReleaseMouse();
        dragging = false;
        grabOffset = 0;
        Changed();
    }
    // Holding shift turns snapping off.
    if (event->type == kEventMove && dragging) Drag(t, float(event->y), event->shift);
    return true;
}

void SyncMarkerBar::Draw() {
    const UiPoint origin = DrawOrigin();
    DrawBackground(true, false, false, false, -1, {origin.x, origin.y, width, height});
    const std::vector<SyncMarker>* markers = MarkersOf(host);
    if (markers == nullptr) return;
    const float lane = kLaneHeight * UiScale();
    for (size_t i = 0; i < markers->size(); ++i) {
        const SyncMarker& marker = (*markers)[i];
        const std::string label = LabelOf(int32_t(i));
        const float x = float(marker.p * host->pixelsPerSecond);
        // Without a loaded font the label counts as 0 wide, which leaves a box of 20 pixels, the
        // margin of 10 on both sides.
        const float labelWidth = font != nullptr && font->IsLoaded() ? float(font->TextWidth(label)) : 0;
        const float w = marker.typ == SyncMarker::kTransition ? float(marker.len * host->pixelsPerSecond)
                                                              : labelWidth + 20;
        const uint32_t colour = ColourOf(marker.typ);
        // The skin's box colours are 0xBBGGRR; the table is ARGB.
        const uint32_t bgr = ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
        UiFillRect(int32_t(origin.x + x), int32_t(origin.y + float(marker.bi) * lane + 2), int32_t(w), int32_t(lane),
                   bgr, int32_t(i) == hovered ? 1.0f : 0.6f);
        AudioText(font, origin.x + x + 10, origin.y + float(marker.bi) * lane + 10, label);
    }
}

void SyncMarkerBar::UpdateSize() {
    Component::UpdateSize();
    // Set after the base call so that this height stands. LaneCount is at least 1, so an empty bar
    // keeps one lane to click in.
    minSize.height = float(LaneCount()) * kLaneHeight * UiScale() + 5;
}
