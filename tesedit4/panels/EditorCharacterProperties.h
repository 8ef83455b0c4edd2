#pragma once

// The panel of one character: name, walking sound, outfit, where it starts
// and where it walks to for an action (each with a picker on the scene),
// scaling, snoop animation, the fonts of its speech and dialog, its dialog
// cursor, comment set and audio bus. UI thread only.

#include "window/TesEditor.h"

class Bitmap;
class TesPointCtrl;

class EditorCharacterProperties : public TesEditor {
public:
    EditorCharacterProperties();

    // Pick a point on the scene the character starts in (start position) or
    // on the scene owning its start object (action destination); OK writes
    // the point to the character the picker opened for, Cancel nothing.
    void OnSelectCharacterStartPosClick();
    void OnSelectActionDestPosClick();

    TesPointCtrl* GetStartPos() const { return startPos; }
    TesPointCtrl* GetActionDestPos() const { return destPos; }
    Bitmap* GetStartPosButton() const { return startPick; }
    Bitmap* GetActionDestPosButton() const { return destPick; }

private:
    void Pick(const TTesObjRef& scene, TesPointCtrl* point);

    TesPointCtrl* startPos = nullptr;
    TesPointCtrl* destPos = nullptr;
    Bitmap* startPick = nullptr;
    Bitmap* destPick = nullptr;
};
