#pragma once

// The panel of an action area: the list of its area actions and, beside
// it, the panel of the one chosen there. UI thread only.

#include "window/TesEditor.h"

class EditorAreaAction;
class TesObjectList;

class EditorActionArea : public TesEditor {
public:
    EditorActionArea();
    // Points the list at the area's actions; the area-action panel follows
    // the list's choice.
    void SetObject(const TTesObjRef& area) override;

    TesObjectList* GetList() const { return list; }
    EditorAreaAction* GetAreaActionPanel() const { return areaAction; }

private:
    TesObjectList* list = nullptr;
    EditorAreaAction* areaAction = nullptr;
};
