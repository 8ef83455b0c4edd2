#pragma once

// The graphic dialog as far as the path fields need it: the sprite of a
// sprite field, or of the sprite object a link field refers to, with its
// path and position to edit; OK closes with 1, Cancel with 0, and the field
// reads the sprite then. Its picture view and frame tools come with the
// application dialogs. RegisterApplicationDialogs hands the path fields its
// factory. UI thread only.

#include "fieldcontrols/FieldDialogs.h"

class Spinner;
class TextBox;

class DlgLoadGraphic : public GraphicDialog {
public:
    DlgLoadGraphic();

    void SetTarget(const TTesObjRef& object, int32_t fieldId, bool flag) override;
    TSprite GetSprite() const override;

    TextBox* GetPathBox() const { return pathBox; }
    Spinner* GetXBox() const { return xBox; }
    Spinner* GetYBox() const { return yBox; }

private:
    TSprite sprite;
    TextBox* pathBox = nullptr;
    Spinner* xBox = nullptr;
    Spinner* yBox = nullptr;
};

void RegisterApplicationDialogs();
