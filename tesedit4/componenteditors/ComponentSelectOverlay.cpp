/*
 * Builds the dialog's tree and turns the chosen item into handler calls. Init makes the widgets,
 * and FillList refills the whole tree at the start and on each change of the search text. Every
 * selectable item carries a raw pointer together with a picture number, and ChooseSelected goes by
 * that number to cast the pointer back to its type. The two must therefore agree wherever an item
 * is appended; headings carry null and cannot be chosen.
 */
#include "componenteditors/ComponentSelectOverlay.h"

#include "componenteditors/ComponentKinds.h"
#include "data/schema/GameXmlIds.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "componenteditors/ScriptClassQueries.h"
#include "data/store/TTessarline.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/UiScale.h"
#include "window/TreeView.h"

#include <cctype>

namespace {

// The kinds that FillList keeps from an owner whose field is ButtonComponents.
bool IsBox2DKind(int32_t id) { return id == 3 || id == 100 || id == 101 || id == 102; }

} // namespace

ComponentSelectOverlay::ComponentSelectOverlay(std::set<int32_t> kinds, int32_t field, bool onlyBehaviours,
                                               std::string base)
    : Dialog(""), existingKinds(std::move(kinds)), ownerField(field), behavioursOnly(onlyBehaviours),
      baseClass(std::move(base)) {
    Init();
}

void ComponentSelectOverlay::Init() {
    SetTitle("Add Component");
    BaseContainer* root = GetBaseContainer();
    const float rootHeight = root != nullptr ? float(root->GetSize().height) : 0.0f;
    SetRect({0, 0, 800 * UiScale(), 0.9f * rootHeight});
    tree = new TreeView();
    auto* column = new AlignSizer(1);
    SetSizer(column);
    search = new TextBox();
    search->SetSkinName("listsearch");
    column->Add(search, -1, 0);
    auto* pane = new ScrollPane(tree);
    column->Add(pane, -1, 0);
    // The first fill reads the search box and writes the tree, so both must exist by now.
    FillList();
    search->changeListeners.push_back([this] { FillList(); });
    tree->SetOption(false);
    tree->AddHandler(kEventDoubleClick, [this](Event*) {
        ChooseSelected();
        return true;
    });
    auto* buttons = new AlignSizer(0);
    ok = new Button(tr("OK"));
    ok->hasEnableCondition = true;
    // A heading holds null data, so OK stays disabled while one is selected.
    ok->enableCondition = [this] {
        TreeItem* selected = tree->GetSelection();
        return selected != nullptr && selected->data != nullptr;
    };
    ok->clickHandlers.push_back([this] { ChooseSelected(); });
    auto* cancel = new Button(tr("Cancel"));
    cancel->clickHandlers.push_back([this] { Close(0); });
    column->AddSizer(buttons, -1, 0);
    buttons->Add(ok);
    buttons->Add(cancel);
}

bool ComponentSelectOverlay::HandleEvent(Event* event) {
    if (event->type == kEventFocusLost && FocusLeft()) {
        Close(0);
        return true;
    }
    return Dialog::HandleEvent(event);
}

// Walks up from the focused component: meeting this dialog means the focus is still inside. No
// focused component at all counts as having left; no root container does not.
bool ComponentSelectOverlay::FocusLeft() {
    BaseContainer* root = GetBaseContainer();
    if (root == nullptr) return false;
    // Focus passing between the overlay's own fields keeps it open.
    for (Component* at = root->GetFocused(); at != nullptr; at = at->GetParent())
        if (at == this) return false;
    return true;
}

// A prefix test without regard to case: "sha" finds "Shader" but not "My shader", and an empty
// search finds everything. The casts matter because tolower is undefined for negative char values.
bool ComponentSelectOverlay::Matches(const std::string& text) const {
    if (searchText.size() > text.size()) return false;
    for (size_t i = 0; i < searchText.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(searchText[i])) != std::tolower(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

TreeItem* ComponentSelectOverlay::Group(const char* title, bool expanded) {
    TreeItem* group = tree->AppendItem(tree->GetRoot(), title, kHeading, nullptr);
    tree->SetExpanded(group, expanded);
    return group;
}

// When GetTessarline gives null, the group stays an empty heading.
void ComponentSelectOverlay::AddObjects(TreeItem* group, int32_t gameField) {
    TTessarline* data = GetTessarline();
    if (data == nullptr) return;
    TObjectVector objects;
    data->GetGameObject().GetLinks(gameField, 0, objects);
    for (const TTesObjRef& object : objects)
        if (!object.IsNull() && Matches(object.GetName().c_str()))
            tree->AppendItem(group, object.GetName().c_str(), kObjectItem, object.Get());
}

void ComponentSelectOverlay::AddClasses(TreeItem* group) {
    for (const ScriptClassEntry& entry : DirectSubclasses(baseClass))
        if (Matches(entry.name)) tree->AppendItem(group, entry.name, kClassItem, entry.owner);
}

void ComponentSelectOverlay::FillList() {
    tree->DeleteAllItems();
    // Matches compares with searchText, so it is refreshed before an item is tested.
    searchText = search->GetText();
    const bool searching = !searchText.empty();
    if (behavioursOnly) {
        AddClasses(Group("Behaviours", true));
        return;
    }
    TreeItem* internal = Group("Internal Components", true);
    if (ComponentKinds().empty()) BuildComponentKinds();
    for (SComponent& kind : ComponentKinds()) {
        if (kind.unique && existingKinds.count(kind.id) != 0) continue;
        if (!Matches(kind.label)) continue;
        if (ownerField == xn::ButtonComponents && IsBox2DKind(kind.id)) continue;
        // The item keeps the address of the entry itself, so the list of kinds must not be rebuilt
        // while the tree shows it.
        tree->AppendItem(internal, kind.label, kKindItem, &kind);
    }
    // An owner that already has kind 7 is offered no shaders, and one with kind 2 no particle
    // containers. These groups start closed and open during a search, so that matches show at
    // once.
    if (existingKinds.count(7) == 0) AddObjects(Group("Shaders", searching), xn::GameShaderLinks);
    if (existingKinds.count(2) == 0) AddObjects(Group("Particle Containers", searching), xn::GameParticleContainerLinks);
    AddClasses(Group("Behaviours", searching));
}

void ComponentSelectOverlay::ChooseSelected() {
    TreeItem* selected = tree->GetSelection();
    if (selected == nullptr || selected->data == nullptr) return;
    void* data = selected->data;
    switch (selected->image) {
    case kKindItem:
        for (const auto& handler : kindHandlers)
            handler(static_cast<const SComponent*>(data));
        break;
    case kObjectItem:
        for (const auto& handler : objectHandlers)
            handler(static_cast<TTessarlineObject*>(data));
        break;
    case kClassItem:
        for (const auto& handler : classHandlers)
            handler(static_cast<ClassDef*>(data));
        break;
    default: break;
    }
    Close(0);
}
