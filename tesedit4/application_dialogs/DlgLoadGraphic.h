#pragma once

// The graphic dialog as far as the path fields need it: the sprite of a
// sprite field, or of the sprite object a link field refers to, with its
// path and position to edit; OK closes with 1, Cancel with 0, and the field
// reads the sprite then. Its picture view and frame tools come with the
// application dialogs. As the animation editor's frame dialog it is bound
// to a property frame, whose sound it edits. RegisterApplicationDialogs
// hands the path fields and the animation editor its factories. UI thread
// only.

#include "canvas/AnimationDialogs.h"

class Spinner;
class TextBox;

class DlgLoadGraphic : public AnimationFrameDialog {
public:
    DlgLoadGraphic();

    void SetTarget(const TTesObjRef& object, int32_t fieldId, bool flag) override;
    TSprite GetSprite() const override;
    void SetPropertyFrame(const TTesObjRef& frame) override;
    void ShowPictureControls(bool show) override;
    void LoadSprite(const TSprite& loaded) override;

    TextBox* GetPathBox() const { return pathBox; }
    Spinner* GetXBox() const { return xBox; }
    Spinner* GetYBox() const { return yBox; }
    TextBox* GetSoundBox() const { return soundBox; }
    const TTesObjRef& GetPropertyFrame() const { return propertyFrame; }

private:
    TSprite sprite;
    TextBox* pathBox = nullptr;
    Spinner* xBox = nullptr;
    Spinner* yBox = nullptr;
    TextBox* soundBox = nullptr;
    TTesObjRef propertyFrame;
};

void RegisterApplicationDialogs();
