/*
 * Lets the user change link rules directly in the containers that store them, through a list of
 * owners and a list of target paths. SetTableField or SetEntry picks the source. After that,
 * handlers look the rule up again through CurrentEntry, which in field mode depends on the owner
 * list's selection. A change to the owners or paths goes into the data first; RefreshLists then
 * empties the path list and SelectOwner fills it again. New and edited paths come from a nested
 * DlgFilterPath, whose callback does nothing on result 0.
 */
#include "structure_dialogs/ExplorerSupport.h"
#include "structure_dialogs/DlgValidLinks.h"

#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "objectlists/TesObjectList.h"
#include "structure_dialogs/DlgFilterPath.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/StringVecDataProvider.h"
#include "window/Toolbar.h"

namespace {

using namespace explorer;


} // namespace

DlgValidLinks::DlgValidLinks() : Dialog("") { CreateControls(); }

void DlgValidLinks::CreateControls() {
    auto* rows = new AlignSizer(1);
    SetSizer(rows);
    ownerItems = new StringVecDataProvider;
    filterItems = new StringVecDataProvider;
    ownerList = new ListBox(ownerItems);
    filterList = new ListBox(filterItems);
    parentLinkBox = new CheckBox("Parent Link");

    ownerTools = new Toolbar(false, "toolbar");
    addOwnerTool = ownerTools->AddTool(kToolButton, ToolPicture("toolbar/add"), "", "Add new owner", 0, false);
    deleteOwnerTool =
        ownerTools->AddTool(kToolButton, ToolPicture("toolbar/delete"), "", "Delete selected owner", 0, false);
    ownerTools->Handlers(addOwnerTool).push_back([this] { OnAddValidLinkOwnerClick(); });
    ownerTools->Handlers(deleteOwnerTool).push_back([this] { OnDeleteOwnerClick(); });
    // Single-entry mode leaves both owner tools disabled, because FieldMode is false there
    // whatever line is selected.
    ownerTools->EnableCheck(addOwnerTool) = [this] { return FieldMode(); };
    ownerTools->EnableCheck(deleteOwnerTool) = [this] { return FieldMode() && ownerList->GetSelection() != -1; };
    ownerTools->EnableLayout();

    filterTools = new Toolbar(false, "toolbar");
    addFilterTool = filterTools->AddTool(kToolButton, ToolPicture("toolbar/add"), "",
                                         "Add a filter path for selected owner", 0, false);
    deleteFilterTool =
        filterTools->AddTool(kToolButton, ToolPicture("toolbar/delete"), "", "Delete selected filter path", 0, false);
    filterTools->Handlers(addFilterTool).push_back([this] { OnAddValidLinkClick(); });
    filterTools->Handlers(deleteFilterTool).push_back([this] { OnDeleteValidLinkClick(); });
    filterTools->EnableCheck(addFilterTool) = [this] { return ownerList->GetSelection() != -1; };
    filterTools->EnableCheck(deleteFilterTool) = [this] { return filterList->GetSelection() != -1; };
    filterTools->EnableLayout();

    // The line passed in is ignored: OnOwnerSelected asks the list for its selection through
    // CurrentEntry.
    ownerItems->selectionHandlers.push_back([this](int32_t) { OnOwnerSelected(); });
    parentLinkBox->changeHandlers.push_back([this](bool) { OnParentLinkChanged(); });
    filterList->EnableDoubleClick();
    filterList->AddHandler(kEventDoubleClick, [this](Event*) {
        if (filterList->GetSelection() != -1) OnValidLinksDoubleClicked();
        return true;
    });
    okButton = new Button(tr("OK"));
    // The edits are already in the rules by now, so OK only passes result 1 to whoever opened the
    // dialog.
    okButton->clickHandlers.push_back([this] { Close(1); });

    rows->Add(ownerTools, -1, 0);
    rows->Add(new Label("Owner"), -1, 0);
    rows->Add(new ScrollPane(ownerList), -1, 0);
    rows->Add(parentLinkBox, -1, 0);
    rows->Add(filterTools, -1, 0);
    rows->Add(new Label("Valid links"), -1, 0);
    rows->Add(new ScrollPane(filterList), -1, 0);
    rows->Add(okButton, -1, 0);
    SetRectScaled(0, 0, 520, 480);
}

// The table and field must be set before RefreshLists, which reads them to choose its source.
// Clearing entry drops the rule of an earlier SetEntry. A field of 0 or less is not field mode and
// leaves both lists empty.
void DlgValidLinks::SetTableField(int32_t tableIndex, int32_t fieldId) {
    table = tableIndex;
    field = fieldId;
    entry = nullptr;
    RefreshLists(false);
    if (!ownerItems->GetItems().empty()) SelectOwner(0);
}

// Keeps the address of the given rule, so the rule must stay alive and in place while the dialog
// works on it. Field 0 switches field mode off, and table -2 lies below kFirstTable, so it names
// no table.
void DlgValidLinks::SetEntry(ValidLink& given) {
    entry = &given;
    table = -2;
    field = 0;
    RefreshLists(false);
    SelectOwner(0);
}

// In field mode the pointer leads into the rule array and is good only until owners are added or
// removed, so callers fetch it again after each nested dialog. A selection of -1 or one past the
// end gives null.
ValidLink* DlgValidLinks::CurrentEntry() const {
    if (!FieldMode()) return entry;
    TTesObjFilterPairArray& rules = GetValidLinks(table, field);
    const int64_t at = ownerList->GetSelection();
    return at >= 0 && at < int64_t(rules.size()) ? &rules[size_t(at)] : nullptr;
}

void DlgValidLinks::SelectOwner(int64_t line) {
    ownerList->SetSelection(line);
    OnOwnerSelected();
}

// Leaves the path list empty and without a selection, so a caller that passes false has to call
// SelectOwner to show paths again.
void DlgValidLinks::RefreshLists(bool selectFirst) {
    std::vector<std::string> owners;
    if (!FieldMode() && entry != nullptr) owners.push_back(entry->ownerFilter.PathTextUtf8());
    if (FieldMode())
        for (const ValidLink& rule : GetValidLinks(table, field)) owners.push_back(rule.ownerFilter.PathTextUtf8());
    ownerItems->SetItems(owners);
    filterItems->SetItems({});
    KeepSelection(*ownerList, owners.size());
    KeepSelection(*filterList, 0);
    if (selectFirst && !owners.empty()) SelectOwner(0);
}

void DlgValidLinks::OnOwnerSelected() {
    std::vector<std::string> paths;
    if (const ValidLink* current = CurrentEntry()) {
        for (const TTesObjFilter& path : current->targetFilters) paths.push_back(path.PathTextUtf8());
        parentLinkBox->checked = current->parentLink;
    }
    const int64_t kept = filterList->GetSelection();
    filterItems->SetItems(paths);
    filterList->SetSelection(kept < int64_t(paths.size()) ? kept : -1);
}

void DlgValidLinks::OnAddValidLinkOwnerClick() {
    if (!FieldMode() || GetBaseContainer() == nullptr) return;
    auto* editor = new DlgFilterPath;
    editor->SetTitle("Pfad des Vaterobjektes");
    TTesObjFilter start;
    start.Init(GetTessarline(), table);
    editor->SetFilter(start, false);
    editor->ShowModal(GetBaseContainer(), [this, editor](char result) {
        if (result == 0) return;
        GetValidLinkTargets(editor->filter, field);
        RefreshLists(false);
        // The last line is chosen: three owners after the refresh give index 2.
        SelectOwner(int64_t(ownerItems->GetItems().size()) - 1);
    });
}

void DlgValidLinks::OnDeleteOwnerClick() {
    const int64_t at = ownerList->GetSelection();
    TTesObjFilterPairArray& rules = GetValidLinks(table, field);
    if (!FieldMode() || at < 0 || at >= int64_t(rules.size())) return;
    rules.erase(rules.begin() + at);
    RefreshLists(true);
}

void DlgValidLinks::OnParentLinkChanged() {
    // Written straight into the rule without a refresh, since neither list shows the flag.
    if (ValidLink* current = CurrentEntry()) current->parentLink = parentLinkBox->checked;
}

void DlgValidLinks::OnAddValidLinkClick() {
    const int64_t owner = ownerList->GetSelection();
    if (owner == -1 || GetBaseContainer() == nullptr) return;
    auto* editor = new DlgFilterPath;
    TTesObjFilter start;
    start.Parse(GetTessarline(), "\\eGame");
    editor->SetFilter(start, false);
    // The owner line is captured by value when the tool is clicked. It is selected again before
    // CurrentEntry, which would otherwise resolve whatever line is selected when the editor
    // closes.
    editor->ShowModal(GetBaseContainer(), [this, editor, owner](char result) {
        if (result == 0) return;
        SelectOwner(owner);
        ValidLink* current = CurrentEntry();
        if (current == nullptr) return;
        // Stores a copy of the editor's filter, so the rule does not depend on the editor
        // afterwards.
        current->targetFilters.push_back(editor->filter);
        RefreshLists(false);
        SelectOwner(owner);
    });
}

void DlgValidLinks::OnDeleteValidLinkClick() {
    const int64_t owner = ownerList->GetSelection();
    const int64_t path = filterList->GetSelection();
    ValidLink* current = CurrentEntry();
    if (current == nullptr || path < 0 || path >= int64_t(current->targetFilters.size())) return;
    current->targetFilters.erase(current->targetFilters.begin() + path);
    RefreshLists(false);
    SelectOwner(owner);
    filterList->SetSelection(path > 0 ? path - 1 : (current->targetFilters.empty() ? -1 : 0));
}

void DlgValidLinks::OnValidLinksDoubleClicked() {
    const int64_t owner = ownerList->GetSelection();
    const int64_t path = filterList->GetSelection();
    ValidLink* current = CurrentEntry();
    if (current == nullptr || path < 0 || path >= int64_t(current->targetFilters.size()) ||
        GetBaseContainer() == nullptr)
        return;
    auto* editor = new DlgFilterPath;
    editor->SetFilter(current->targetFilters[size_t(path)], false);
    // A cancelled edit keeps the stored path.
    editor->ShowModal(GetBaseContainer(), [this, editor, owner, path](char result) {
        if (result == 0) return;
        SelectOwner(owner);
        ValidLink* edited = CurrentEntry();
        // The index is checked again because it was taken before the editor opened and must still
        // fit the rule found now.
        if (edited == nullptr || path >= int64_t(edited->targetFilters.size())) return;
        edited->targetFilters[size_t(path)] = editor->filter;
        RefreshLists(false);
        SelectOwner(owner);
        // RefreshLists has dropped the path selection, so the edited line is selected again by its
        // old index, which replacing a path in place does not shift.
        filterList->SetSelection(path);
    });
}
