/*
 * Edits a path of filter steps, each with a table, constraints and a link to the next step. The
 * dialog works on its own copy: filter is the first step, and current points to the step on show,
 * which may be filter itself or a later one. Handlers change the path or move current and then
 * call UpdateControls, which fills the controls from both. A fixed path keeps its tables and links
 * but still lets its constraints be edited. The caller sets the path before showing the dialog and
 * reads filter when it closes with 1.
 */
#include "structure_dialogs/ExplorerSupport.h"
#include "structure_dialogs/DlgFilterPath.h"

#include "application/EditorUiScale.h"
#include "data/store/TTessarline.h"
#include "data/store/TTypeGroup.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/SchemaQueries.h"
#include "objectlists/TesObjectList.h"
#include "platform/Clipboard.h"
#include "platform/Log.h"
#include "platform/wxString.h"
#include "structure_dialogs/DlgChooseTesObj.h"
#include "structure_dialogs/DlgEditConstraint.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/StringVecDataProvider.h"
#include "ui/toolkit/TabBar.h"
#include "ui/toolkit/TextBox.h"
#include "window/ComboBox.h"
#include "window/Toolbar.h"

namespace {

using namespace explorer;

// One bit per field type code, so FillFieldList can take both link types at once; a code of 3
// would stand as the value 8. The codes must stay below 32 to fit.
constexpr uint32_t kLinkMask = (1u << kLinkType) | (1u << kLinkListType);


} // namespace

// The controls have to exist first, because UpdateControls writes to them.
DlgFilterPath::DlgFilterPath() : Dialog("") {
    CreateControls();
    UpdateControls();
}

// The item providers are made before the lists that take them. The enable checks are functions
// that read fixed, current and the selections when asked, so no handler has to switch a button on
// or off itself.
void DlgFilterPath::CreateControls() {
    auto* rows = new AlignSizer(1);
    SetSizer(rows);
    constraintItems = new StringVoidVecDataProvider;
    downstreamItems = new StringVoidVecDataProvider;
    upstreamItems = new StringVoidVecDataProvider;

    auto* pathRow = new AlignSizer(0);
    rows->AddSizer(pathRow, -1, 0);
    pathText = new TextBox;
    pathText->SetEnabled(false);
    startsWithOwnerBox = new CheckBox("Path starts with link-owner");
    startsWithOwnerBox->changeHandlers.push_back([this](bool) { OnStartsWithOwnerChanged(); });
    auto* copyButton = new Button("Copy path");
    copyButton->clickHandlers.push_back([this] { OnCopyPathClick(); });
    pathRow->Add(new Label("Path"), -1, 0);
    pathRow->Add(pathText, -1, 0);
    pathRow->Add(startsWithOwnerBox, -1, 0);
    pathRow->Add(copyButton, -1, 0);

    auto* stepRow = new AlignSizer(0);
    rows->AddSizer(stepRow, -1, 0);
    tableCombo = TableCombo();
    tableCombo->SetTooltip("Table for current filter object");
    // Turns a position into a table index: position 0 is table -1 and position 3 is table 2.
    // UpdateControls does the reverse, so both rely on TableCombo adding its entries without a
    // gap.
    tableCombo->selectionHandlers.push_back([this](int32_t position) { OnTableChanged(position - 1); });
    tableCombo->enabledPredicate = [this] { return !fixed; };
    stepTools = new Toolbar(false, "toolbar");
    const int32_t previous =
        stepTools->AddTool(kToolButton, SkinImagePath() + "toolbar/browseleft.png", "", "Previous filter object", 0, false);
    const int32_t next = stepTools->AddTool(kToolButton, SkinImagePath() + "toolbar/browseright.png", "",
                                            "Next filter object", 0, false);
    const int32_t toEnd = stepTools->AddTool(kToolButton, ToolPicture("toolbar/delete"), "",
                                             "Delete filter from current object to the end", 0, false);
    stepTools->Handlers(previous).push_back([this] { OnPreviousClick(); });
    stepTools->Handlers(next).push_back([this] { OnNextClick(); });
    stepTools->Handlers(toEnd).push_back([this] { OnDeleteToEndClick(); });
    stepTools->EnableCheck(previous) = [this] { return current->Prev() != nullptr; };
    stepTools->EnableCheck(next) = [this] { return current->Next() != nullptr; };
    // The first step has no Prev and is the member filter itself, so it must never be offered for
    // deletion.
    stepTools->EnableCheck(toEnd) = [this] { return !fixed && current->Prev() != nullptr; };
    stepTools->EnableLayout();
    stepRow->Add(new Label("Table"), -1, 0);
    stepRow->Add(tableCombo, -1, 0);
    stepRow->Add(stepTools, -1, 0);

    constraintList = new ListBox(constraintItems);
    constraintList->AddHandler(kEventDoubleClick, [this](Event*) {
        OnFilterConstraintsDoubleClicked();
        return true;
    });
    constraintTools = new Toolbar(false, "toolbar");
    const int32_t addConstraint =
        constraintTools->AddTool(kToolButton, ToolPicture("toolbar/add"), "", "Edit constraint", 0, false);
    constraintTools->Handlers(addConstraint).push_back([this] { OnFilterAddConstraintClick(); });
    const int32_t dropConstraint =
        constraintTools->AddTool(kToolButton, ToolPicture("toolbar/delete"), "", "Delete selected constraint", 0, false);
    constraintTools->Handlers(dropConstraint).push_back([this] { OnDeleteConstraintClick(); });
    constraintTools->EnableCheck(dropConstraint) = [this] { return constraintList->GetSelection() != -1; };
    constraintTools->EnableLayout();
    rows->Add(new Label("Constraints"), -1, 0);
    rows->Add(constraintTools, -1, 0);
    rows->Add(new ScrollPane(constraintList), -1, 0);

    link = new Notebook;
    link->SetMinSize(600, 170);
    // The check made in DownstreamTools captures this and not the list pointer, so it sees the
    // list assigned here whichever argument is evaluated first.
    downstreamPage = LinkPage(DownstreamTools(), nullptr, downstreamList = new ListBox(downstreamItems));
    link->AddTab("Downstream", downstreamPage);
    parentTableCombo = TableCombo();
    parentTableCombo->SetTooltip("Table of the \\\"Parent\\\" object");
    parentTableCombo->selectionHandlers.push_back([this](int32_t) { OnParentTableChanged(); });
    // A new step can be appended only at the end of the path, so the parent table can be chosen
    // only while the last step is on show.
    parentTableCombo->enabledPredicate = [this] { return !fixed && current->Next() == nullptr; };
    upstreamPage = LinkPage(UpstreamTools(), parentTableCombo, upstreamList = new ListBox(upstreamItems));
    link->AddTab("Upstream", upstreamPage);
    rows->Add(new Label("Link"), -1, 0);
    rows->Add(link, -1, 0);
    OwnerRow(*rows);

    auto* buttons = new AlignSizer(0);
    rows->AddSizer(buttons, -1, 0);
    okButton = new Button(tr("OK"));
    // Callers take 1 as acceptance. Cancelling has nothing to undo, since the edits were made on
    // the dialog's copy.
    okButton->clickHandlers.push_back([this] { Close(1); });
    cancelButton = new Button(tr("Cancel"));
    cancelButton->clickHandlers.push_back([this] { Close(0); });
    buttons->Add(okButton, -1, 0);
    buttons->Add(cancelButton, -1, 0);
    SetRectScaled(0, 0, 640, 560);
}

DlgFilterPath::~DlgFilterPath() {
    // The notebook does not own its pages.
    delete downstreamPage;
    delete upstreamPage;
}

// One entry per table from the game table on; an entry's data is its table
// index + 1.
ComboBox* DlgFilterPath::TableCombo() {
    // Without a project the entries show the bare index, so their number and positions stay the
    // same. Table 4 is stored as 5, and readers of the data subtract 1 again.
    auto* combo = new ComboBox;
    TTessarline* root = GetTessarline();
    for (int32_t table = kFirstTable; table <= kLastTable; ++table)
        combo->Append(root != nullptr ? root->GetClassNameE(table, false) : std::to_string(table),
                      reinterpret_cast<void*>(intptr_t(table + 1)));
    return combo;
}

Toolbar* DlgFilterPath::DownstreamTools() {
    downstreamTools = new Toolbar(false, "toolbar");
    const int32_t add = downstreamTools->AddTool(
        kToolButton, ToolPicture("toolbar/add"), "",
        "Next filter object is linked by selected field/table from current filter object", 0, false);
    downstreamTools->Handlers(add).push_back([this] { OnAddDownstreamClick(); });
    // The same conditions are tested again in OnAddDownstreamClick, so the handler also holds when
    // it is called without the button.
    downstreamTools->EnableCheck(add) = [this] {
        return !fixed && downstreamList->GetSelection() != -1 && current->Next() == nullptr;
    };
    downstreamTools->EnableLayout();
    return downstreamTools;
}

Toolbar* DlgFilterPath::UpstreamTools() {
    upstreamTools = new Toolbar(false, "toolbar");
    const int32_t add = upstreamTools->AddTool(
        kToolButton, ToolPicture("toolbar/add"), "",
        "Next filter object is linked by selected \\\"Parent\\\" field/table from current filter object", 0, false);
    upstreamTools->Handlers(add).push_back([this] { OnAddUpstreamClick(); });
    upstreamTools->EnableCheck(add) = [this] {
        return !fixed && upstreamList->GetSelection() != -1 && current->Next() == nullptr;
    };
    upstreamTools->EnableLayout();
    return upstreamTools;
}

// The object the path would start from in a preview.
void DlgFilterPath::OwnerRow(AlignSizer& rows) {
    auto* row = new AlignSizer(0);
    rows.AddSizer(row, -1, 0);
    ownerText = new TextBox;
    auto* browse = new Button("...");
    browse->clickHandlers.push_back([this] { OnFilterBrowsePreviewOwnerClick(); });
    ownerTools = new Toolbar(false, "toolbar");
    const int32_t clear = ownerTools->AddTool(kToolButton, ToolPicture("toolbar/clear"), "", "", 0, false);
    ownerTools->Handlers(clear).push_back([this] { OnClearPreviewOwnerClick(); });
    // Asked of the stored object and not of the text box, whose content can be typed over.
    ownerTools->EnableCheck(clear) = [this] { return !previewOwner.IsEmpty(); };
    ownerTools->EnableLayout();
    row->Add(new Label("Owner"), -1, 0);
    row->Add(ownerText, -1, 0);
    row->Add(browse, -1, 0);
    row->Add(ownerTools, -1, 0);
}

// A tab of the link row: its tools (and the parent table) above its list.
Container* DlgFilterPath::LinkPage(Toolbar* tools, ComboBox* table, ListBox* list) {
    auto* page = new Container("");
    auto* rows = new AlignSizer(1);
    page->SetSizer(rows);
    auto* top = new AlignSizer(0);
    rows->AddSizer(top, -1, 0);
    top->Add(tools, -1, 0);
    // The downstream page passes null here, because its fields come from the table of the current
    // step.
    if (table != nullptr) top->Add(table, -1, 0);
    rows->Add(new ScrollPane(list), -1, 0);
    return page;
}

// The assignment replaces the old path, so current has to return to the first step before
// UpdateControls reads it; a pointer to a later step of the old path must not be kept.
void DlgFilterPath::SetFilter(const TTesObjFilter& path, bool fixedPath) {
    filter = path;
    fixed = fixedPath;
    current = &filter;
    UpdateControls();
}

// Gives the line shown in the constraint list: a field named Count that must differ from the
// integer 5 reads "VCount!=5", and a boolean one ends in true or false.
std::string DlgFilterPath::ConstraintText(const TObjFilterCondition& condition) {
    std::string text = "V" + std::string(GetFieldName(condition.fieldId).ToUtf8());
    text += condition.op == TObjFilterCondition::kNotEqual ? "!=" : "=";
    if (condition.valueType == 0) text += condition.boolValue ? "true" : "false";
    if (condition.valueType == 1) text += std::to_string(condition.intValue);
    return text;
}

// Fills the controls from filter and current, and is called after each change to the path or the
// step. The upstream list is left out, as it depends on the parent table alone.
void DlgFilterPath::UpdateControls() {
    downstreamItems->Clear();
    TTessarline* root = GetTessarline();
    // An empty step has no table, so nothing is selected and the downstream list stays cleared.
    if (current->isEmpty) {
        tableCombo->SetSelection(-1);
    } else {
        tableCombo->SetSelection(current->table + 1);
        if (root != nullptr) FillFieldList(*root, *downstreamItems, current->table, kLinkMask);
    }
    // The count is passed after the refill, because the new list can be shorter than the one the
    // selection was made in.
    KeepSelection(*downstreamList, downstreamItems->GetCount(false));
    constraintItems->Clear();
    for (const TObjFilterCondition& condition : current->conditions)
        constraintItems->Add(ConstraintText(condition), nullptr);
    KeepSelection(*constraintList, constraintItems->GetCount(false));
    // Path text and check box belong to the whole path, so they come from filter and not from the
    // step on show.
    pathText->SetText(filter.PathTextUtf8());
    startsWithOwnerBox->checked = filter.relative;
}

void DlgFilterPath::OnTableChanged(int32_t table) {
    // The range check also stops a position of -1, which arrives here as table -2.
    if (fixed || table < kFirstTable || table > kLastTable) return;
    // The first step starts the path afresh through ResetTo, while a later step only has its table
    // set.
    if (current == &filter) {
        filter.ResetTo(GetTessarline(), table, false);
        current = &filter;
    } else {
        current->SetTable(table);
    }
    UpdateControls();
}

void DlgFilterPath::OnPreviousClick() {
    // At the first step there is nothing to move to, and current must not become null, since
    // UpdateControls reads through it.
    if (current->Prev() != nullptr) current = current->Prev();
    UpdateControls();
}

void DlgFilterPath::OnNextClick() {
    if (current->Next() != nullptr) current = current->Next();
    UpdateControls();
}

void DlgFilterPath::OnAddDownstreamClick() {
    const int64_t line = downstreamList->GetSelection();
    TTessarline* root = GetTessarline();
    if (fixed || line < 0 || current->Next() != nullptr || root == nullptr) return;
    const int32_t field = int32_t(intptr_t(downstreamItems->GetData(int32_t(line))));
    // The type is read once, before current moves to the new step, so only one of the two tests
    // below can match.
    const int32_t type = GetFieldType(*root, current->table, field);
    // AppendChild returns the new step, and making it current shows it at once. A plain link
    // passes 0 for the table, a link list the table named in the schema.
    if (type == kLinkType) current = current->AppendChild(field, 0);
    if (type == kLinkListType) {
        const TTypeGroup* schema = root->GetTableSchema(current->table);
        current = current->AppendChild(field, schema != nullptr ? schema->GetFieldLinkTable(field) : 0);
    }
    UpdateControls();
}

void DlgFilterPath::OnAddUpstreamClick() {
    const int64_t line = upstreamList->GetSelection();
    const int32_t table = int32_t(intptr_t(parentTableCombo->GetClientData(parentTableCombo->GetSelection()))) - 1;
    if (fixed || line < 0 || current->Next() != nullptr || table < kFirstTable) return;
    // Going upstream, the field belongs to the parent table and not to the current one, so both
    // the field and that table are handed over.
    current = current->AppendOwner(int32_t(intptr_t(upstreamItems->GetData(int32_t(line)))), table);
    UpdateControls();
}

// Only the parent table refills the upstream list.
void DlgFilterPath::OnParentTableChanged() {
    // Cleared before the table is checked, so fields of the previous table do not stay behind when
    // there is no new one.
    upstreamItems->Clear();
    const int32_t table = int32_t(intptr_t(parentTableCombo->GetClientData(parentTableCombo->GetSelection()))) - 1;
    TTessarline* root = GetTessarline();
    if (root != nullptr && table >= kFirstTable) FillFieldList(*root, *upstreamItems, table, kLinkMask);
    KeepSelection(*upstreamList, upstreamItems->GetCount(false));
}

// The owners on offer: the first step's table under its constraints.
void DlgFilterPath::OnFilterBrowsePreviewOwnerClick() {
    BaseContainer* base = GetBaseContainer();
    if (base == nullptr) return;
    auto* chooser = new DlgChooseTesObj;
    chooser->SetTitle("Choose owner");
    TTesObjFilter owners;
    owners.ResetTo(GetTessarline(), filter.table, false);
    owners.conditions = filter.conditions;
    chooser->SetFilter(&owners, 0, TTesObjRef(), TTesObjRef());
    chooser->ShowModal(base, [this, chooser](char) { SetPreviewOwner(chooser->GetSelectedObject()); });
}

void DlgFilterPath::OnClearPreviewOwnerClick() {
    SetPreviewOwner(TTesObjRef());
}

// Choosing and clearing both come through here, which keeps the stored object and its text in
// step. The path itself is not touched.
void DlgFilterPath::SetPreviewOwner(const TTesObjRef& owner) {
    previewOwner = owner;
    ownerText->SetText(owner.IsEmpty() ? std::string() : std::string(owner.GetName().c_str()));
}

void DlgFilterPath::OnDeleteToEndClick() {
    // Read before the deletion, because current cannot be asked for its neighbour afterwards.
    TTesObjFilter* previous = current->Prev();
    if (fixed || previous == nullptr) return;
    // A later step belongs to the one before it: deleting it frees the steps
    // after it and clears the link that led to it.
    delete current;
    current = previous;
    UpdateControls();
}

void DlgFilterPath::OnStartsWithOwnerChanged() {
    // On a fixed path the flag stays as it was, and UpdateControls then sets the box back to match
    // it.
    if (!fixed) filter.relative = startsWithOwnerBox->checked;
    UpdateControls();
}

// A negative line adds a constraint, while 0 or more edits the one at that place. The line is used
// as an index without a check, so callers must test its upper bound.
void DlgFilterPath::EditConstraint(int64_t line) {
    BaseContainer* root = GetBaseContainer();
    if (root == nullptr) return;
    auto* editor = new DlgEditConstraint;
    editor->SetTable(current->table);
    if (line >= 0) editor->SetConstraint(current->conditions[size_t(line)]);
    editor->ShowModal(root, [this, editor, line](char result) {
        if (result == 0) return;
        const TObjFilterCondition edited = editor->GetConstraint();
        // The list's selection then names the constraint to replace.
        const int64_t at = line < 0 ? -1 : constraintList->GetSelection();
        if (at >= 0 && at < int64_t(current->conditions.size()))
            current->conditions[size_t(at)] = edited;
        else if (line < 0)
            current->AddCondition(edited);
        UpdateControls();
    });
}

void DlgFilterPath::OnFilterAddConstraintClick() {
    EditConstraint(-1);
}

void DlgFilterPath::OnFilterConstraintsDoubleClicked() {
    const int64_t line = constraintList->GetSelection();
    // This is the bound that EditConstraint relies on.
    if (line >= 0 && line < int64_t(current->conditions.size())) EditConstraint(line);
}

void DlgFilterPath::OnDeleteConstraintClick() {
    const int64_t line = constraintList->GetSelection();
    // Without a selection the line is -1, which would become a huge index once cast to size_t.
    if (line >= 0) current->RemoveCondition(size_t(line));
    UpdateControls();
}

void DlgFilterPath::OnCopyPathClick() {
    TClipboard clipboard;
    // Copies the whole path from its first step, whichever step is on show.
    clipboard.SetText(filter.PathText());
}
