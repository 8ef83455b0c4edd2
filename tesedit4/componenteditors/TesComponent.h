#pragma once

// The collapsible panel that edits one component object: a header (fold
// mark, the kind's label, optionally the owner's name, a delete mark) over
// one labelled control per parameter of the kind. It keeps a working copy
// of the settings (a JSON object) and of the link list, lets the controls
// change the copy and writes both back as one undo step after every change;
// a change from elsewhere (an undo, another panel) is read back into the
// copy and the controls refreshed. Plug-in settings use the same panel with
// the base class "EditorPlugin". UI thread only.
//
// A long scrolled list shows a few of its hundreds of panels, so a panel
// given the measured size of its kind's rows takes that size and makes the
// rows only when it is first drawn, hit, sent input or asked for them; the
// defaults it writes back are written when it is made all the same.

#include "componenteditors/ComponentKinds.h"
#include "ui/toolkit/CssSkinnedObject.h"
#include "window/TesControl.h"
#include "workspaces/ComponentControls.h"

#include "platform/RapidJson.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Bitmap;
class EmptySpace;
class GridSizer;
class Label;
class TDataLink;
class TTool;
class TToolBox;

class TesComponent : public TesPanelCtrlBase, public CssSkinnedObject {
public:
    // rowsSize: the minimum size of a panel of the kind with its rows, for
    // a kind whose rows are of a fixed size (RowsOfFixedSize); null makes
    // the rows at once.
    TesComponent(std::string baseClass, const TTesObjRef& component, TToolBox* toolBox, bool showOwner,
                 SelectOwnerFunction selectOwner, const UiSize* rowsSize = nullptr);
    ~TesComponent() override;

    bool HandleEvent(Event* event) override;
    void Draw() override;
    Component* FindComponentAt(float px, float py) override;
    void ApplySkin() override;
    void DrawDebug() override;

    // (Re)builds every row from the kind and the working copy.
    void UpdateUI();
    // Makes the rows of a panel made without them and lays them out in
    // place; nothing for a panel that has them.
    void EnsureRows();
    bool HasRows() const { return rowsBuilt; }
    // The working copy as the two grouped commands, settings then links;
    // inside an open undo scope (a control's own edit) they join its step.
    void WriteSettings();

    const SComponent* GetKind() const { return kind; }
    const TTesObjRef& GetComponent() const { return component; }
    rapidjson::Document& Settings() { return settings; }
    TObjectVector& Links() { return links; }
    bool IsOpen() const { return open; }
    TTool* GetActiveTool() const { return activeTool; }
    const std::string& GetBaseClass() const { return baseClass; }
    // Runs when the chosen class changes: the list rebuilds its panels.
    std::function<void()> rebuildList;

private:
    friend class ComponentRows;

    void ReadLinks();
    void Reload();
    bool HandleShaderEvent(const class TesLinkEvent& event);
    bool HandleHeaderClick(const Event& event);
    void Toggle();
    void PlaceHeader();
    void StartTool(TTool* tool);
    void ClearRows();
    void FillDefaults();

    std::string baseClass;
    TTesObjRef component;
    TToolBox* toolBox; // not owned
    bool showOwner;
    SelectOwnerFunction selectOwner;
    const SComponent* kind = nullptr;
    std::unique_ptr<SComponent> ownKind; // a behaviour's, from its class
    bool open = true;
    bool rowsBuilt = false;
    rapidjson::Document settings;
    TObjectVector links;
    std::vector<std::function<void(int32_t)>> refreshers;
    TTool* activeTool = nullptr; // owned by the tool box
    EmptySpace* headerSpacer = nullptr;
    TDataLink* shaderLink = nullptr; // owned, released through TDataLink::Delete
    Bitmap* foldMark = nullptr;
    Bitmap* deleteMark = nullptr;
    Label* title = nullptr;
    Label* ownerName = nullptr;
    // The serial of the panel's last write-back, whose notices are its own.
    int64_t ownWriteSerial = 0;
};

// Whether every row of the kind has a size that no setting changes, so one
// panel measures them all.
bool RowsOfFixedSize(const SComponent& kind);
// The kind a behaviour panel builds from the class named in "sh": the class
// chooser (not for plug-ins), then one parameter per supported constructor
// parameter after the leading ones the engine passes itself.
std::unique_ptr<SComponent> BuildBehaviourKind(const rapidjson::Document& settings,
                                               const std::string& baseClass, bool hasToolBox);
// How many leading constructor parameters get no row.
size_t LeadingBehaviourParameters(const std::string& baseClass, bool hasToolBox);
// The game classes whose direct base class has the name, in table order.
std::vector<std::string> BehaviourClassNames(const std::string& baseClass);
