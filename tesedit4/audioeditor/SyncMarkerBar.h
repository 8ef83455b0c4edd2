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
#include <initializer_list>
#include <vector>

namespace soundengine {
struct SyncMarker;
}

class ComboBox;
class Menu;
class OverlayHandler;
class Spinner;
class SyncBusEditor;
class TesObjComboBox;
class TextBox;

class SyncMarkerBar : public Component, public CssSkinnedObject {
public:
    static constexpr float kLaneHeight = 30; // scaled

    explicit SyncMarkerBar(SyncBusEditor* host);
    ~SyncMarkerBar() override;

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

    // The floating editors of the pressed marker; each pointer goes null
    // when its overlay is destroyed.
    OverlayHandler* tempoOverlay = nullptr;
    OverlayHandler* transitionOverlay = nullptr;
    OverlayHandler* nameOverlay = nullptr;
    OverlayHandler* eventOverlay = nullptr;
    TextBox* nameBox = nullptr;
    Spinner* tempoSpinner = nullptr;
    Spinner* beatsSpinner = nullptr;
    Spinner* beatUnitSpinner = nullptr;
    Spinner* valueSpinner = nullptr;
    ComboBox* operatorBox = nullptr;
    ComboBox* targetBox = nullptr;
    ComboBox* timingBox = nullptr;
    TesObjComboBox* valueObjectBox = nullptr;
    TesObjComboBox* eventBox = nullptr;

    // Opens the overlay of the marker's kind beside it and edits it.
    void OpenOverlay(int32_t index);
    // The transition and tempo overlays, or all four.
    void HideOverlays(bool all);

private:
    void BuildOverlays();
    void ConnectOverlays();
    OverlayHandler* MakeOverlay(std::initializer_list<Component*> controls, float width, OverlayHandler** slot);
    void FillTransition(soundengine::SyncMarker& marker);
    void Hover(double t, int32_t lane);
    void Drag(double t, float y, bool exact);
    void Changed();

    Menu* menu = nullptr;
};
