#pragma once

// The point-on-scene picker, as far as the editor has it: the scene on a
// canvas under its name, with OK and Cancel. The canvas's position tool
// marks the point (a cross) or the height (a line) and shows the object's
// animation or sprite where it stands; the dialog reads the point back from
// it. The point is in the scene's own pixels.

#include "data/store/TTesObjRef.h"
#include "ui/toolkit/Dialog.h"

#include <cstdint>

class Label;
class TTool;
class TToolBox;

class DlgPosSelection : public Dialog {
public:
    DlgPosSelection();

    // Mode 0 picks a point, mode 1 a height; the mark starts at (x, y),
    // which counts as chosen when neither is negative. The scene chooser and
    // way systems are not there yet, so their flags change nothing.
    void Setup(int32_t mode, const TTesObjRef& scene, const TTesObjRef& object, bool hideSceneChooser,
               bool hideWaySystems, int32_t x, int32_t y);
    // The marked point; false while none is marked.
    bool GetPosition(int32_t& x, int32_t& y) const;
    // A left press at (px, py) of the canvas as shown.
    void PickAt(float px, float py);
    TToolBox* GetCanvas() const { return canvas; }
    TTool* GetTool() const { return tool; }

private:
    Label* sceneName = nullptr;
    TToolBox* canvas = nullptr; // a child
    TTool* tool = nullptr;      // the canvas's
    bool startMarked = false;
    int32_t startX = 0;
    int32_t startY = 0;
};

// Makes the action-part editor's point row pick its point with this dialog.
void RegisterPositionPicker();
