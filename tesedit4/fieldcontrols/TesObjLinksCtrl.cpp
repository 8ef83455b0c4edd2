/*
 * Keeps the list of linked objects in memory, shows one text row per entry and writes the complete
 * lists back after an edit. An edit changes links, negateFlags and settings at the same index and
 * then calls ApplyToData, which runs the listeners and, for a bound field, the edit commands.
 * Changes made elsewhere come back as link notices through HandleEvent, which calls Refresh to
 * reread the data and rebuild the texts. SetObjFilter has to succeed before a bound list shows
 * anything, since Refresh stops without a filter. The three arrays must stay aligned by index,
 * because the row number is the one key the list, the editors and the writes share.
 */
#include "fieldcontrols/TesObjLinksCtrl.h"

#include "commands/CommandGroup.h"
#include "commands/CopyPasteCommands.h"
#include "data/schema/GameTables.h"
#include "data/schema/TTessarlineClipboard.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditCommand.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/SchemaQueries.h"
#include "datalayer/TDataLink.h"
#include "fieldcontrols/FieldDialogs.h"
#include "fieldcontrols/FieldIcons.h"
#include "lua/ObjectReferences.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ScriptEditor.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/Spinner.h"
#include "window/ComboBox.h"
#include "window/Menu.h"
#include "window/Toolbar.h"

#include <algorithm>
#include <cstdio>

// The position in this array is what a value entry stores, so the order is part of the saved data:
// the setting "4,10" means ">= 10". Reordering would change the meaning of stored conditions.
const char* const kConditionOperators[6] = {"=", "!=", "<=", "<", ">=", ">"};

namespace {

constexpr int32_t kSpinnerRange = 100000;
constexpr int32_t kOperatorWidth = 50;
constexpr size_t kLuaShown = 30;
constexpr size_t kNumberShown = 9;
// These are compared with the event's own key numbers, which are not character codes.
constexpr uint32_t kKeyC = 2;
constexpr uint32_t kKeyV = 21;
// The owners whose values a condition may test.
constexpr const char* kValueOwners =
    "\\eScenes\\VSceneObjects\\eObjects\\VObjectValues\\eValues;\\eScenes\\VSceneValues\\eValues;"
    "\\eCharacters\\VCharacterValues\\eValues;\\eObjects(VObjectIsItem=true)\\VObjectValues\\eValues;"
    "\\eInterfaces\\VInterfaceValues\\eValues;\\eAudioBusses\\VAudioBusValues\\eValues";

// Takes the pointer by reference so that the member itself becomes null after the delete.
void DeleteLink(TDataLink*& link) {
    if (link != nullptr) TDataLink::Delete(link);
    link = nullptr;
}

} // namespace

// Both numbers must parse. "4,10" gives 4 and 10, while "3" or a Lua text gives 0 and 0, even
// though sscanf may already have stored the first number. The operator is not checked against the
// six known ones here.
void ReadValueSetting(const std::string& text, int32_t& op, int32_t& number) {
    if (std::sscanf(text.c_str(), "%d,%d", &op, &number) != 2) op = number = 0;
}

// Builds all the controls once; later calls just show, hide or fill them. The two data links start
// unbound and are pointed at a table and a root object in SetObjFilter.
TesObjLinksCtrl::TesObjLinksCtrl()
    : TesPanelCtrlBase("teslinkctrl"), tableLink(new TDataLink), rootLink(new TDataLink) {
    auto* column = new AlignSizer(1);
    SetSizer(column);
    toolbar = new Toolbar(false, "toolbar");
    const int32_t add = toolbar->AddTool(kToolButton, ScaledIconPath("toolbar/add"), "", tr("AddObject"), 0, false);
    const int32_t remove =
        toolbar->AddTool(kToolButton, ScaledIconPath("toolbar/delete"), "", tr("DeleteObject"), 0, false);
    toolbar->Handlers(add).push_back([this] { OnAddClick(); });
    toolbar->Handlers(remove).push_back([this] { DeleteSelected(); });
    column->Add(toolbar, -1, 0);
    list = new ListBox(nullptr);
    // The list asks this object for its row count and texts, so whatever changes links must also
    // rebuild texts.
    list->SetDataProvider(this);
    // Rows can be neither dragged nor renamed in place, which matches the empty MoveItem and
    // SetItemText.
    dragEnabled = false;
    editable = false;
    column->Add(new ScrollPane(list));
    auto* valueRow = new AlignSizer(0);
    column->AddSizer(valueRow, -1, 0);
    operatorBox = new ComboBox;
    // Appended in array order, so the box's selection index is the operator index that goes into
    // the setting text.
    for (const char* op : kConditionOperators) operatorBox->Append(op);
    operatorBox->SetWidth(kOperatorWidth);
    operatorBox->openHandlers.push_back([this] { TellPopup(true); });
    operatorBox->closeHandlers.push_back([this] { TellPopup(false); });
    operatorBox->selectionHandlers.push_back([this](int32_t) { OnValueChanged(); });
    valueRow->Add(operatorBox, -1, 0);
    valueSpinner = new Spinner(-kSpinnerRange, kSpinnerRange, 0);
    valueSpinner->valueHandlers.push_back([this](int32_t) { OnValueChanged(); });
    valueRow->Add(valueSpinner, -1, 0);
    scriptEditor = new ScriptEditor;
    scriptEditor->changeListeners.push_back([this] { OnLuaChanged(); });
    scriptPane = new ScrollPane(scriptEditor);
    column->Add(scriptPane, -1, 0);
    negateBox = new CheckBox(tr("ConditionNegate"));
    negateBox->changeHandlers.push_back([this](bool on) { OnNegateToggled(on); });
    column->Add(negateBox, -1, 0);
    // The editors stay hidden until they have something to edit: SetNegateField shows the negate
    // box, and OnSelectionChanged picks the one that fits the selected entry.
    for (Component* hidden : std::initializer_list<Component*>{operatorBox, valueSpinner, scriptPane, negateBox})
        hidden->SetVisible(false);
}

TesObjLinksCtrl::~TesObjLinksCtrl() {
    // The list holds a pointer to this object as its provider, so it is cut before the members it
    // would read are gone.
    list->SetDataProvider(nullptr);
    DeleteLink(tableLink);
    DeleteLink(rootLink);
}

// Returns false for no filter or for one that is too short, and true without setting anything for
// an empty one. The old filter is dropped first, so after a false result the control has no filter
// at all. A filter needs one step without a root object and two steps with one, because the step
// before the last names the field to watch on the root.
bool TesObjLinksCtrl::SetObjFilter(const TTesObjFilter* newFilter, const TTesObjRef& root) {
    filter.reset();
    if (newFilter == nullptr) return false;
    const TTesObjFilter* first = newFilter->Root();
    if (first->isEmpty) return true;
    const int32_t depth = first->Depth();
    if (root.IsEmpty() ? depth < 1 : depth < 2) return false;
    filter = std::make_unique<TTesObjFilter>(*first);
    rootObject = root;
    // The link receives its own copy, so resetting or replacing the member filter later does not
    // touch the one the link uses.
    tableLink->SetTable(filter->TargetTable(), new TTesObjFilter(*filter));
    tableLink->newGameHandler = tableLink->renameHandler = this;
    tableLink->SetWatching(true);
    if (!root.IsEmpty()) {
        // For a filter of two steps this takes the link field of the first, which is the field on
        // the root that leads to the listed objects.
        const TTesObjFilter* last = filter->Last();
        const TTesObjFilter* before = last->Prev() != nullptr ? last->Prev() : last;
        rootLink->SetObject(root, before->linkField);
        // All notices arrive at this one handler. HandleEvent tells them apart by comparing the
        // sender with tableLink.
        rootLink->fieldChangeHandler = rootLink->deleteHandler = rootLink->addHandler = rootLink->removeHandler = this;
        rootLink->SetWatching(true);
    }
    Refresh();
    return true;
}

bool TesObjLinksCtrl::IsConditionList() const {
    return link->field == kConditionConditions;
}

// From here on Refresh also loads flags and settings, and RowText shows them. This call does not
// reload by itself, so it belongs before the next Refresh.
void TesObjLinksCtrl::SetNegateField(int32_t fieldId) {
    negateField = fieldId;
    negateBox->SetVisible(true);
}

// Returns whether the root changed, so setting the same one again costs nothing.
bool TesObjLinksCtrl::SetRootObject(const TTesObjRef& root) {
    if (root == rootObject) return false;
    if (filter) {
        // SetObjFilter resets the member filter before it reads its argument, so it must be given
        // a copy and not the member itself.
        const TTesObjFilter copy(*filter);
        SetObjFilter(&copy, root);
    }
    // Stored here as well, because SetObjFilter is skipped without a filter and can return before
    // it stores the root.
    rootObject = root;
    return true;
}

// The rows stay until the next Refresh, which empties a bound list and then stops. Copy and paste
// do nothing while no filter is set.
void TesObjLinksCtrl::ClearFilter() {
    filter.reset();
}

// A bound field is reread from the data, so entries not yet written are lost. An unbound list
// keeps its entries, since they exist nowhere else, and just gets new texts.
void TesObjLinksCtrl::Refresh() {
    const bool bound = !IsUnbound();
    if (bound) links.clear();
    // A bound list without a filter ends up empty here: links is already cleared, and GetCount
    // goes by links.
    if (!HasFilter()) return;
    list->ClearItemState(-1);
    if (bound) {
        TObjectVector held;
        link->object.GetLinkObjects(link->field, 0, held);
        links.assign(held.begin(), held.end());
        if (negateField != -1) {
            negateFlags.clear();
            settings.clear();
            link->object.GetBools(negateField, negateFlags);
            link->object.GetStrings(kConditionSettings, settings);
            // Stored lists may be shorter than the links. Three links with the single stored flag
            // true become true, false, false, so a row number below links.size() is valid in all
            // three arrays.
            if (negateFlags.size() < links.size()) negateFlags.resize(links.size(), false);
            if (settings.size() < links.size()) settings.resize(links.size());
        }
    }
    RebuildTexts();
}

// Without a negate field a row is the plain object name. Otherwise a Lua entry shows the start of
// its source, a value shows its name with operator and number, and other objects show their name.
// The index must be below links.size().
std::string TesObjLinksCtrl::RowText(size_t index) const {
    const TTesObjRef& entry = links[index];
    if (negateField == -1) return entry.GetName().c_str();
    // An entry may have no setting, since Append adds one for the condition list alone. It then
    // reads as empty text.
    const std::string setting = index < settings.size() ? settings[index].c_str() : "";
    if (entry.IsEmpty()) {
        std::string source;
        for (char c : setting)
            if (c != '\n') source += c;
        // Line breaks are removed before the length is measured, so a source of 35 characters
        // without them shows its first 30 followed by "...".
        if (source.size() > kLuaShown) source = source.substr(0, kLuaShown) + "...";
        return "Lua: " + source;
    }
    if (entry.GetRef().tableIndex != eValues) return entry.GetName().c_str();
    int32_t op = 0;
    int32_t number = 0;
    ReadValueSetting(setting, op, number);
    // The operator comes from stored text and may lie outside the array, so it is checked before
    // it is used as an index.
    const char* shownOp = op >= 0 && op < 6 ? kConditionOperators[op] : "?";
    return std::string(entry.GetName().c_str()) + " " + shownOp + " " + std::to_string(number).substr(0, kNumberShown);
}

// The texts are kept as members because GetItemText hands out pointers into them. Those pointers
// last until the next rebuild.
void TesObjLinksCtrl::RebuildTexts() {
    texts.clear();
    for (size_t i = 0; i < links.size(); ++i) texts.push_back(RowText(i));
}

// Appends to the vector without clearing it, so the caller passes an empty one to get just this
// list.
void TesObjLinksCtrl::GetLinks(TObjectVector& out) const {
    for (const TTesObjRef& entry : links) out.push_back(entry);
}

// A row outside the list gives an empty reference, so a hit test's result can be passed in
// unchecked. A Lua entry gives an empty reference too.
TTesObjRef TesObjLinksCtrl::GetLinkAt(int64_t row) const {
    return row >= 0 && size_t(row) < links.size() ? links[size_t(row)] : TTesObjRef();
}

// Replaces the entries and shows plain names. Nothing is written and no apply listener runs.
void TesObjLinksCtrl::SetLinks(const TObjectVector& objects) {
    links.assign(objects.begin(), objects.end());
    texts.clear();
    for (const TTesObjRef& entry : links) texts.emplace_back(entry.GetName().c_str());
}

bool TesObjLinksCtrl::UpdateFromData() {
    if (!IsUnbound()) Refresh();
    return true;
}

uint64_t TesObjLinksCtrl::GetCount(bool) {
    return links.size();
}

// An index without a built text gives an empty string, so a list that asks between a change of
// links and RebuildTexts reads nothing out of range.
const char* TesObjLinksCtrl::GetItemText(int64_t index) {
    return index >= 0 && size_t(index) < texts.size() ? texts[size_t(index)].c_str() : "";
}

// Edits the first selected row and chooses the editor by what the entry is. The row must lie
// inside links, negateFlags and settings, which rules out lists without a negate field.
void TesObjLinksCtrl::OnSelectionChanged(const std::vector<uint64_t>& selection) {
    const bool usable = negateField != -1 && !selection.empty() && selection.front() < negateFlags.size() &&
                        selection.front() < settings.size() && selection.front() < links.size();
    if (!usable) {
        for (Component* part : std::initializer_list<Component*>{negateBox, operatorBox, valueSpinner})
            part->SetEnabled(false);
        return;
    }
    const size_t n = selection.front();
    const TTesObjRef& entry = links[n];
    // Hides all the editors before showing one, so two entry kinds never show theirs together. A
    // value needs two controls, so its branch shows the spinner after this call.
    const auto show = [this](Component* shown) {
        for (Component* part : std::initializer_list<Component*>{negateBox, operatorBox, valueSpinner, scriptPane})
            part->SetVisible(false);
        shown->SetVisible(true);
        shown->SetEnabled(true);
    };
    if (entry.IsEmpty()) {
        scriptEditor->ResetText(settings[n].c_str());
        show(scriptPane);
    } else if (entry.GetRef().tableIndex == eConditions) {
        // Set directly on the box, so loading a row does not go through OnNegateToggled and write
        // the data back.
        negateBox->checked = negateFlags[n];
        show(negateBox);
    } else if (entry.GetRef().tableIndex == eValues) {
        int32_t op = 0;
        int32_t number = 0;
        ReadValueSetting(settings[n].c_str(), op, number);
        operatorBox->SetSelection(op);
        valueSpinner->SetValue(number);
        show(operatorBox);
        valueSpinner->SetVisible(true);
        valueSpinner->SetEnabled(true);
    } else {
        return;
    }
    // The editors differ in height, so the layout is redone once the right one is visible.
    UpdateSize();
}

// Listeners receive a state and not a count: adding a condition sends true for the menu, true
// again for the dialog and then a single false.
void TesObjLinksCtrl::TellPopup(bool open) {
    for (const auto& listener : popupListeners) listener(open);
}

// An ordinary list opens the chooser at once. The condition list first asks which of its three
// entry kinds to add.
void TesObjLinksCtrl::OnAddClick() {
    if (link->field != kConditionConditions) {
        OpenAddDialog(nullptr);
        return;
    }
    TellPopup(true);
    auto* menu = new Menu("", "", 0);
    const int32_t condition = menu->Add(tr("#Condition"), "");
    const int32_t value = menu->Add(tr("#Value"), "");
    const int32_t lua = menu->Add(tr("#Lua"), "");
    menu->Handlers(condition).push_back([this] { AddCondition(); });
    menu->Handlers(value).push_back([this] { AddValue(); });
    // This choice opens no dialog whose closing would send the false, so the handler sends it
    // itself.
    menu->Handlers(lua).push_back([this] {
        AddLua();
        TellPopup(false);
    });
    AddChild(menu);
    BaseContainer* root = GetBaseContainer();
    const UiPoint pointer = root != nullptr ? root->GetPointerPosition() : UiPoint{0, 0};
    int32_t left = 0;
    int32_t top = 0;
    LocalToScreen(left, top, false);
    // Turns the pointer position into this control's coordinates: a pointer at 300,200 with the
    // control at 120,50 puts the menu at 180,150. The left press sent below then opens it.
    menu->SetRect({pointer.x - float(left), pointer.y - float(top), 1, 1});
    Event open(kEventLeftDown, this);
    menu->ProcessEvent(&open);
}

// Builds one rule for the chooser: a condition may link the values of the owners listed in
// kValueOwners, with one target filter per part.
void TesObjLinksCtrl::AddValue() {
    auto rules = std::make_unique<TTesObjFilterPairArray>();
    ValidLink rule;
    TTessarline* data = GetTessarline();
    rule.ownerFilter.Init(data, eConditions);
    const std::string owners = kValueOwners;
    // Splits at the semicolons; the last part needs none after it. For "a;b" the parts start at 0
    // and 2, and the next start of 4 is past the length of 3, which ends the loop.
    for (size_t start = 0; start <= owners.size();) {
        const size_t end = std::min(owners.find(';', start), owners.size());
        TTesObjFilter target;
        target.Parse(data, owners.substr(start, end - start));
        rule.targetFilters.push_back(target);
        start = end + 1;
    }
    rules->push_back(rule);
    OpenAddDialog(std::move(rules));
}

// A Lua entry is an empty link whose setting holds the source. All three arrays grow together, so
// the new row can be edited at once.
void TesObjLinksCtrl::AddLua() {
    links.emplace_back();
    negateFlags.push_back(false);
    settings.emplace_back();
    ApplyToData();
}

// Rules passed in take priority. Without them an unbound control builds one from its own filter,
// and a bound one leaves the choice to the chooser, which gets the field and object in
// InitForLinkList.
void TesObjLinksCtrl::OpenAddDialog(std::unique_ptr<TTesObjFilterPairArray> rules) {
    ObjectChooserAdv* chooser = NewObjectChooserAdv();
    if (chooser == nullptr) return;
    const TTesObjRef bound = link->object;
    TellPopup(true);
    if (rules) {
        chooser->SetValidLinks(std::move(rules));
    } else if (link->field == -1) {
        auto own = std::make_unique<TTesObjFilterPairArray>(1);
        if (filter) own->front().targetFilters.push_back(*filter);
        chooser->SetValidLinks(std::move(own));
    }
    // The answer comes after this method has returned, and the control may be gone by then. The
    // watch gives null in that case and the callback stops.
    chooser->ShowModal(GetBaseContainer(), [field = life.Watch(), chooser](char ok) {
        TesObjLinksCtrl* self = *field;
        if (self == nullptr) return;
        // Sent before the answer is checked, so a cancelled dialog also reports that it closed.
        self->TellPopup(false);
        if (ok != 1) return;
        const TTesObjRef chosen = chooser->GetChosenObject();
        // Only a Lua entry is an empty link; an OK without a choice adds
        // nothing elsewhere.
        if (chosen.IsEmpty()) return;
        self->Append(chosen);
        self->ApplyToData();
    });
    // If the chooser cannot be set up it is closed with 0, which the callback treats as a cancel.
    if (!chooser->InitForLinkList(link->field, bound)) chooser->Close(0);
}

// Adds the flag and setting along with the link to keep the indexes aligned. It does not write, so
// a paste can add many entries and apply them once.
void TesObjLinksCtrl::Append(const TTesObjRef& object) {
    links.push_back(object);
    negateFlags.push_back(false);
    if (IsConditionList()) settings.emplace_back();
}

void TesObjLinksCtrl::DeleteSelected() {
    const int64_t n = list->GetSelection();
    if (n < 0 || size_t(n) >= links.size()) return;
    // The same index is removed from each array. Otherwise the entries after it would take over
    // the flag and setting of their neighbour.
    links.erase(links.begin() + n);
    if (negateField != -1 && size_t(n) < negateFlags.size()) negateFlags.erase(negateFlags.begin() + n);
    if (IsConditionList() && size_t(n) < settings.size()) settings.erase(settings.begin() + n);
    // After the last row is deleted the selection moves up: deleting row 2 of three selects row 1,
    // and deleting the sole row gives -1, no selection.
    if (size_t(n) >= links.size()) list->SetSelection(int64_t(links.size()) - 1);
    ApplyToData();
}

// The caller passes the length of the array it is about to index, so a result of 0 or more is
// valid for that array and -1 means there is nothing to edit.
int64_t TesObjLinksCtrl::SelectedRow(size_t length) const {
    const int64_t n = list->GetSelection();
    return n >= 0 && size_t(n) < length ? n : -1;
}

void TesObjLinksCtrl::OnNegateToggled(bool on) {
    const int64_t n = SelectedRow(negateFlags.size());
    if (n < 0) return;
    negateFlags[size_t(n)] = on;
    ApplyToData();
}

// Both controls go into one text, whichever of them changed: operator 5 and number 7 are stored as
// "5,7" and shown as "> 7".
void TesObjLinksCtrl::OnValueChanged() {
    const int64_t n = SelectedRow(settings.size());
    if (n < 0) return;
    settings[size_t(n)] = TUtf8String::FromCStr(
        (std::to_string(operatorBox->GetSelection()) + "," + std::to_string(valueSpinner->GetValue())).c_str());
    ApplyToData();
}

void TesObjLinksCtrl::OnLuaChanged() {
    const int64_t n = SelectedRow(settings.size());
    if (n < 0) return;
    // Stored with its line breaks; RowText drops them for the row alone.
    settings[size_t(n)] = TUtf8String::FromCStr(scriptEditor->GetText().c_str());
    ApplyToData();
}

void TesObjLinksCtrl::CopyToClipboard() {
    if (!HasFilter()) return;
    const std::vector<int64_t> selected = list->GetSelections();
    if (selected.empty() || selected.front() < 0) {
        auto* message = new MessageDialog(tr("#TesListMsgDeleteNoSelection"), tr("#TesListMsgTitle"), false);
        message->ShowModal(GetBaseContainer(), nullptr);
        return;
    }
    std::vector<TTesObjRef> copied;
    for (int64_t row : selected) copied.push_back(GetLinkAt(row));
    // The ids as a command quotes them, which the paste reads back.
    WriteTextValue(TCommandValue::ListOf(copied, TCommandValue::Link).Literal());
}

// Accepts two forms: a clipboard document that starts with "<?", and the quoted id list that
// CopyToClipboard writes. Entries of any table other than the filter's target are skipped.
void TesObjLinksCtrl::PasteFromClipboard() {
    if (!HasFilter()) return;
    wxString text;
    if (!GetClipboardText(text)) return;
    const int32_t target = filter->TargetTable();
    TTessarline* data = GetTessarline();
    std::vector<TTesObjRef> pasted;
    const auto take = [&](const TTesObjRef& object) {
        if (object.IsEmpty() || object.GetRef().tableIndex != target) return;
        Append(object);
        pasted.push_back(object);
    };
    const std::string bytes = text.ToUtf8();
    if (bytes.rfind("<?", 0) == 0) {
        TTessarlineClipboard clip;
        if (data != nullptr && clip.PasteFromText(text)) {
            TObjectVector copied;
            clip.GetGameObject().GetLinkObjects(TTessarlineClipboard::kClipboardObjects, 0, copied);
            for (const TTesObjRef& object : copied) {
                TTesObjRef own;
                // The copied objects belong to the clipboard's own data, so each is looked up by
                // reference in the open project. Those without a counterpart there are left out.
                if (data->FindObjectById(object.GetRef(), own, false)) take(own);
            }
        }
    } else if (bytes.size() >= 4 && bytes.rfind("{'", 0) == 0 && bytes.compare(bytes.size() - 2, 2, "'}") == 0) {
        // Cuts the two characters at either end. The length check of 4 keeps the opening and
        // closing marks from overlapping.
        const std::string inner = bytes.substr(2, bytes.size() - 4);
        // For {'a','b'} the inner text is a','b: the first part ends at 1, the next starts at 4,
        // and the start of 8 then ends the loop.
        for (size_t start = 0; start <= inner.size();) {
            const size_t end = std::min(inner.find("','", start), inner.size());
            TTesObjRef object;
            if (ParseObjectReference(wxString::FromStdString(inner.substr(start, end - start)), object, true)) take(object);
            start = end + 3;
        }
    }
    if (pasted.empty()) return;
    ApplyToData();
    // Waiting link notices are handled before the rows are selected, because a Refresh they cause
    // clears the list's item state.
    DispatchLinkEvents();
    list->ClearSelection();
    for (const TTesObjRef& object : pasted)
        for (size_t row = 0; row < links.size(); ++row)
            if (links[row] == object) {
                list->SelectItem(int64_t(row), false);
                break;
            }
}

// Listeners run first and in both modes, so they see the new links before any command does. An
// unbound list ends there, with its texts rebuilt.
bool TesObjLinksCtrl::ApplyToData() {
    for (const auto& listener : applyListeners) listener();
    if (IsUnbound()) {
        RebuildTexts();
        return true;
    }
    // One undo step, with whatever the after-write hook adds, so a redo
    // restores all of it.
    CommandGroup group;
    // While this is set, HandleEvent ignores notices from links other than tableLink. A Refresh
    // between the commands would load the old flags and settings over the edited ones before they
    // are written.
    writing = true;
    const TTesObjRef& object = link->object;
    TEditCommand::SetValue(object, link->field, TCommandValue::ListOf(links, TCommandValue::Link)).Run();
    if (negateField != -1)
        TEditCommand::SetValue(object, negateField, TCommandValue::ListOf(negateFlags, TCommandValue::Bool))
            .Run();
    if (IsConditionList()) {
        const auto text = [](const TUtf8String& setting) { return TCommandValue::Text(setting.ToWx()); };
        TEditCommand::SetValue(object, kConditionSettings, TCommandValue::ListOf(settings, text)).Run();
    }
    writing = false;
    // Runs with writing already off but still inside the command group.
    if (afterWrite) afterWrite(GetObject());
    return true;
}

bool TesObjLinksCtrl::HandleEvent(Event* event) {
    if (event->type == kEventKeyDown && list->HasFocus() && !list->IsEditing()) {
        // AltGr commonly arrives as Ctrl with Alt, so Alt is excluded to keep typed characters
        // from copying or pasting.
        const bool ctrl = event->ctrl && !event->alt;
        if (ctrl && event->key == int32_t(kKeyC)) CopyToClipboard();
        if (ctrl && event->key == int32_t(kKeyV)) PasteFromClipboard();
    }
    if (event->type == kEventTesLink) {
        auto* notice = static_cast<TesLinkEvent*>(event);
        // A new project or a rename changes the names shown even when the links stay the same, so
        // this case is handled during a write as well.
        if (notice->link == tableLink) {
            if (notice->kind == ON_NEWGAME || notice->kind == ON_RENAME) Refresh();
        } else if (!writing) {
            switch (notice->kind) {
            case ON_CHANGE: UpdateFromData(); break;
            case ON_CHANGEFIELD:
                if (notice->field == link->field) UpdateFromData();
                break;
            case ON_DELETE:
            case ON_ADD:
            case ON_REMOVE: Refresh(); break;
            default: break;
            }
        }
    }
    return Container::HandleEvent(event);
}

// A Lua row or a point outside the rows gives false and leaves both outputs untouched.
bool TesObjLinksCtrl::ObjectAtPoint(float rootX, float rootY, TTesObjRef& object, UiRect& rect) {
    UiRect row;
    const TTesObjRef shown = GetLinkAt(ListRowAtPoint(*list, rootX, rootY, row));
    if (shown.IsEmpty()) return false;
    object = shown;
    rect = row;
    return true;
}
