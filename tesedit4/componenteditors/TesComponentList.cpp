/*
 * Turns a component list, read from the bound owner or from the objects of a scene, into a column
 * of child panels. Link events, refreshes and the panels' own rebuildList callback all lead to
 * Rebuild, which discards the panels and reads the links again instead of patching the column.
 * Each pass then recomputes the scroll area, and in scene mode also points the table link at this
 * list, so that later table changes come back through HandleEvent.
 */
#include "componenteditors/TesComponentList.h"

#include "componenteditors/ComponentKinds.h"
#include "componenteditors/TesComponent.h"
#include "componenteditors/TesComponentControl.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TDataLink.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/DeferredDeletion.h"
#include "ui/toolkit/ScrollPane.h"

TesComponentList::TesComponentList(int32_t fieldId, TesComponentControl* owner, TToolBox* tools,
                                   SelectOwnerFunction select)
    : TesPanelCtrlBase("treeview"), CssSkinnedObject(this), toolBox(tools), selectOwner(std::move(select)),
      ownerField(fieldId), control(owner), tableLink(new TDataLink()), column(new AlignSizer(1)) {
    Attach(this);
    SetSizer(column);
}

TesComponentList::~TesComponentList() {
    TDataLink::Delete(tableLink);
}

bool TesComponentList::HandleEvent(Event* event) {
    if (event->type != kEventTesLink) return TesPanelCtrlBase::HandleEvent(event);
    const auto* change = static_cast<const TesLinkEvent*>(event);
    switch (change->kind) {
    // The component that is going arrives in object for a delete but in second for a remove.
    // Passing it as skip denies it a panel even if the owner's links still hold it.
    case ON_DELETE:
        Rebuild(change->object.Get());
        break;
    case ON_REMOVE:
        Rebuild(change->second.Get());
        break;
    case ON_ADD:
    case ON_MOVED:
    case ON_MOVED_UP:
    case ON_MOVED_DOWN:
        Rebuild(nullptr);
        break;
    default:
        break;
    }
    // Link events end here, including the kinds that cause no rebuild; the base class sees only
    // other event types.
    return true;
}

bool TesComponentList::UpdateFromData() {
    return Refresh();
}

bool TesComponentList::Refresh() {
    Rebuild(nullptr);
    return true;
}

const SComponent* TesComponentList::MeasurableKind(const TTesObjRef& component) {
    // Out of a window the skin is not the one the panels are shown with.
    if (GetScrollPane() == nullptr || GetBaseContainer() == nullptr) return nullptr;
    // A behaviour's rows come from its class, not from its kind.
    const int32_t type = component.GetInt(xn::ComponentType);
    if (type == kComponentBehaviour) return nullptr;
    const SComponent* kind = FindComponentKind(type);
    return kind != nullptr && RowsOfFixedSize(*kind) ? kind : nullptr;
}

void TesComponentList::AddPanel(const TTesObjRef& component, bool showOwner) {
    const SComponent* kind = MeasurableKind(component);
    // With three components of one measurable kind, the first finds no entry, is built without a
    // size, laid out and its minSize stored; the second and third find that entry and return
    // before the layout.
    const auto measured = kind != nullptr ? rowSizes.find(kind->id) : rowSizes.end();
    const UiSize* rowsSize = measured != rowSizes.end() ? &measured->second : nullptr;
    auto* panel =
        new TesComponent(control->GetBaseClass(), component, toolBox, showOwner, selectOwner, rowsSize);
    panel->rebuildList = [this] { Rebuild(nullptr); };
    panels.push_back(panel);
    column->Add(panel, -1, 0);
    if (kind == nullptr || rowsSize != nullptr) return;
    panel->Layout();
    rowSizes[kind->id] = panel->minSize;
}

void TesComponentList::AddComponentsOf(const TTesObjRef& owner, int32_t field, const TTessarlineObject* skip,
                                       bool showOwner) {
    TObjectVector components;
    owner.GetLinks(field, 1, components);
    // Skip is matched by object identity. A null skip leaves nothing out, as null links are
    // dropped before the comparison.
    for (const TTesObjRef& component : components)
        if (!component.IsNull() && component.Get() != skip) AddPanel(component, showOwner);
}

void TesComponentList::Rebuild(const TTessarlineObject* skip) {
    // Hover is cleared while the panels are still attached, so it cannot stay on one that is being
    // discarded.
    SwitchHovered(nullptr);
    column->Clear();
    for (TesComponent* panel : panels) {
        Detach(panel);
        panel->SetParent(nullptr);
        DeleteLater(panel);
    }
    panels.clear();
    rowSizes.clear();
    const TTesObjRef owner = GetObject();
    if (!owner.IsEmpty()) {
        AddComponentsOf(owner, ownerField, skip, false);
        RecomputeScrollArea();
        // An owner's list does not need the table watch, which an earlier pass in scene mode may
        // have left registered.
        tableLink->Unregister();
        return;
    }
    if (scene.IsEmpty()) {
        RecomputeScrollArea();
        return;
    }
    TObjectVector objects;
    scene.GetLinks(xn::SceneObjects, 1, objects);
    for (const TTesObjRef& object : objects)
        if (!object.IsNull()) AddComponentsOf(object, xn::ObjectComponents, skip, true);
    RecomputeScrollArea();
    tableLink->SetHandler(this);
    tableLink->SetWatching(true);
    tableLink->SetTable(eComponents, nullptr);
}

void TesComponentList::RecomputeScrollArea() {
    SetNeedsLayout();
    // A scroll pane's pass sizes the list to its content and arranges it:
    // laying the list out before it as well would do all of that twice.
    if (ScrollPane* pane = GetScrollPane())
        pane->UpdateSize();
    else
        UpdateSize();
    // The parent is marked in both cases, since its own arrangement may depend on the list's new
    // size.
    if (GetParent() != nullptr) GetParent()->SetNeedsLayout();
}
