#pragma once

// The point-on-scene picker, as far as the editor has it: the scene's
// picture, on which a click marks the point, under the scene's name, with
// OK and Cancel. The point is in the picture's own pixels.

#include "data/store/TTesObjRef.h"
#include "ui/toolkit/Dialog.h"

#include <cstdint>

class Bitmap;
class Label;
class ScenePointView;

class DlgPosSelection : public Dialog {
public:
    DlgPosSelection();

    // Mode 0 picks a point; the marker starts at (x, y), which counts as
    // chosen when neither is negative. The scene chooser and way systems
    // are not there yet, so their flags change nothing.
    void Setup(int32_t mode, const TTesObjRef& scene, const TTesObjRef& object, bool hideSceneChooser,
               bool hideWaySystems, int32_t x, int32_t y);
    // The marked point; false while none is marked.
    bool GetPosition(int32_t& x, int32_t& y) const;
    // A click at (px, py) of the picture as shown.
    void PickAt(float px, float py);
    ScenePointView* GetView() const { return view; }

private:
    Label* sceneName = nullptr;
    ScenePointView* view = nullptr;
    bool marked = false;
    int32_t pointX = 0;
    int32_t pointY = 0;
};

// Makes the action-part editor's point row pick its point with this dialog.
void RegisterPositionPicker();
