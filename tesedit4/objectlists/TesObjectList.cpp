/*
 * Builds the two panels, one around an object list and one around an object tree, and connects
 * their toolbar buttons and search box to the control inside. Each constructor creates the
 * toolbar, then the search box, then the control, and hands the panel to the control last; the
 * destructor takes that pointer back. The tool ids returned by the toolbar are kept in members,
 * and later enabling and disabling goes through them. Button handlers and search listeners capture
 * the panel and read its members when they run, not when they are registered.
 */
#include "objectlists/TesObjectList.h"

#include "application/EditorUiScale.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/TTesObjFilter.h"
#include "objectlists/TesObjListCtrl.h"
#include "objectlists/TesObjTreeCtrl.h"
#include "objectlists/TextFilterChoice.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/UiScale.h"
#include "window/Toolbar.h"

// The comparison is exact: "toolbar/add" ends in "toolbar/add.png" at scale 1, but in
// "toolbar/add.svg" at 1.25.
std::string ToolPicture(const std::string& name) {
    return SkinImagePath() + name + (UiScale() == 1.0f ? ".png" : ".svg");
}

TesObjectList::TesObjectList() : Container("tesobjectlist") {
    CreateControls();
}

TesObjectList::~TesObjectList() {
    // The list goes with the other children, after the panel it must not call.
    if (list != nullptr) list->SetPanel(nullptr);
}

void TesObjectList::CreateControls() {
    auto* column = new AlignSizer(1);
    SetSizer(column);
    header = new Label("List Header");
    header->SetVisible(false);
    column->Add(header, 0, 0);
    toolbar = new Toolbar(false, "toolbar");
    // Adds one button and returns its id; the tooltip argument is a key that goes through tr, not
    // the text shown.
    const auto tool = [this](const char* image, const char* tooltip) {
        return toolbar->AddTool(kToolButton, ToolPicture(image), "", tr(tooltip), 0, false);
    };
    addTool = tool("toolbar/add", "AddObject");
    deleteTool = tool("toolbar/delete", "DeleteObject");
    moveUpTool = tool("toolbar/moveup", "MoveObjectUp");
    moveDownTool = tool("toolbar/movedown", "MoveObjectDown");
    searchTool = tool("toolbar/search", "Search");
    // No source is bound yet, so there is nothing to edit. Search is left out and stays as AddTool
    // made it.
    for (int32_t id : {addTool, deleteTool, moveUpTool, moveDownTool})
        toolbar->EnableTool(id, false);
    toolbar->EnableLayout();
    toolbar->SetMinSize(kUnsetSize, 30);
    column->Add(toolbar, 1, 0);
    searchBox = new TextBox;
    searchBox->SetSkinName("listsearch");
    searchBox->SetSingleLine(true);
    // The list is still null here. The lambda reads the member when the text changes, so nothing
    // may change the text before the list is created below.
    searchBox->changeListeners.push_back([this] { list->SetSearchText(searchBox->GetText()); });
    column->Add(searchBox, 2, 0);
    searchBox->SetVisible(false);
    list = new TesObjListCtrl;
    column->Add(new ScrollPane(list), 3, 0);
    toolbar->Handlers(addTool).push_back([this] { list->OnAdd(); });
    toolbar->Handlers(deleteTool).push_back([this] { list->OnDelete(); });
    toolbar->Handlers(moveUpTool).push_back([this] { list->MoveUp(); });
    toolbar->Handlers(moveDownTool).push_back([this] { list->MoveDown(); });
    toolbar->Handlers(searchTool).push_back([this] { ToggleSearch(); });
    // 0 means that the button does not exist; UpdateTools tests for it before touching either id.
    sortTool = 0;
    filterTool = 0;
    // Comes last because the list can reach the panel from here on, and the panel's methods need
    // the toolbar, the search box and the ids.
    list->SetPanel(this);
}

// Closing the box also drops the search, as rows would otherwise stay filtered with no box on
// screen to show why.
void TesObjectList::ToggleSearch() {
    if (searchBox->IsVisible()) {
        list->SetSearchText(std::string());
        searchBox->SetVisible(false);
    } else {
        searchBox->SetVisible(true);
        searchBox->SetFocus();
    }
    // Showing or hiding the box changes the height the column needs, so both branches end in a new
    // layout.
    UpdateSize();
    SetNeedsLayout();
}

bool TesObjectList::SetFilter(const TTesObjFilter* filter, int32_t sortMode, const TTesObjRef& owner,
                              const std::wstring& flags) {
    if (filter == nullptr) return false;
    // An empty owner selects from the whole table, any other one from the objects below it. A
    // refused filter returns before the buttons are touched, so they keep their state.
    const bool bound = owner.IsEmpty() ? list->SetTableSource(filter, sortMode)
                                       : list->SetSource(filter, sortMode, owner);
    if (!bound) return false;
    // Adding needs an owner to add to, moving does not. With an owner, the flags "M" enable add
    // and delete but no moving; without an owner and with no flags, only the two move buttons are
    // enabled.
    const bool editable = !owner.IsEmpty() && flags.find(L'A') == std::wstring::npos;
    const bool movable = flags.find(L'M') == std::wstring::npos;
    toolbar->EnableTool(addTool, editable);
    toolbar->EnableTool(deleteTool, editable);
    toolbar->EnableTool(moveUpTool, movable);
    toolbar->EnableTool(moveDownTool, movable);
    return true;
}

// The empty owner leads to the table source, so add and delete end up disabled whatever the flags
// say.
bool TesObjectList::SetFilter(const TTesObjFilter* filter, int32_t sortMode, const std::wstring& flags) {
    return SetFilter(filter, sortMode, TTesObjRef(), flags);
}

// Replaces the button states that SetFilter derived from its flags. Adding depends on canAdd
// alone; the other buttons act on selected rows and follow the selection.
void TesObjectList::UpdateTools(bool canAdd, bool hasSelection) {
    toolbar->EnableTool(addTool, canAdd);
    for (int32_t id : {deleteTool, moveUpTool, moveDownTool})
        toolbar->EnableTool(id, hasSelection);
    if (sortTool != 0) toolbar->EnableTool(sortTool, hasSelection);
    if (filterTool != 0) toolbar->EnableTool(filterTool, hasSelection);
}

// Storing the id is what makes UpdateTools include the button from now on.
void TesObjectList::AddSortTool() {
    sortTool = toolbar->AddTool(kToolButton, ToolPicture("toolbar/sort"), "", tr("#SortObjects"), 0, false);
    toolbar->Handlers(sortTool).push_back([this] { list->SortSceneObjects(); });
}

// The kind is only stored here and compared at the press, so a kind other than "text" gives a
// button that opens nothing.
void TesObjectList::SetFilterDialog(const std::wstring& kind) {
    filterKind = kind;
    if (kind.empty()) {
        filterTool = 0;
        return;
    }
    filterTool = toolbar->AddTool(kToolButton, ToolPicture("toolbar/setfilter"), "", tr("#SetListFilter"), 0, false);
    toolbar->Handlers(filterTool).push_back([this] { OnFilterDialogClick(); });
}

// The text tools' dialog holds the choice; the list shows what it selects.
void TesObjectList::OnFilterDialogClick() {
    if (filterKind != L"text") return;
    // The dialog is modal over the base container, so a panel that is not inside one opens
    // nothing.
    BaseContainer* rootContainer = GetBaseContainer();
    if (rootContainer == nullptr) return;
    TextFilterDialog* dialog = NewTextFilterDialog();
    if (dialog == nullptr) return;
    // The choice is read inside the callback, after ok has told that it was confirmed; cancelling
    // leaves the list as it is.
    dialog->ShowModal(rootContainer, [this, dialog](char ok) {
        if (!ok) return;
        const std::string text = TextFilterText(dialog->GetOption(), dialog->GetCharacterValue());
        // No option was chosen: the present rows stay, and no empty filter is parsed.
        if (text.empty()) return;
        TTesObjFilter filter;
        filter.Parse(GetTessarline(), text);
        // The filter is a local of the callback, so the pointer passed here is valid only during
        // this call.
        list->SetTableSource(&filter, 1);
    });
}

// The text is a translation key, converted to UTF-8 for tr. Setting it does not show the header,
// which starts hidden until ShowTitle(true).
void TesObjectList::SetTitle(const std::wstring& text) {
    header->SetText(tr(wxString(text.c_str()).ToUtf8()));
}

void TesObjectList::ShowTitle(bool shown) {
    header->SetVisible(shown);
}

// A list has one selection, under index 0; callers must expect null for other indices.
SelectionContext* TesObjectList::GetSelectionContext(int32_t which) {
    return which == 0 ? &list->GetSelectionContext() : nullptr;
}

// Follows the order of the list panel's CreateControls, with the tree in place of the list and no
// sort or filter button.
TesObjectTree::TesObjectTree() : Container("tesobjecttree") {
    auto* column = new AlignSizer(1);
    SetSizer(column);
    header = new Label("List Header");
    header->SetVisible(false);
    column->Add(header, 0, 0);
    toolbar = new Toolbar(false, "toolbar");
    const auto tool = [this](const char* image, const char* tooltip) {
        return toolbar->AddTool(kToolButton, ToolPicture(image), "", tr(tooltip), 0, false);
    };
    addTool = tool("toolbar/add", "AddObject");
    deleteTool = tool("toolbar/delete", "DeleteObject");
    moveUpTool = tool("toolbar/moveup", "MoveObjectUp");
    moveDownTool = tool("toolbar/movedown", "MoveObjectDown");
    searchTool = tool("toolbar/search", "Search");
    // Needs the toolbar and the four ids assigned above, so it cannot move further up.
    EnableAllTools(false);
    toolbar->EnableLayout();
    column->Add(toolbar, 1, 0);
    searchBox = new TextBox;
    searchBox->SetSkinName("listsearch");
    searchBox->SetSingleLine(true);
    // The tree is null until it is created below; the lambda reads it only when the text changes.
    searchBox->changeListeners.push_back([this] { tree->SetFilter(searchBox->GetText()); });
    column->Add(searchBox, 2, 0);
    searchBox->SetVisible(false);
    tree = new TesObjTreeCtrl;
    column->Add(new ScrollPane(tree), 3, 0);
    toolbar->Handlers(addTool).push_back([this] { tree->OnAdd(); });
    toolbar->Handlers(deleteTool).push_back([this] { tree->OnDelete(); });
    toolbar->Handlers(moveUpTool).push_back([this] { tree->OnMoveUp(); });
    toolbar->Handlers(moveDownTool).push_back([this] { tree->OnMoveDown(); });
    toolbar->Handlers(searchTool).push_back([this] { ToggleSearch(); });
    // Last, so that the tree finds a finished panel when it calls back.
    tree->SetObjectTree(this);
}

// The tree is a child and outlives this body, so it has to forget the panel before the panel's own
// members go.
TesObjectTree::~TesObjectTree() {
    if (tree != nullptr) tree->SetObjectTree(nullptr);
}

bool TesObjectTree::SetModel(const std::wstring& name) {
    return tree->SetModel(wxString(name.c_str()).ToUtf8());
}

void TesObjectTree::SetObject(const TTesObjRef& object) {
    tree->SetObject(object);
}

void TesObjectTree::SetExpandAll(bool on) {
    tree->SetExpandAll(on);
}

// Unlike the list, a tree has two selections: 0 is the primary and 1 the secondary one.
SelectionContext* TesObjectTree::GetSelectionContext(int32_t which) {
    if (which == 0) return &tree->GetPrimarySelection();
    if (which == 1) return &tree->GetSecondarySelection();
    return nullptr;
}

// Covers the four editing buttons only; search stays usable in a tree that cannot be edited.
void TesObjectTree::EnableAllTools(bool on) {
    for (int32_t id : {addTool, deleteTool, moveUpTool, moveDownTool})
        toolbar->EnableTool(id, on);
}

void TesObjectTree::EnableAddTool(bool on) {
    toolbar->EnableTool(addTool, on);
}

// Together with EnableAddTool this covers the same four buttons as EnableAllTools, split so that
// adding can be allowed while deleting and moving are not.
void TesObjectTree::EnableEditTools(bool on) {
    for (int32_t id : {deleteTool, moveDownTool, moveUpTool})
        toolbar->EnableTool(id, on);
}

// The filter is cleared before the box is hidden, so a closed box never leaves the tree filtered.
void TesObjectTree::ToggleSearch() {
    if (searchBox->IsVisible()) {
        tree->SetFilter(std::string());
        searchBox->SetVisible(false);
    } else {
        searchBox->SetVisible(true);
        searchBox->SetFocus();
    }
    UpdateSize();
    SetNeedsLayout();
}
