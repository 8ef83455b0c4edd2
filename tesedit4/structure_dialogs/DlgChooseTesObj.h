#pragma once

// The plain object chooser: one list of what an object filter yields from a
// start object, with OK and Cancel; the opener reads the list's selection
// when it closes with 1. RegisterStructureDialogs makes it, the advanced
// chooser and the edit-action dialog the ones the composite fields open.
// UI thread only.

#include "fieldcontrols/FieldDialogs.h"
#include "structure_dialogs/DlgChooseTesObjAdv.h"

class TesObjListCtrl;

class DlgChooseTesObj : public ObjectChooser {
public:
    DlgChooseTesObj();
    using ObjectChooser::SetFilter;
    void SetFilter(const TTesObjFilter* filter, int32_t sortMode, const TTesObjRef& start,
                   const TTesObjRef& preselected) override;
    TTesObjRef GetSelectedObject() const override;
    bool HasSelection() const override;
    TesObjListCtrl* GetList() const { return list; }

private:
    void CreateControls();

    TesObjListCtrl* list = nullptr;
};

void RegisterStructureDialogs();
