#pragma once

// The side panel of the canvas's way-points tool: the selected point's
// position and size, the way system's scaling mode, and the character,
// outfit and walk animation the tool previews at the pointer. The panel and
// the tool point at each other without owning; either side's going breaks
// the link. UI thread only.

#include "window/TesEditor.h"

class ComboBox;
class Event;
class Label;
class TesObjComboBox;
class TesSpinCtrl;
class DlgWaypointsTool;
class wxPoint;

// What the panel asks of its tool (the canvas's way-points tool).
class IWaypointsToolLink {
public:
    virtual void SetPreviewAnimation(const TTesObjRef& animation) = 0;
    virtual void UpdateScaling() = 0;
    // Null: forget the panel.
    virtual void SetToolEditor(DlgWaypointsTool* panel) = 0;

protected:
    ~IWaypointsToolLink() = default;
};

class DlgWaypointsTool : public TesEditor {
public:
    DlgWaypointsTool();
    ~DlgWaypointsTool() override;

    // Null detaches; a tool hears the chosen walk animation at once.
    void SetTool(IWaypointsToolLink* tool);
    void SetWaySystem(const TTesObjRef& waySystem);
    void UpdateControls() override;
    // "(%d,%d)" in the position label.
    void ShowPosition(const wxPoint& position);
    // A wheel turn over the canvas steps the selected point's size.
    void HandSizeEvent(Event* event);

    IWaypointsToolLink* Tool() const { return tool; }
    TesObjComboBox* Character() const { return character; }
    TesObjComboBox* Outfit() const { return outfit; }
    TesObjComboBox* WalkAnimation() const { return walk; }
    TesSpinCtrl* Size() const { return size; }
    ComboBox* Scaling() const { return scaling; }
    Label* Position() const { return position; }

private:
    void FillPreviewChoices();
    void OnCharacterChosen();
    void OnOutfitChosen();
    void OnWalkChosen();
    void OnScalingChosen(int32_t index);

    IWaypointsToolLink* tool = nullptr;
    TTesObjRef waySystem;
    Label* position = nullptr;
    TesObjComboBox* character = nullptr;
    TesObjComboBox* outfit = nullptr;
    TesObjComboBox* walk = nullptr;
    TesSpinCtrl* size = nullptr;
    ComboBox* scaling = nullptr;
};
