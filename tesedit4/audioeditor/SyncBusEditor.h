#pragma once

// The editor of a sync container: the ruler on top, the marker strip under
// it and the clip lanes below, sharing one horizontal scale and scroll
// position. The wheel zooms around the pointer; the editor sizes itself to
// the container's clips and tells its owner of every change its views make
// through onChange (called with 0). The views edit the live container the
// bus page hands over; storing it is the owner's job. The enclosing scroll
// pane moves the editor itself, so the views place times in content pixels
// (t × pixelsPerSecond); scrollOffset is minus the pane's scroll position,
// kept for the zoom.

#include "ui/toolkit/Container.h"
#include "ui/toolkit/CssSkinnedObject.h"

#include <functional>
#include <vector>

namespace soundengine {
class SyncBus;
}

class SyncMarkerBar;
class SyncTimeline;
class SyncTracks;

class SyncBusEditor : public Container, public CssSkinnedObject {
public:
    static constexpr double kMinimumScale = 0.1;
    static constexpr float kLaneHeight = 100;

    SyncBusEditor();

    bool HandleEvent(Event* event) override;
    void Draw() override;
    void UpdateSize() override;

    // The wheel's zoom about the pointer at p (view pixels): the scale by
    // 1.5 or 1 / 1.5, never below 0.1, and the scroll position that keeps
    // the time under p in place, never negative.
    void Zoom(bool in, int32_t p);
    void SetContainer(soundengine::SyncBus* bus);
    soundengine::SyncBus* GetContainer() const { return container; }
    void CallListeners();

    SyncMarkerBar* GetMarkerBar() const { return markerBar; }
    SyncTimeline* GetTimeline() const { return timeline; }
    SyncTracks* GetTracks() const { return tracks; }

    int32_t lastPointerX = 0;
    double pixelsPerSecond = 20;
    double scrollOffset = 0;
    std::vector<std::function<void(int32_t)>> onChange;

private:
    void BuildViews();
    int32_t LaneCount() const;

    soundengine::SyncBus* container = nullptr;
    SyncMarkerBar* markerBar = nullptr;
    SyncTimeline* timeline = nullptr;
    SyncTracks* tracks = nullptr;
};
