/*
 * Stacks a timeline, a marker bar and clip tracks over one sync container and keeps them on a
 * common scale and width. The views are built by the first UpdateSize, which also derives the
 * sizes from the clips. Wheel events change the scale in Zoom and then run UpdateSize again, while
 * changes from the marker bar are passed on to onChange.
 */
#include "audioeditor/SyncBusEditor.h"

#include "audioeditor/AudioDrawing.h"
#include "audioeditor/SyncMarkerBar.h"
#include "audioeditor/SyncTimeline.h"
#include "audioeditor/SyncTracks.h"
#include "sound/bus/SyncBus.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/UiDraw.h"

#include <algorithm>
#include <cmath>

SyncBusEditor::SyncBusEditor() : Container("syncbus"), CssSkinnedObject(this) {}

// Until this has run the view pointers are null, which is why SetContainer tests tracks.
void SyncBusEditor::BuildViews() {
    auto* column = new AlignSizer(1);
    SetSizer(column);
    markerBar = new SyncMarkerBar(this);
    markerBar->onChange.push_back([this](int32_t) { CallListeners(); });
    timeline = new SyncTimeline(this);
    tracks = new SyncTracks(this);
    column->Add(timeline, -1, 0);
    column->Add(markerBar, -1, 0);
    column->Add(tracks, -1, 0);
}

void SyncBusEditor::SetContainer(soundengine::SyncBus* bus) {
    container = bus;
    if (tracks != nullptr) tracks->ClearTracks();
}

void SyncBusEditor::CallListeners() { CallEach(onChange, 0); }

int32_t SyncBusEditor::LaneCount() const {
    int32_t lanes = 0;
    if (container == nullptr) return lanes;
    // Lanes count from 0, so a highest t of 2 gives three lanes, even if a lower one is empty.
    for (const soundengine::SyncTrack& track : container->tracks)
        lanes = std::max(lanes, track.t + 1);
    return lanes;
}

void SyncBusEditor::UpdateSize() {
    if (GetSizer() == nullptr) BuildViews();
    Container::UpdateSize();
    minSize.width = 0;
    if (container == nullptr) return;
    // One editor width is left free behind the last clip: a clip ending at 30 s at 20 pixels per
    // second in a width of 500 gives 1100.
    for (const soundengine::SyncTrack& track : container->tracks)
        minSize.width = std::max(minSize.width, float((track.p + track.l) * pixelsPerSecond) + width);
    const float viewWidth = std::max(minSize.width, width);
    for (Component* view : std::initializer_list<Component*>{timeline, markerBar, tracks})
        view->width = viewWidth;
    tracks->height = kLaneHeight * float(LaneCount());
    minSize.height = timeline->GetMinSize().height + markerBar->GetMinSize().height + kLaneHeight * float(LaneCount());
}

void SyncBusEditor::Zoom(bool in, int32_t p) {
    const float old = float(pixelsPerSecond);
    float scale = in ? old * 1.5f : old / 1.5f;
    if (scale <= kMinimumScale) scale = float(kMinimumScale);
    const float position = float(-scrollOffset);
    // With scroll 200, p = 100 and the scale going from 20 to 30, next is 300 * 30 / 20 - 100 =
    // 350. The pointer is over 15 s before (300 / 20) and after (450 / 30).
    float next = (position + float(p)) * scale / old - float(p);
    if (next < 0) next = 0;
    pixelsPerSecond = scale;
    scrollOffset = -next;
    if (ScrollPane* pane = GetScrollPane()) {
        int32_t left = 0;
        int32_t top = 0;
        // The vertical offset is read only to be handed back, so zooming scrolls sideways alone.
        pane->GetScrollOffset(left, top);
        pane->ScrollTo(int32_t(next), top);
    }
}

bool SyncBusEditor::HandleEvent(Event* event) {
    if (event->type == kEventMove) lastPointerX = event->x;
    if (event->type == kEventWheelUp || event->type == kEventWheelDown) {
        // The zoom centre is the x of the last move event, not that of the wheel event.
        Zoom(event->type == kEventWheelUp, lastPointerX);
        UpdateSize();
        return false;
    }
    return Container::HandleEvent(event);
}

void SyncBusEditor::Draw() {
    const UiPoint origin = DrawOrigin();
    DrawBackground(true, false, false, false, -1, {origin.x, origin.y, width, height});
    DrawChildren();
}
