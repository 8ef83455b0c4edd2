#pragma once

// The stacked panels of a component control: one per component of the
// bound owner, or, with no owner bound and a scene set, one per component
// of every object of the scene (each showing its owner; the list then
// watches the whole component table). It rebuilds from the data whenever a
// component is added, removed, deleted or moved; the old panels are
// detached and deleted later, since one of them may be handling the event
// that caused the rebuild. UI thread only.

#include "ui/toolkit/CssSkinnedObject.h"
#include "window/TesControl.h"
#include "workspaces/ComponentControls.h"

#include <vector>

class AlignSizer;
class TDataLink;
class TToolBox;
class TesComponent;
class TesComponentControl;

class TesComponentList : public TesPanelCtrlBase, public CssSkinnedObject {
public:
    TesComponentList(int32_t fieldId, TesComponentControl* control, TToolBox* toolBox, SelectOwnerFunction selectOwner);
    ~TesComponentList() override;

    bool HandleEvent(Event* event) override;
    bool UpdateFromData() override;
    // Recreates the panels, leaving out skip (none for none).
    void Rebuild(const TTessarlineObject* skip);
    bool Refresh();

    TTesObjRef GetOwner() const { return GetObject(); }
    void SetScene(const TTesObjRef& newScene) { scene = newScene; }
    const TTesObjRef& GetScene() const { return scene; }
    const std::vector<TesComponent*>& GetPanels() const { return panels; }

private:
    void AddPanel(const TTesObjRef& component, bool showOwner);
    void AddComponentsOf(const TTesObjRef& owner, int32_t field, const TTessarlineObject* skip, bool showOwner);
    void RecomputeScrollArea();

    std::vector<TesComponent*> panels;
    TToolBox* toolBox; // not owned
    SelectOwnerFunction selectOwner;
    int32_t ownerField;
    TTesObjRef scene;
    TesComponentControl* control; // not owned: the list's owner
    TDataLink* tableLink; // owned, released through TDataLink::Delete
    AlignSizer* column;
};
