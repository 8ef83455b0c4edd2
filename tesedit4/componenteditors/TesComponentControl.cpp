/*
 * Puts an add button over the list of component panels and turns the user's choice into a new
 * component of one owner. OnAddClick takes the bound owner or, when just a scene is set, lets the
 * user choose one of its objects; AddTo then opens the overlay, whose handlers end in AddKind,
 * AddLinkedObject or AddBehaviour. All three go through Create, which passes the first values
 * along with the creation. Dialog and overlay callbacks reach the control through a watch from its
 * life member, as they may run after it is gone.
 */
#include "componenteditors/TesComponentControl.h"
#include "commands/CreateObjectWith.h"
#include "datalayer/EditCommand.h"

#include "application/EditorUiScale.h"
#include "canvas/ComponentData.h"
#include "componenteditors/ComponentKinds.h"
#include "componenteditors/ComponentRecords.h"
#include "componenteditors/ComponentSelectOverlay.h"
#include "componenteditors/ScriptClassQueries.h"
#include "componenteditors/TesComponentList.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/XmlNames.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TTesObjFilter.h"
#include "fieldcontrols/FieldDialogs.h"
#include "lua/TCommand.h"
#include "lua/TScriptValue.h"
#include "platform/Log.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/UiScale.h"
#include "window/Toolbar.h"

#include <utility>

namespace {

// The bitmap is used at a scale of exactly 1; other scales take the vector picture.
std::string AddToolPicture(const char* name) {
    return SkinImagePath() + name + (UiScale() == 1.0f ? ".png" : ".svg");
}

} // namespace

TesComponentControl::TesComponentControl(int32_t field, std::string base, TToolBox* tools,
                                         SelectOwnerFunction selectOwner, bool scroll)
    : fieldId(field), baseClass(std::move(base)), toolBox(tools), scrollable(scroll) {
    // The table of kinds is shared by all panels, so it is built by the first control that finds
    // it empty, before the list can need it.
    if (ComponentKinds().empty()) BuildComponentKinds();
    auto* column = new AlignSizer(1);
    SetSizer(column);
    toolbar = new Toolbar(false, "toolbar");
    addToolId = toolbar->AddTool(kToolButton, AddToolPicture("toolbar/add"), "", tr("AddObject"), 0, false);
    toolbar->Handlers(addToolId).push_back([this] { OnAddClick(); });
    toolbar->EnableLayout();
    toolbar->SetMinSize(kUnsetSize, 30);
    column->Add(toolbar, -1, 0);
    list = new TesComponentList(fieldId, this, toolBox, std::move(selectOwner));
    if (scrollable) {
        auto* pane = new ScrollPane(list);
        column->Add(pane, -1, 0);
    } else {
        column->Add(list, -1, 0);
    }
    RegisterControl(list, fieldId);
}

void TesComponentControl::Draw() {
    // No background of its own: the page's shows through.
    Container::Draw();
}

void TesComponentControl::SetObject(const TTesObjRef& object) {
    // The Scenes page hands its scene to the control of its objects'
    // components: the scene is no owner of that field, its objects are.
    if (fieldId == xn::ObjectComponents && !object.IsEmpty() && object.GetRef().tableIndex == eScenes) {
        // Unbinds the owner first: with one still bound, the add button would go to that object
        // instead of asking for one from the scene.
        TesEditor::SetObject(TTesObjRef());
        SetScene(object);
        return;
    }
    TesEditor::SetObject(object);
}

void TesComponentControl::SetScene(const TTesObjRef& scene) {
    list->SetScene(scene);
    // Setting the scene is followed by a rebuild, so the list shows the new scene's components at
    // once.
    list->Rebuild(nullptr);
}

void TesComponentControl::OnAddClick() {
    // A bound owner wins over the scene; the chooser is shown just when there is none.
    const TTesObjRef owner = list->GetOwner();
    if (!owner.IsEmpty()) return AddTo(owner);
    // With neither an owner nor a scene there is nothing to add to.
    if (list->GetScene().IsEmpty()) return;
    ObjectChooser* chooser = NewObjectChooser();
    if (chooser == nullptr) return;
    TTesObjFilter filter;
    filter.Parse(GetTessarline(), "\\eScenes\\VSceneObjects\\eObjects");
    chooser->SetFilter(filter, false, list->GetScene(), TTesObjRef());
    // The answer may come after the control was destroyed. The watch then yields null, which is
    // tested before the control is used.
    chooser->ShowModal(GetBaseContainer(), [self = life.Watch(), chooser](char ok) {
        if (ok != 1 || *self == nullptr) return;
        const TTesObjRef chosen = chooser->GetSelectedObject();
        if (!chosen.IsEmpty()) (*self)->AddTo(chosen);
    });
}

// Collects type numbers in a set, so two components of the same type count once. Null links are
// passed over.
std::set<int32_t> TesComponentControl::ExistingKinds(const TTesObjRef& owner) const {
    std::set<int32_t> kinds;
    TObjectVector components;
    owner.GetLinks(fieldId, 0, components);
    for (const TTesObjRef& component : components)
        if (!component.IsNull()) kinds.insert(component.GetInt(xn::ComponentType));
    return kinds;
}

// Each handler keeps its own copy of the owner, so binding the control to another object while the
// overlay is open does not redirect the choice. A null canvas is passed on as a flag, for an owner
// that takes behaviours only.
void TesComponentControl::AddTo(const TTesObjRef& owner) {
    BaseContainer* root = GetBaseContainer();
    auto* overlay = new ComponentSelectOverlay(ExistingKinds(owner), fieldId, toolBox == nullptr, baseClass);
    // A class chosen after the owner was picked goes to that owner, as every
    // other choice does.
    overlay->kindHandlers.push_back([self = life.Watch(), owner](const SComponent* kind) {
        if (*self != nullptr) (*self)->AddKind(owner, *kind);
    });
    overlay->objectHandlers.push_back([self = life.Watch(), owner](TTessarlineObject* object) {
        if (*self != nullptr) (*self)->AddLinkedObject(owner, TTesObjRef(object));
    });
    overlay->classHandlers.push_back([self = life.Watch(), owner](ClassDef* chosen) {
        if (*self != nullptr) (*self)->AddBehaviour(owner, ScriptClassNameOf(chosen));
    });
    // Without a root container there is nothing to show the overlay in, and as Show is not reached
    // it is deleted here.
    if (root == nullptr) {
        delete overlay;
        return;
    }
    // The width follows the UI scale and the height the window: a root 1000 high gives an overlay
    // of 900.
    overlay->SetRect({0, 0, 800 * UiScale(), 0.9f * float(root->GetSize().height)});
    overlay->Show(root);
    overlay->GetSearchBox()->RequestFocus();
}

// The component's first values are commands of its creation's undo step:
// written straight into the store, a redo would bring back a bare component.
TTesObjRef TesComponentControl::Create(const TTesObjRef& owner, const TComponentValues& values) {
    // The command would make a component that belongs to nothing.
    if (owner.IsEmpty()) return TTesObjRef();
    const TTesObjRef created = CreateObjectWith(eComponents, owner, fieldId, values);
    if (created.IsEmpty()) Log(1, L"No component was created for %s.", owner.IdText().wc_str());
    return created;
}

// Stores just the type number. The settings start out empty and get their defaults when a panel is
// made for the component.
TTesObjRef TesComponentControl::AddKind(const TTesObjRef& owner, const SComponent& kind) {
    const TTesObjRef created = Create(owner, {{xn::ComponentType, TCommandValue::Int(kind.id)}});
    DispatchLinkEvents();
    return created;
}

// Particle containers and shaders become a component that already links the object. An object of
// another table, or an empty one, gives a component without any first values.
TTesObjRef TesComponentControl::AddLinkedObject(const TTesObjRef& owner, const TTesObjRef& object) {
    const int32_t table = object.IsEmpty() ? -1 : object.GetRef().tableIndex;
    if (table != eParticleContainers && table != eShaders) return Create(owner, {});
    const bool particles = table == eParticleContainers;
    const TTesObjRef created = Create(
        owner, {{xn::ComponentType, TCommandValue::Int(particles ? kComponentParticle : kComponentShader)},
                {xn::ComponentData, TCommandValue::Text(particles ? L"{'pt':0}" : L"{'sh':0}")},
                {xn::ComponentLinks, TCommandValue::List({TCommandValue::Link(object)})}});
    DispatchLinkEvents();
    return created;
}

// Stores the class name under "sh", the key from which the panel learns the class. The class's own
// parameters are not written here; the panel adds them with their defaults.
TTesObjRef TesComponentControl::AddBehaviour(const TTesObjRef& owner, const std::string& className) {
    const TTesObjRef created = Create(
        owner,
        {{xn::ComponentType, TCommandValue::Int(kComponentBehaviour)},
         {xn::ComponentData, TCommandValue::Text(wxString::FromStdString("{'sh':'" + className + "'}"))}});
    DispatchLinkEvents();
    return created;
}

// Installs the two factories through which component controls and component records are made; each
// call of the first creates a new control from the arguments given to it.
void RegisterComponentEditors() {
    SetComponentControlFactory([](int32_t fieldId, const std::string& baseClass, TToolBox* toolBox,
                                  SelectOwnerFunction selectOwner, bool scrollable) -> TesEditor* {
        return new TesComponentControl(fieldId, baseClass, toolBox, std::move(selectOwner), scrollable);
    });
    SetComponentDataFactory(&MakeComponentRecord);
}
