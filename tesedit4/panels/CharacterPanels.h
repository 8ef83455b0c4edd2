#pragma once

// Two pages of a character: the interfaces that belong to it, and its
// dialog area (its picture, the up and down arrows active and inactive,
// and the vertical spacing of its lines). UI thread only.

#include "window/TesEditor.h"

class TesLinksCtrl;
class TesPathCtrl;
class TesSpinCtrl;

class EditorCharacterInterfaces : public TesEditor {
public:
    EditorCharacterInterfaces();
    TesLinksCtrl* GetInterfaces() const { return interfaces; }

private:
    TesLinksCtrl* interfaces = nullptr;
};

class EditorDialogArea : public TesEditor {
public:
    EditorDialogArea();
    TesSpinCtrl* GetVerticalSpace() const { return verticalSpace; }
    TesPathCtrl* GetPicture() const { return picture; }

private:
    TesPathCtrl* picture = nullptr;
    TesSpinCtrl* verticalSpace = nullptr;
};
