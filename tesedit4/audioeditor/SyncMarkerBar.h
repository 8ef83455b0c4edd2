#pragma once

// The strip of a sync container's markers, in lanes at their times: a
// context menu adds markers of the six kinds or removes the one under the
// pointer; a drag moves a marker in time (snapped to the grid unless Shift
// is held) and between lanes, or resizes a transition area at its edges
// (keeping at least one beat). The bar edits the container's list in place
// and calls onChange (with 0) after every change.

#include "audioeditor/ContextItems.h"
#include "ui/toolkit/Component.h"
#include "ui/toolkit/CssSkinnedObject.h"

#include <functional>
#include <vector>

class Menu;
class SyncBusEditor;

class SyncMarkerBar : public Component, public CssSkinnedObject {
public:
    static constexpr float kLaneHeight = 30; // scaled

    explicit SyncMarkerBar(SyncBusEditor* host);

    double BeatLengthAt(double t) const;
    double Snap(double t) const;
    void CompactLanes();
    int32_t LaneCount() const;
    // The menu's entries for a right click at t in the lane.
    ContextItems ItemsAt(double t, int32_t lane);
    void AddMarker(int32_t kind, double t, int32_t lane);
    void RemoveMarker(int32_t index);
    // The text a marker shows.
    std::string LabelOf(int32_t index) const;

    bool HandleEvent(Event* event) override;
    void Draw() override;
    void UpdateSize() override;

    SyncBusEditor* host = nullptr;
    int32_t hovered = -1;
    int32_t editing = -1;
    double grabOffset = 0;
    bool dragging = false;
    int32_t dragMode = -1;
    int32_t dragLanes = 1;
    std::vector<std::function<void(int32_t)>> onChange;

private:
    void Hover(double t, int32_t lane);
    void Drag(double t, float y, bool exact);
    void Changed();

    Menu* menu = nullptr;
};
