#pragma once

// The point-on-scene picker: the scene on a canvas with its objects, a zoom
// row, the scene and way-system choices, OK and Cancel. The canvas's
// position tool marks the point (a cross) or the height (a line) and shows
// the object's animation or sprite where it stands; the dialog reads the
// point back from it. The point is in the scene's own pixels. The dialog
// changes no data: its opener writes what GetPosition gives.

#include "data/store/TTesObjRef.h"
#include "platform/wxString.h"
#include "ui/toolkit/Dialog.h"

#include <cstdint>

class EventLabelCtrl;
class Label;
class TTool;
class TToolBox;
class TesObjComboBox;
class Toolbar;

class DlgPosSelection : public Dialog {
public:
    enum Mode : int32_t { kPoint = 0, kHorizontalLine = 1 };

    DlgPosSelection();

    // Installs the scene's objects tool, the position tool at (x, y) and,
    // unless noWaySystem, the way-system tool; called once.
    void Setup(int32_t mode, const TTesObjRef& scene, const TTesObjRef& object, bool sceneFixed, bool noWaySystem,
               int32_t x, int32_t y);
    // False without a position tool or when an asked value does not read as
    // a number; a value not read stays as it was.
    bool GetPosition(int32_t* x, int32_t* y) const;
    bool GetPosition(int32_t& x, int32_t& y) const { return GetPosition(&x, &y); }
    // Lists the scene's way systems, the first one selected.
    void SetScene(const TTesObjRef& scene);
    // A left press at (px, py) of the canvas as shown.
    void PickAt(float px, float py);

    TToolBox* GetCanvas() const { return canvas; }
    TTool* GetTool() const;
    Toolbar* GetZoomBar() const { return zoomBar; }
    EventLabelCtrl* GetZoomLabel() const { return zoomLabel; }
    TesObjComboBox* GetSceneBox() const { return sceneBox; }
    TesObjComboBox* GetWaySystemBox() const { return waySystemBox; }
    Label* GetSceneLabel() const { return sceneLabel; }
    Label* GetWaySystemLabel() const { return waySystemLabel; }
    int32_t GetZoomTool(int32_t step) const { return zoomTools[1 - step]; }

private:
    void CreateControls();
    void InstallObjectsTool();
    void InstallPositionTool(const TTesObjRef& object, int32_t x, int32_t y);
    void InstallWaySystemTool();
    void OnSceneChosen();
    void OnWaySystemChosen();

    int32_t mode = kPoint;
    wxString positionToolName;
    wxString waySystemToolName;
    EventLabelCtrl* cursorLabel = nullptr;
    EventLabelCtrl* zoomLabel = nullptr;
    Toolbar* zoomBar = nullptr;
    int32_t zoomTools[3] = {-1, -1, -1}; // in, original, out
    TToolBox* canvas = nullptr;          // a child
    Label* sceneLabel = nullptr;
    TesObjComboBox* sceneBox = nullptr;
    Label* waySystemLabel = nullptr;
    TesObjComboBox* waySystemBox = nullptr;
};

// Makes the action-part editor's point row pick its point with this dialog.
void RegisterPositionPicker();
