#pragma once

// The stacked panels of a component control: one per component of the
// bound owner, or, with no owner bound and a scene set, one per component
// of every object of the scene (each showing its owner; the list then
// watches the whole component table). It rebuilds from the data whenever a
// component is added, removed, deleted or moved; the old panels are
// detached and deleted later, since one of them may be handling the event
// that caused the rebuild. In a scroll pane, the first panel of each kind
// whose rows are of a fixed size is measured and the others of that kind
// take its size, making their rows when they come into view. UI thread
// only.

#include "ui/toolkit/CssSkinnedObject.h"
#include "window/TesControl.h"
#include "workspaces/ComponentControls.h"

#include <map>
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
    // The kind of a component whose panel may take a measured size, or null.
    const SComponent* MeasurableKind(const TTesObjRef& component);

    std::vector<TesComponent*> panels;
    TToolBox* toolBox; // not owned
    SelectOwnerFunction selectOwner;
    int32_t ownerField;
    TTesObjRef scene;
    TesComponentControl* control; // not owned: the list's owner
    TDataLink* tableLink; // owned, released through TDataLink::Delete
    AlignSizer* column;
    // Per kind id, the measured minimum of a panel with its rows; measured
    // anew with every rebuild, under the skin and scale of the time.
    std::map<int32_t, UiSize> rowSizes;
};
