/*
 * Shows one action for editing: its field rows, the list of its parts with a toolbar, and a panel
 * for the selected part. Edits run as commands, and the resulting changes come back through
 * OnLinkEvent. Changes to the parts only mark the list stale; one rebuild after the link pass then
 * refills the lines and settles the selection. That rebuild relies on selectNewPart, the removed
 * ids and the selection remembered at the first mark, so adding code must set its flag before the
 * events are delivered. The two halves stand side by side or stacked, decided again whenever the
 * size or the visible rows change.
 */
#include "panels/EditorActionProperties.h"
#include "commands/CommandGroup.h"
#include "datalayer/EditCommand.h"
#include "datalayer/ValueWriters.h"

#include "application/EditorUiScale.h"
#include "commands/GeneratedNames.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "datalayer/ActionDefinitions.h"
#include "datalayer/ActionLabels.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorOptions.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TDataLink.h"
#include "datalayer/TDefinitionNode.h"
#include "fieldcontrols/ActionCommandSelector.h"
#include "fieldcontrols/FieldDialogs.h"
#include "lua/ObjectReferences.h"
#include "lua/TScriptValue.h"
#include "objectlists/TActionDataProvider.h"
#include "panels/ActionPartListProvider.h"
#include "panels/EditorActionPartProperties.h"
#include "platform/TConfigFile.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/GridSizer.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/StaticBox.h"
#include "ui/toolkit/StringVecDataProvider.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/UiScale.h"
#include "window/TesComboBox.h"
#include "window/TesLinkComboBox.h"
#include "window/Toolbar.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The table the second link watches. Events through that link end in OnLinkEvent's first branch
// and never rebuild the list.
constexpr int32_t kActionPartsTable = 8;
// Widths here are unscaled; code that compares them with real sizes multiplies by UiScale() first.
constexpr int32_t kDefaultListWidth = 400;
constexpr int32_t kListMinWidth = 200;
// What the part panel needs to show a part's fields whole, its scroll
// bar beside them.
constexpr int32_t kPartPanelLeastWidth = 340;
// Stands in the execution type box for a definition value of -1; see ApplyActionDefinition.
constexpr int32_t kAlwaysValue = 999999999;
constexpr int32_t kFieldRowHeight = 24, kToolbarHeight = 30;

// A scroll pane's child as wide as the pane, but never narrower than the
// least width: what lies past the pane's edge its bar brings into view.
class LeastWidthContainer : public Container {
public:
    // The least width is taken as given, in scaled pixels, so the creator has to multiply by
    // UiScale().
    explicit LeastWidthContainer(float least) : Container(""), m_least(least) {}

    void Layout() override {
        Container::Layout();
        // An unset width counts as 0 here, so the least width wins whatever number marks a size as
        // unset.
        minSize.width = std::max(minSize.width == kUnsetSize ? 0.0f : minSize.width, m_least);
    }
    void UpdateSize() override {
        // Raised before the base class runs, so that the children are arranged in the widened
        // width and not in the pane's.
        width = std::max(width, m_least);
        Container::UpdateSize();
    }

private:
    float m_least;
};

// The bitmap picture serves only a scale of exactly 1; every other scale takes the vector one. At
// scale 1 "toolbar/add" ends in "toolbar/add.png", at 1.5 in "toolbar/add.svg".
std::string ToolPicture(const char* name) {
    return SkinImagePath() + name + (UiScale() == 1.0f ? ".png" : ".svg");
}

// Replaces only the first %s of the translated text. A translation without one is returned
// unchanged and the value is dropped; a %s inside the value itself stays as it is.
wxString Formatted(const char* key, const wxString& value) {
    std::string text = tr(key);
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, value.ToUtf8());
    return wxString::FromStdString(text);
}

// An empty action yields an empty list, so callers need no check of their own.
TObjectVector SortedParts(const TTesObjRef& action) {
    TObjectVector parts;
    if (!action.IsEmpty()) action.GetLinkObjects(xn::ActionActionParts, 1, parts);
    return parts;
}

// Gives the part's line, or -1 when the list doesn't hold it; callers test for a negative result
// before indexing.
int64_t IndexIn(const TObjectVector& parts, const TTesObjRef& part) {
    const auto at = std::find(parts.begin(), parts.end(), part);
    return at == parts.end() ? -1 : int64_t(at - parts.begin());
}

// Each host name has its own stored width: host "Dialog" would use "MainWindow/ActionWDialog".
wxString SettingKey(const std::string& host) {
    return wxString::FromStdString("MainWindow/ActionW" + host);
}

} // namespace

// The order matters: the provider exists before CreateLayout hands it to the list, and
// CreateLayout makes the toolbar that CreateTools fills. The edit handlers at the end need the
// list from CreateLayout too.
EditorActionProperties::EditorActionProperties(const std::string& host)
    : hostName(host), provider(std::make_unique<ActionPartListProvider>(*this)) {
    CreateLayout();
    CreateTools();
    // A second link beside the editor's own one. OnLinkEvent tells the two apart by comparing the
    // event's link with this pointer.
    tableLink = new TDataLink(kActionPartsTable);
    tableLink->SetHandler(static_cast<Container*>(this));
    tableLink->SetWatching(true);
    // The handlers are looked up at each selection, so ones added after construction are called as
    // well.
    provider->AddSelectionCallback([this](const TTesObjRef& part) {
        for (const PartSelected& handler : PartSelectedHandlers) handler(part);
    });
    provider->onPartText = [this](int64_t line, const std::string& text) { SetPartText(line, text); };
    // Passing true refills the lines and leaves the selection alone.
    provider->SetRebuildHook([this] { UpdateList(TObjectId(), true); });
    completionItems = new StringVecDataProvider;
    completionList = new ListBox(completionItems);
    completionList->SetSkinName("listbox");
    // Both ways an inline edit can end close the completion list, so it doesn't outlive the edit
    // it belongs to.
    partList->editCommittedHandlers.push_back([this] { HideCompletion(); });
    partList->editCancelledHandlers.push_back([this] { HideCompletion(); });
}

EditorActionProperties::~EditorActionProperties() {
    // The waiting rebuild captures this, so it has to be cancelled before the members go.
    CancelAfterLinkPass(this);
    // Taken off the screen before it is deleted on the next line.
    HideCompletion();
    delete completionList;
    TDataLink::Delete(tableLink);
    // The list goes with the children; it must not ask the provider first.
    if (partList != nullptr) partList->SetDataProvider(nullptr);
}

// The outer sizer holds the list side, the resizer and the part pane in slots 0, 1 and 2. Within
// the list side the field grid stands above a second column of toolbar, search box and list; the
// hidden search box keeps its slot between the other two.
void EditorActionProperties::CreateLayout() {
    outer = new AlignSizer(0);
    SetSizer(outer);
    listSide = new Container("");
    auto* column = new AlignSizer(1);
    listSide->SetSizer(column);
    // Nested sizers are adopted before they get items, so that every item
    // becomes a child of the list side.
    auto* grid = new GridSizer;
    column->AddSizer(grid, 0, 0);
    // Puts a label in column 0 and its control in column 1, then steps to the next row. The label
    // comes by reference, so the call also sets the member that ApplyActionDefinition later shows
    // or hides.
    const auto row = [grid](Label*& label, const char* key, Component* control) {
        label = new Label(tr(key));
        grid->Add(label, 0, 2);
        grid->Add(control, 1, 2);
        ++grid->currentRow;
    };
    executionType = new TesComboBox;
    executionType->useClientData = true;
    commandCombo = new TesLinkComboBox;
    itemCombo = new TesLinkComboBox;
    itemCombo->SetShowAny(true);
    row(executionTypeLabel, "ActionExecutionType", executionType);
    row(commandLabel, "ActionCommand", commandCombo);
    row(itemLabel, "ActionFixture", itemCombo);
    RegisterControl(executionType, xn::ActionExecutionType);
    RegisterControl(commandCombo, xn::ActionCommand);
    RegisterControl(itemCombo, xn::ActionFixture);
    // A write to any of these three fields can change the action's label, so each of them runs the
    // rename afterwards.
    for (TesControl* control : std::initializer_list<TesControl*>{executionType, commandCombo, itemCombo})
        control->SetAfterWrite([](TTesObjRef action) { RenameActionByLabel(action); });
    listColumn = new AlignSizer(1);
    column->AddSizer(listColumn, 1, 0);
    toolbar = new Toolbar(false, "toolbar");
    toolbar->SetMinSize(kUnsetSize, kToolbarHeight);
    listColumn->Add(toolbar, 0, 0);
    searchBox = new TextBox;
    searchBox->SetSkinName("listsearch");
    searchBox->SetSingleLine(true);
    searchBox->SetVisible(false);
    searchBox->changeListeners.push_back([this] { provider->SetSearchText(searchBox->GetText()); });
    listColumn->Add(searchBox, 1, 0);
    partList = new ListBox(nullptr);
    partList->SetSkinName("actionpartlistbox");
    partList->SetDataProvider(provider.get());
    provider->SetList(partList);
    provider->editable = false;
    listColumn->Add(new ScrollPane(partList), 2, 0);
    // Stays at the default unless the settings supply a width for this host.
    int width = kDefaultListWidth;
    if (TConfigFile* settings = GetEditorSettings()) settings->GetInt(SettingKey(hostName), width);
    listSide->SetSizeHint(float(width), kUnsetSize);
    listSide->SetMinSize(float(kListMinWidth), kUnsetSize);
    outer->Add(listSide, 0, 0);
    resizer = new ResizerHandle(listSide, 0, false);
    // The handler gets a scaled size and stores it unscaled: at scale 2 a drag to 800 is saved as
    // 400, the same unit as the default width.
    resizer->resizeHandlers.push_back([this](int32_t size) {
        if (TConfigFile* settings = GetEditorSettings())
            settings->SetInt(SettingKey(hostName), int(float(size) / UiScale()));
    });
    outer->Add(resizer, 1, 0);
    partEditor = new EditorActionPartProperties;
    // Never narrower than a part's fields need, nor running on below the
    // host: in a narrow host the panel scrolls, where it cut its fields to
    // slivers and broke its flag's words.
    auto* partHolder = new LeastWidthContainer(float(kPartPanelLeastWidth) * UiScale());
    auto* partColumn = new AlignSizer(1);
    partHolder->SetSizer(partColumn);
    partColumn->Add(partEditor, 0, 1);
    partPane = new ScrollPane(partHolder);
    outer->Add(partPane, 2, 1);
    // The button sits in the part panel, but the dialog it opens shows the whole action.
    partEditor->GetZoomButton()->clickHandlers.push_back([this] { OpenActionDialog(); });
    // Selecting exactly one line shows that part in the part editor.
    SelectionContext::SetItem(&provider->GetSelectionContext(), partEditor->GetSelectionContext(0), false, true);
}

// Needs the toolbar from CreateLayout. The returned ids are kept because enabling a tool, finding
// its button and adding its handlers all go through them.
void EditorActionProperties::CreateTools() {
    const auto tool = [this](const char* image, const char* tooltip) {
        return toolbar->AddTool(kToolButton, ToolPicture(image), "", tr(tooltip), 0, false);
    };
    addTool = tool("toolbar/add", "AddObject");
    deleteTool = tool("toolbar/delete", "DeleteObject");
    moveUpTool = tool("toolbar/moveup", "MoveObjectUp");
    moveDownTool = tool("toolbar/movedown", "MoveObjectDown");
    searchTool = tool("toolbar/search", "Search");
    toolbar->EnableLayout();
    toolbar->Handlers(addTool).push_back([this] { OnAdd(false); });
    toolbar->Handlers(deleteTool).push_back([this] { DeleteSelected(); });
    toolbar->Handlers(moveUpTool).push_back([this] { MoveUp(); });
    toolbar->Handlers(moveDownTool).push_back([this] { MoveDown(); });
    toolbar->Handlers(searchTool).push_back([this] { ToggleSearch(); });
    // No action is shown yet, so there is nothing to add to, delete from or reorder.
    EnableListTools(false);
    // Besides its click handler the add button passes presses, releases and moves to BrowseEvent.
    if (Bitmap* add = GetAddButton())
        for (int32_t type : {kEventLeftDown, kEventLeftUp, kEventMove})
            add->AddHandler(type, [this](Event* event) { return BrowseEvent(event); });
}

Bitmap* EditorActionProperties::GetAddButton() const {
    return toolbar->GetTool(addTool);
}

// The search tool is left out on purpose of this list of ids: it stays usable without an action,
// as it changes no data.
void EditorActionProperties::EnableListTools(bool on) {
    for (int32_t id : {addTool, deleteTool, moveUpTool, moveDownTool}) toolbar->EnableTool(id, on);
}

// Resets everything tied to the old action before binding the new one: the waiting rebuild, the
// part panel, the selection and the lines. Setting the action already shown returns at once and
// resets nothing, so it can't serve as a refresh.
void EditorActionProperties::SetObject(const TTesObjRef& action) {
    // A copy, because the argument may refer to something that is cleared further down, such as
    // staleAdded.
    const TTesObjRef shown = action;
    if (shown == GetObject()) return;
    // Another action is built from scratch: a waiting rebuild is void.
    CancelAfterLinkPass(this);
    listStale = false;
    staleRemoval = false;
    staleRemoved.clear();
    staleAdded = TTesObjRef();
    partEditor->SetObject(TTesObjRef());
    partList->ScrollToItem(0);
    partList->ClearSelection();
    provider->SetParts({});
    // No current line in a freshly shown action.
    provider->OnSelectionChanged({});
    // Comes before the base call, so the visible rows and the type box's items already fit the
    // action when it is bound.
    if (!shown.IsEmpty()) ApplyActionDefinition(shown);
    TesEditor::SetObject(shown);
    // Comes after the base call, because it reads the execution type through GetObject().
    UpdateCommandAndItem();
}

// Refills the lines and keeps the selection by line number, where the rebuild after a link pass
// keeps it by part.
void EditorActionProperties::UpdateControls() {
    EnableListTools(!GetObject().IsEmpty());
    UpdateList(TObjectId(), false);
}

// Fits the field rows to the action's definition. Without a definition it returns early, and rows,
// items and flags stay as the previous action left them.
void EditorActionProperties::ApplyActionDefinition(const TTesObjRef& action) {
    TDefinitionNode* definition = FindActionStructure(action);
    if (definition == nullptr) return;
    const bool showType = definition->GetBool("showExecutionType", false);
    showCommand = definition->GetBool("showCommand", false);
    showItem = definition->GetBool("showItem", false);
    executionTypeLabel->SetVisible(showType);
    executionType->SetVisible(showType);
    commandLabel->SetVisible(showCommand);
    commandCombo->SetVisible(showCommand);
    itemLabel->SetVisible(showItem);
    itemCombo->SetVisible(showItem);
    const int32_t id = definition->GetInt("id", -1);
    // The box is refilled only when the definition's id differs from the last one, so moving
    // between actions of one kind keeps its items.
    if (id != definitionId) {
        definitionId = id;
        executionType->Clear();
        if (TDefinitionNode* labels = definition->FindChild("labels"))
            for (const TDefinitionNode& label : labels->children) {
                // A label without a value counts as 0. Only -1 is swapped for kAlwaysValue: a
                // label with value 6 is stored as 6, one with -1 as 999999999.
                const int32_t value = label.GetInt("value", 0);
                executionType->Append(tr(label.name.c_str()), IntClientData(value == -1 ? kAlwaysValue : value));
            }
    }
    // Rows shown or hidden change ListSideLeastHeight, and with it the height left for the part
    // pane.
    ApplyOrientation();
    SetNeedsLayout();
}

// Enables the command and fixture boxes by execution type. Only boxes the definition shows are
// touched, so showCommand and showItem must be set first.
void EditorActionProperties::UpdateCommandAndItem() {
    if (!showCommand && !showItem) return;
    const TTesObjRef action = GetObject();
    // An empty action gives -1, which is in neither set below, so both boxes are disabled.
    const int32_t t = action.IsEmpty() ? -1 : action.GetInt(xn::ActionExecutionType);
    // Type 6, 17 or 22 enables both boxes; 3, 20 or 25 enables only the fixture box; 1 enables
    // neither.
    if (showCommand) commandCombo->ApplyEnabled(t == 6 || t == 17 || (t >= 21 && t <= 24));
    if (showItem) itemCombo->ApplyEnabled(t == 3 || t == 6 || t == 17 || (t >= 20 && t <= 28));
}

// The action's field rows, the list's tools and one line. The combo boxes
// take their height from the skin as they are placed, not from their
// measure: a row counts as tall as its box was placed, or a row's height
// before it was.
float EditorActionProperties::ListSideLeastHeight() const {
    const float row = float(kFieldRowHeight) * UiScale();
    // Starts with one list line and the toolbar. At scale 1 with one visible box placed 30 high
    // the sum is 24 + 30 + 30 = 84; a box not yet placed would count as 24.
    float least = row + float(kToolbarHeight) * UiScale();
    for (const Component* box : std::initializer_list<const Component*>{executionType, commandCombo, itemCombo})
        if (box != nullptr && box->IsVisible()) least += std::max(row, box->height);
    return least;
}

// Side by side only where the part panel gets the width its fields need
// beside the list's least width: in a narrower host the panel stands below
// the list, where it had scrolled its fields out of sight sideways. Below
// the list the panel keeps half the host's height, less what the list's
// fields and tools need: the list's lines alone would take it all (a new
// part's fields shrank to one row under them).
bool EditorActionProperties::ApplyOrientation() {
    // At scale 1 this is 540 plus the resizer's thickness.
    const float sideBySide = float(kListMinWidth + kPartPanelLeastWidth) * UiScale() + ResizerHandle::kThickness;
    // A host of 800 by 600 stands side by side at scale 1; 800 by 900 is stacked for being taller
    // than wide, and 500 by 400 for being too narrow.
    const int32_t vertical = height > width || width < sideBySide ? 1 : 0;
    const float listLeast = ListSideLeastHeight();
    // With the list side needing 84, a host 600 high gives the panel min(300, 516) = 300, and one
    // 150 high gives min(75, 66) = 66. The outer max keeps a very low host from producing a
    // negative height.
    const float wanted = vertical != 0 ? std::max(0.0f, std::floor(std::min(0.5f * height, height - listLeast)))
                                       : kUnsetSize;
    // False means nothing changed, and UpdateSize then skips the second arrangement. Without this
    // test every size update would lay out twice.
    if (outer->vertical == vertical && partPane->GetMinSize().height == wanted) return false;
    outer->vertical = vertical;
    resizer->SetOrientation(vertical);
    // The minimum is handed over unscaled, though it was worked out in scaled pixels: 300 at scale
    // 2 is passed as 150. The unset marker isn't a length, so it must not be divided.
    partPane->SetMinSize(kUnsetSize, wanted == kUnsetSize ? kUnsetSize : wanted / UiScale());
    return true;
}

void EditorActionProperties::UpdateSize() {
    // The base pass goes first, as ApplyOrientation works with the heights the boxes were placed
    // at.
    TesEditor::UpdateSize();
    // Arranged again at once: a layout asked for while the frame lays out
    // would wait for the next input.
    if (ApplyOrientation()) LayoutThenArrange();
}

// Refills the lines at once, without waiting for the end of a link pass. An empty id excludes
// nothing. Unless the selection is kept as it is, it shrinks to a single line.
void EditorActionProperties::UpdateList(const TObjectId& excluded, bool keepSelection) {
    const TTesObjRef action = GetObject();
    if (action.IsEmpty()) return;
    FillLines(excluded != TObjectId() ? std::vector<TObjectId>{excluded} : std::vector<TObjectId>());
    if (keepSelection) return;
    const int64_t line = partList->GetFirstSelected();
    partList->ClearSelection();
    const int64_t kept = std::min<int64_t>(line, int64_t(provider->Objects().size()) - 1);
    if (kept >= 0) partList->SelectItem(kept, true);
}

// Hands the provider the parts with their texts, label regions and linked objects, all matched by
// index. Parts named in excluded are left out even if the action still lists them.
void EditorActionProperties::FillLines(const std::vector<TObjectId>& excluded) {
    TObjectVector parts = SortedParts(GetObject());
    std::erase_if(parts, [&](const TTesObjRef& part) {
        return std::find(excluded.begin(), excluded.end(), part.GetRef()) != excluded.end();
    });
    // The line texts stay in the provider: showing an action must not
    // rename its parts behind the undo history's back.
    std::vector<std::string> texts;
    // Sized up front, because the label builder below writes into each part's own entry.
    std::vector<std::vector<TLabelRegion>> regions(parts.size());
    std::vector<TObjectVector> linked(parts.size());
    texts.reserve(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        std::vector<TTesObjRef> objects;
        texts.push_back(BuildActionPartLabel(parts[i], true, true, &regions[i], &objects).ToUtf8());
        linked[i] = TObjectVector(objects.begin(), objects.end());
    }
    // The lines must be in place before the loop below attaches regions to them by index.
    provider->SetParts(parts, std::move(texts));
    for (size_t i = 0; i < parts.size(); ++i)
        provider->SetLabelRegions(int64_t(i), std::move(regions[i]), std::move(linked[i]));
}

// Gathers the changes of one link pass into a single rebuild. The first mark remembers the
// selection; later ones only add to what was removed or replace the last added part.
void EditorActionProperties::MarkListStale(const TObjectId& removed, const TTesObjRef& added) {
    if (!listStale) {
        listStale = true;
        // The lines still show the action as it was before the pass.
        RememberSelection();
        staleSelection = rememberedSelection;
        staleLine = partList->GetFirstSelected();
    }
    if (removed != TObjectId()) {
        staleRemoval = true;
        staleRemoved.push_back(removed);
    }
    // Removing A and B and then adding A leaves only B in staleRemoved, and A as the added part.
    if (!added.IsEmpty()) {
        // Removed and added again within the pass: it stays.
        std::erase(staleRemoved, added.GetRef());
        staleAdded = added;
    }
    RunAfterLinkPass(this, [this] { RebuildStaleList(); });
}

// Settles the selection in a fixed order: a part awaited through selectNewPart wins, then a
// removal keeps the line number, and otherwise the remembered parts are selected again.
void EditorActionProperties::RebuildStaleList() {
    // The flag is cleared by the first run, so a repeated call for the same pass does nothing.
    if (!listStale) return;
    listStale = false;
    // The gathered state is moved out and reset before any work, so a mark made during the rebuild
    // starts a new round and isn't wiped by this one. It is reset even when no action is shown.
    const std::vector<TObjectId> removed = std::exchange(staleRemoved, {});
    const TTesObjRef added = std::exchange(staleAdded, TTesObjRef());
    const bool removal = std::exchange(staleRemoval, false);
    if (GetObject().IsEmpty()) return;
    FillLines(removed);
    if (selectNewPart && !added.IsEmpty()) {
        // Used up here, so the next part added from elsewhere doesn't take the selection.
        selectNewPart = false;
        const int64_t line = IndexIn(provider->Objects(), added);
        if (line < 0) return;
        partList->ClearSelection();
        partList->SelectItem(line, true);
        partEditor->SetObject(added);
        return;
    }
    if (removal) {
        // After a removal the selection stays on its line, or the new last.
        partList->ClearSelection();
        const int64_t kept = std::min<int64_t>(staleLine, int64_t(provider->Objects().size()) - 1);
        if (kept >= 0) partList->SelectItem(kept, true);
        return;
    }
    // Goes back to the snapshot of the first mark, replacing whatever was remembered since.
    rememberedSelection = staleSelection;
    RestoreSelection();
}

// Keeps the parts and not their line numbers, so the selection survives a reorder. Lines outside
// the provider's list are skipped.
void EditorActionProperties::RememberSelection() {
    rememberedSelection.clear();
    const TObjectVector& parts = provider->Objects();
    for (int64_t line : partList->GetSelections())
        if (line >= 0 && size_t(line) < parts.size()) rememberedSelection.push_back(parts[size_t(line)]);
}

// Selects the remembered parts wherever they now stand; parts no longer listed are dropped. Each
// one found is passed to the panel in turn, ending with the last.
void EditorActionProperties::RestoreSelection() {
    partList->ClearSelection();
    const TObjectVector& parts = provider->Objects();
    for (const TTesObjRef& part : rememberedSelection) {
        const int64_t line = IndexIn(parts, part);
        if (line < 0) continue;
        partList->SelectItem(line, true);
        partEditor->SetObject(part);
    }
}

// Returns false and leaves the selection untouched when the part has no line.
bool EditorActionProperties::SelectPart(const TTesObjRef& part, bool keepOthers) {
    const int64_t line = IndexIn(provider->Objects(), part);
    if (line < 0) return false;
    if (!keepOthers) partList->ClearSelection();
    partList->SelectItem(line, true);
    partEditor->SetObject(part);
    return true;
}

// A negative line only clears the selection.
void EditorActionProperties::SelectLine(int64_t line) {
    partList->ClearSelection();
    if (line >= 0) partList->SelectItem(line, true);
}

// An empty object clears the editor whatever it shows; any other clears it only when it is the
// action on show.
void EditorActionProperties::ClearIfEditing(const TTesObjRef& object) {
    if (!object.IsEmpty() && object != GetObject()) return;
    partEditor->SetObject(TTesObjRef());
    SetObject(TTesObjRef());
}

TTesObjRef EditorActionProperties::NextPart() const {
    const int64_t c = provider->GetCurrentIndex();
    const TObjectVector& parts = provider->Objects();
    if (c == -1 || parts.empty() || c + 1 >= int64_t(parts.size())) return TTesObjRef();
    return parts[size_t(c + 1)];
}

// Moves a part up until it stands directly before next; one already above next stays put. With A B
// C D X and next B, X is at 4 and B at 1, so it moves up by 3 to A X B C D, and the second pass
// finds 1 <= 2 and ends.
void EditorActionProperties::PlaceBefore(const TTesObjRef& part, const TTesObjRef& next) {
    if (part.IsEmpty() || next.IsEmpty()) return;
    const TTesObjRef action = GetObject();
    int64_t previous = -1;
    for (;;) {
        // Read afresh on each pass, as the command has changed the order.
        const TObjectVector parts = SortedParts(action);
        const int64_t at = IndexIn(parts, part);
        const int64_t before = IndexIn(parts, next);
        // An unchanged position means the last command moved nothing; stopping there keeps the
        // loop from running forever.
        if (at < 0 || before < 0 || at <= before || at == previous) return;
        previous = at;
        // A command, not a direct reorder: redo must put the part back here.
        // One command for the whole distance, so a long action is not
        // rebuilt once per line passed.
        TEditCommand::ChangeOrder(part, true, int32_t(at - before)).Run();
    }
}

// Returns an empty part when the creation fails, which the callers take as the sign to reset
// selectNewPart.
TTesObjRef EditorActionProperties::CreatePart(const TTesObjRef& next, int32_t command) {
    const TTesObjRef action = GetObject();
    // The part, its place and its command are one step, read as the
    // creation also when it joins a caller's step (a drop's).
    CommandGroup group(Formatted("#CmdActionAddActionPart%s", action.GetName().ToWx()));
    TScriptValue* result = nullptr;
    if (!TEditCommand::CreateObject(eActionParts, action, xn::ActionActionParts).Run(&result) ||
        result == nullptr)
        return TTesObjRef();
    const TTesObjRef part = result->GetObject();
    if (part.IsEmpty()) return part;
    PlaceBefore(part, next);
    SetPartCommand(part, command);
    return part;
}

// Goes through the panel because a command brings its initial parameters with it; called from
// CreatePart, both join the step already open there.
void EditorActionProperties::SetPartCommand(const TTesObjRef& part, int32_t command) {
    partEditor->SetActionPartCommand(part, command);
}

// With direct set, the chooser is skipped. When the chooser opens, the empty result doesn't mean
// failure: the part is created later, once the dialog is answered.
TTesObjRef EditorActionProperties::OnAdd(bool direct) {
    if (GetObject().IsEmpty()) return TTesObjRef();
    // Set before the part is created, because the rebuild that reads it may run as soon as the
    // creation's events are delivered.
    selectNewPart = true;
    if (EditorSettings().ShowActionPartSelector && !direct) {
        ShowCommandChooser();
        return TTesObjRef();
    }
    const TTesObjRef part = CreatePart(NextPart(), kNewActionPartCommand);
    if (part.IsEmpty()) selectNewPart = false;
    return part;
}

void EditorActionProperties::ShowMessage(const char* textKey, const char* titleKey) {
    BaseContainer* root = GetBaseContainer();
    if (root == nullptr) return;
    auto* dialog = new MessageDialog(tr(textKey), tr(titleKey), false);
    dialog->ShowModal(root, nullptr);
}

void EditorActionProperties::DeleteSelected() {
    // A list of its own, since delivering events in the loop below can rebuild the lines and
    // change the selection.
    const std::vector<TTesObjRef> doomed = provider->GetSelectedObjects();
    if (doomed.empty()) {
        ShowMessage("#NoEntrySelected", "#TitleError");
        return;
    }
    const size_t n = doomed.size();
    wxString caption;
    if (n >= 2) {
        // Each placeholder is searched for separately, so a translation may put them in either
        // order. For three parts %d becomes 3 and %s the translated word for action parts.
        std::string text = tr("CmdDeleteObjects%d%s");
        const size_t number = text.find("%d");
        if (number != std::string::npos) text.replace(number, 2, std::to_string(n));
        const size_t name = text.find("%s");
        if (name != std::string::npos) text.replace(name, 2, tr("ActionParts"));
        caption = wxString::FromStdString(text);
    }
    {
        // The inner braces close the group before the final dispatch, so the events of its closing
        // are delivered too.
        CommandGroup group(caption);
        for (const TTesObjRef& part : doomed) {
            TEditCommand::DeleteObject(part).Run();
            DispatchLinkEvents();
        }
    }
    DispatchLinkEvents();
}

// Works on the current line alone, even when several are selected.
void EditorActionProperties::MoveUp() {
    const int64_t c = provider->GetCurrentIndex();
    // A reference to the provider's own list, which a rebuild may replace; nothing may read it
    // after the dispatch at the end.
    const TObjectVector& parts = provider->Objects();
    if (c < 0 || c >= int64_t(parts.size())) {
        ShowMessage("#NoEntrySelected", "#TesListMsgTitle");
        return;
    }
    TEditCommand::ChangeOrder(parts[size_t(c)], true).Run();
    DispatchLinkEvents();
}

void EditorActionProperties::MoveDown() {
    const int64_t c = provider->GetCurrentIndex();
    const TObjectVector& parts = provider->Objects();
    if (c < 0 || c >= int64_t(parts.size())) {
        ShowMessage("#NoEntrySelected", "#TesListMsgTitle");
        return;
    }
    TEditCommand::ChangeOrder(parts[size_t(c)], false).Run();
    DispatchLinkEvents();
}

void EditorActionProperties::CopySelected() {
    const std::vector<TTesObjRef> parts = provider->GetSelectedObjects();
    if (parts.empty()) {
        ShowMessage("#NoEntrySelected", "#TitleError");
        return;
    }
    TEditCommand::CopyObjects(parts).Run();
}

void EditorActionProperties::Paste() {
    const TTesObjRef action = GetObject();
    if (action.IsEmpty()) return;
    selectNewPart = true;
    // Read before pasting, because the new parts may change which line is current.
    const TTesObjRef next = NextPart();
    TObjectVector pasted;
    {
        CommandGroup group(CommandGroup::kNamedAfterFirst);
        TScriptValue* result = nullptr;
        if (!TEditCommand::PasteObjects(eActionParts, action, xn::ActionActionParts).Run(&result)) {
            selectNewPart = false;
            return;
        }
        if (result != nullptr) pasted = result->GetObjectList();
        // Every part goes before the same next one, which keeps the pasted order: with A B C D X Y
        // and next C, X gives A B X C D Y, then Y gives A B X Y C D.
        for (const TTesObjRef& part : pasted)
            PlaceBefore(part, next);
    }
    DispatchLinkEvents();
    // By now the events are delivered, so the pasted parts can be found in the list. The rebuild
    // selects at most one added part; here all of them are selected.
    partList->ClearSelection();
    for (const TTesObjRef& part : pasted) {
        const int64_t line = IndexIn(provider->Objects(), part);
        if (line >= 0) partList->SelectItem(line, true);
    }
}

// All copies go before the first selected part, in selection order: with A B C and both A and B
// selected, the result is A' B' A B C. Each copy is made under its source's name.
void EditorActionProperties::DuplicateSelected() {
    const std::vector<TTesObjRef> sources = provider->GetSelectedObjects();
    if (sources.empty()) return;
    const TTesObjRef first = sources.front();
    {
        // One step for the whole selection, read as its first copy.
        CommandGroup group(CommandGroup::kNamedAfterFirst);
        for (const TTesObjRef& source : sources) {
            TScriptValue* result = nullptr;
            if (TEditCommand::DuplicateObject(source, source.GetName().ToWx()).Run(&result) &&
                result != nullptr)
                PlaceBefore(result->GetObject(), first);
        }
    }
    DispatchLinkEvents();
}

// The events are delivered once, after all parts are changed, where DeleteSelected delivers them
// after each part.
void EditorActionProperties::DisableSelected() {
    for (const TTesObjRef& part : provider->GetSelectedObjects())
        RunSetBoolValueCommand(part, xn::ActionPartDisabled, true);
    DispatchLinkEvents();
}

void EditorActionProperties::EnableSelected() {
    for (const TTesObjRef& part : provider->GetSelectedObjects())
        RunSetBoolValueCommand(part, xn::ActionPartDisabled, false);
    DispatchLinkEvents();
}

void EditorActionProperties::ToggleSearch() {
    if (searchBox->IsVisible()) {
        searchBox->SetVisible(false);
        // The filter is dropped with the box, or lines would stay filtered with no visible reason.
        provider->SetSearchText(std::string());
    } else {
        searchBox->SetVisible(true);
        searchBox->SetFocus();
    }
    listSide->SetNeedsLayout();
    SetNeedsLayout();
}

void EditorActionProperties::OnPartAdded(const TTesObjRef& part) {
    MarkListStale(TObjectId(), part);
}

// Sorts events by the link they came through. Those of the watched table concern any action's
// parts and are dealt with first; the rest belong to the shown action.
void EditorActionProperties::OnLinkEvent(Event* event) {
    auto* change = static_cast<TesLinkEvent*>(event);
    const TTesObjRef object = GetLinkEventObject(*change);
    if (change->link == tableLink) {
        // A rename or new command of a part can alter what a line shows, so the list's item state
        // is cleared, with no rebuild.
        if (change->kind == ON_RENAME || (change->kind == ON_CHANGEFIELD && change->field == xn::ActionPartCommand))
            partList->ClearItemState(-1);
        return;
    }
    switch (change->kind) {
    case ON_CHANGEFIELD:
        if (change->field == xn::ActionActionParts) {
            MarkListStale(TObjectId(), TTesObjRef());
        } else {
            // The field may have been the execution type, which decides whether the two boxes are
            // enabled.
            UpdateCommandAndItem();
        }
        break;
    case ON_DELETE:
        // Only the loss of the shown action itself empties the editor.
        if (change->link == link) {
            link->ClearObject();
            provider->SetParts({});
            EnableListTools(false);
        }
        break;
    case ON_ADD:
        OnPartAdded(object);
        break;
    case ON_REMOVE:
        // The removed part may no longer be reachable as an object; the event's own id then names
        // it.
        MarkListStale(change->second.IsEmpty() ? change->secondId : change->second.GetRef(), TTesObjRef());
        break;
    case ON_MOVED:
    case ON_MOVED_UP:
    case ON_MOVED_DOWN:
        MarkListStale(TObjectId(), TTesObjRef());
        break;
    case ON_SELECTED:
        // Setting the action already shown changes nothing, so repeated selection events cost
        // little.
        SetObject(object);
        break;
    case kLinkDeselected:
        SetObject(TTesObjRef());
        break;
    default:
        break;
    }
}

// Walks up from the focused component, so focus in a child of the list, such as an inline edit
// field, counts as focus in the list.
bool EditorActionProperties::PartListHasFocus() const {
    for (const Component* at = const_cast<EditorActionProperties*>(this)->GetFocusedComponent(); at != nullptr;
         at = at->GetParent())
        if (at == partList) return true;
    return false;
}

// Returns true when the key is used up; with false it goes on to the base editor. Most shortcuts
// are off during an inline edit, so that Delete, digits, copy and paste reach the text being
// edited.
bool EditorActionProperties::HandleKey(Event* event) {
    const bool plain = !event->ctrl && !event->alt;
    const bool editing = partList->IsEditing();
    switch (event->key) {
    // F3 adds a part, even during an inline edit.
    case kKeyF1 + 2:
        if (plain) OnAdd(false);
        return plain;
    case kKeyDelete:
        if (plain && !editing) DeleteSelected();
        return plain && !editing;
    case kKeyA + ('C' - 'A'):
        if (event->ctrl && !event->alt && !editing) CopySelected();
        return event->ctrl && !event->alt && !editing;
    case kKeyA + ('V' - 'A'):
        if (event->ctrl && !event->alt && !editing) Paste();
        return event->ctrl && !event->alt && !editing;
    // The digit 8 moves the current part up and 2 moves it down, like Alt with the arrow keys.
    case kKey0 + 8:
        if (plain && !editing) MoveUp();
        return plain && !editing;
    case kKey0 + 2:
        if (plain && !editing) MoveDown();
        return plain && !editing;
    case kKeyUp:
    case kKeyDown:
        if (event->alt && !event->ctrl) {
            if (event->key == kKeyUp) MoveUp(); else MoveDown();
            return true;
        }
        // During an edit the arrows also drive the completion list. The flag is up only for this
        // call, and the key is still reported as unused.
        if (editing) {
            navigating = true;
            completionList->HandleEvent(event);
            navigating = false;
        }
        return false;
    case kKeyEnter:
    case kKeyPadEnter:
        if (!editing) {
            StartInlineEntry();
            return true;
        }
        {
            const int64_t chosen = completionList->GetSelection();
            if (chosen != -1 && chosen != 0) {
                // Copied, so the call keeps its ids even if choosing an entry changes
                // candidateIds.
                const std::vector<int32_t> ids = candidateIds;
                OnCompletionChosen(int32_t(chosen), ids);
                return true;
            }
        }
        return false;
    default:
        return false;
    }
}

bool EditorActionProperties::HandleEvent(Event* event) {
    if (event == nullptr) return false;
    // A completion list left over without an edit is closed by the next event of any kind.
    if (!partList->IsEditing() && IsCompletionShown()) HideCompletion();
    // The shortcuts apply only with focus in the list, so typing in the search box or the panel
    // isn't taken for a command.
    if (event->type == kEventKeyDown && PartListHasFocus() && HandleKey(event)) return true;
    if (event->type == kEventTesLink) {
        OnLinkEvent(event);
        return true;
    }
    return TesEditor::HandleEvent(event);
}

// The zoom: the edited action in a large dialog of its own, over the same
// data, so its edits come back here as change events.
void EditorActionProperties::OpenActionDialog() {
    BaseContainer* root = GetBaseContainer();
    if (root == nullptr || GetObject().IsEmpty()) return;
    ActionDialog* dialog = NewActionDialog();
    if (dialog == nullptr) return;
    // A root of 1000 by 800 gives a dialog of 900 by 720.
    dialog->SetRect({0, 0, root->width * 0.9f, root->height * 0.9f});
    dialog->ShowModal(root, nullptr);
    if (TesEditor* editor = dialog->GetEditor()) editor->SetObject(GetObject());
}

void EditorActionProperties::ShowCommandChooser() {
    BaseContainer* root = GetBaseContainer();
    if (root == nullptr) {
        // OnAdd has already set the flag; with no dialog to follow, no part will come to use it
        // up.
        selectNewPart = false;
        return;
    }
    auto* dialog = new Dialog("");
    dialog->SetTitle(tr("#SelectActionPartTitle"));
    dialog->SetRectScaled(200, 200, 500, 400);
    auto* sizer = new AlignSizer(1);
    dialog->SetSizer(sizer);
    auto* selector = new ActionCommandSelector;
    sizer->Add(selector, 0, 1);
    dialog->ShowModal(root, [this, selector](char result) {
        // A cancelled chooser must not make the next added part (an undo,
        // another editor's add) the selection.
        if (result == 0) {
            selectNewPart = false;
            return;
        }
        // An id of 0 means nothing was picked, and the default command is used in its place.
        const int32_t command = selector->chosenId;
        // The action is checked again and the place worked out now, as both may have changed while
        // the dialog was open.
        if (GetObject().IsEmpty() || CreatePart(NextPart(), command == 0 ? kNewActionPartCommand : command).IsEmpty())
            selectNewPart = false;
    });
    selector->FocusSearch();
}
