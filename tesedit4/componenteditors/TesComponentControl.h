#pragma once

// The editor of one owner's components: a toolbar with an add button over
// the list of component panels. The add button opens the "Add Component"
// overlay; the choice becomes a new component object of the owner, created
// by one command (one undo step removes it) and then given its kind,
// settings and links directly. The pages make one per owner field with the
// script class whose subclasses it offers as behaviours, the page's canvas
// (or none: behaviours only) and whether its list scrolls. UI thread only.

#include "datalayer/EditCommand.h"
#include "fieldcontrols/FieldLife.h"
#include "window/TesEditor.h"
#include "workspaces/ComponentControls.h"

#include <cstdint>
#include <set>
#include <string>

class ClassDef;
class TToolBox;
class TesComponentList;
class Toolbar;
struct SComponent;

class TesComponentControl : public TesEditor {
public:
    TesComponentControl(int32_t fieldId, std::string baseClass, TToolBox* toolBox, SelectOwnerFunction selectOwner,
                        bool scrollable);

    void Draw() override;
    // A scene given to the objects' components control lists its objects'
    // components; anything else is bound as the owner.
    void SetObject(const TTesObjRef& object) override;

    void OnAddClick();
    // Lists the scene's objects' components while no owner is bound.
    void SetScene(const TTesObjRef& scene);

    // What the overlay's three sorts of choice do for the owner; each is one
    // create command and direct writes.
    TTesObjRef AddKind(const TTesObjRef& owner, const SComponent& kind);
    TTesObjRef AddLinkedObject(const TTesObjRef& owner, const TTesObjRef& object);
    TTesObjRef AddBehaviour(const TTesObjRef& owner, const std::string& className);

    int32_t GetFieldId() const { return fieldId; }
    const std::string& GetBaseClass() const { return baseClass; }
    TToolBox* GetToolBox() const { return toolBox; }
    bool IsScrollable() const { return scrollable; }
    TesComponentList* GetList() const { return list; }
    Toolbar* GetToolbar() const { return toolbar; }
    int32_t GetAddToolId() const { return addToolId; }

private:
    void AddTo(const TTesObjRef& owner);
    std::set<int32_t> ExistingKinds(const TTesObjRef& owner) const;
    using TComponentValues = std::vector<std::pair<int32_t, TCommandValue>>;
    TTesObjRef Create(const TTesObjRef& owner, const TComponentValues& values);

    int32_t fieldId;
    std::string baseClass;
    TToolBox* toolBox; // the page's canvas, not owned
    bool scrollable;
    Toolbar* toolbar = nullptr;
    int32_t addToolId = -1;
    TesComponentList* list = nullptr;
    FieldLife<TesComponentControl> life{this};
};

// Makes TesComponentControl the component control of the pages.
void RegisterComponentEditors();
