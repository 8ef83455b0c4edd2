/*
 * Edits the editor's action-part definitions in a modal dialog that works straight on the
 * process-wide table. The tree's items carry pointers to the records; selecting one sets current,
 * ShowActionPart copies that record into the controls and StoreActionPart copies the controls
 * back. The action-part file is written by Save, while a confirmed Cancel reads it again to drop
 * what was changed. Each step that adds, removes or swaps records rebuilds the tree through
 * FillLists, because the old pointers no longer fit. Which controls can be used is worked out from
 * rules before each drawing.
 */
#include "structure_dialogs/DlgAdminActionParts.h"

#include "application/EditorUiScale.h"
#include "application/GuiLanguageTable.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "datalayer/DefinitionFiles.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/EditorUtilities.h"
#include "datalayer/SchemaQueries.h"
#include "datalayer/TDefinitionNode.h"
#include "datalayer/ValidLinks.h"
#include "objectlists/TesObjectList.h"
#include "platform/Log.h"
#include "platform/TConfigFile.h"
#include "structure_dialogs/ActionPartAdminHooks.h"
#include "structure_dialogs/DlgValidLinks.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/Spinner.h"
#include "ui/toolkit/StaticBox.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/UiScale.h"
#include "window/Toolbar.h"
#include "window/TreeView.h"

#include <algorithm>

namespace {

// A button's index is the code written as "control", so the order must stay: 0 and 1 work with a
// range, 3 and 4 with a list of values.
const char* const kIntegerControls[6] = {"SpinCtrl", "Slider", "CheckBox", "Radio", "List", "Direction"};
const char* const kLinkControls[3] = {"LinkCtrl", "ComboBox", "TextCtrl"};

// A message box whose buttons read in the editor's language: the captions
// are process-wide and nothing else may have set them yet.
MessageDialog* EditorMessageBox(const std::string& message, const std::string& title, bool yesNo) {
    SetDialogButtonTexts(tr("OK"), tr("ButtonYes"), tr("ButtonNo"));
    return new MessageDialog(message, title, yesNo);
}
// The index of a path kind is stored as "filter"; a string kind is stored as its index plus one,
// since 0 there means that the string is not used.
const char* const kPathKinds[3] = {"Graphic", "Sound", "Video"};
const char* const kStringKinds[3] = {"Single Line", "Multi Line", "Script"};
// The index is the stored "use" code: 1 takes both integers as a point, 2 opens the settings of
// the first integer, 3 those of both.
const char* const kIntegerUses[4] = {"Don't use integer 1 && 2", "Use both integers as point", "Use only integer 1",
                                     "Use both integers"};
const char* const kPointDialogs[5] = {"Character position", "Character position (any scene)", "Point on scene",
                                      "Point on scene (any scene)", "Scroll position"};

// Callers use the result without a null check, so a part has to yield a record here for every name
// they ask for.
TDefinitionNode* SubRecord(TDefinitionNode& part, const std::string& name, const char* type) {
    return part.FindChild(name.c_str(), type, &ActionPartTemplates());
}

// Selecting one member clears the others of its set.
template <size_t N> void MakeExclusive(RadioButton* (&set)[N]) {
    // The handlers keep a reference to the array, so it must live as long as its buttons, and all
    // N buttons must exist before this runs.
    for (size_t i = 0; i < N; ++i)
        set[i]->selectHandlers.push_back([&set, i](bool on) {
            // Clearing a button may call its own handler with false; returning here ends the
            // chain.
            if (!on) return;
            for (size_t j = 0; j < N; ++j)
                if (j != i) set[j]->SetSelected(false);
        });
}

// A code outside the set selects none of it.
template <size_t N> void SelectCode(RadioButton* (&set)[N], int32_t code) {
    for (size_t i = 0; i < N; ++i)
        set[i]->SetSelected(int32_t(i) == code);
}

template <size_t N> int32_t SelectedCode(RadioButton* (&set)[N]) {
    for (size_t i = 0; i < N; ++i)
        if (set[i]->IsSelected()) return int32_t(i);
    return -1;
}

template <size_t N> bool AnySelected(RadioButton* (&set)[N], std::initializer_list<int32_t> codes) {
    const int32_t code = SelectedCode(set);
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// One name per line, with a line feed after the last as well; ListValues drops the empty piece
// this leaves, so non-empty names without line feeds come back unchanged.
std::string ListText(const TDefinitionNode& integer) {
    std::string text;
    for (const TDefinitionNode& item : integer.children)
        text += item.name + "\n";
    return text;
}

// Pieces between line feeds; empty ones dropped, the rest as typed.
std::vector<std::string> ListValues(const std::string& text) {
    std::vector<std::string> values;
    size_t start = 0;
    while (start <= text.size()) {
        // Without a further line feed the piece runs to the end of the text, and start then passes
        // the size and ends the loop. "A\n\nB" gives A from 0 to 1, nothing at 2, and B from 3 to
        // 4.
        const size_t end = std::min(text.find('\n', start), text.size());
        if (end > start) values.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return values;
}

// The entry of a command: one condition, ActionPartCommand = command.
bool IsOwnerEntryOf(const ValidLink& rule, int32_t command) {
    const std::vector<TObjFilterCondition>& conditions = rule.ownerFilter.conditions;
    // A rule with further conditions is narrower than the whole command and is not taken for its
    // entry, even when one of them names the command.
    if (conditions.size() != 1) return false;
    const TObjFilterCondition& c = conditions.front();
    return c.kind == TObjFilterCondition::kField && c.fieldId == xn::ActionPartCommand &&
           c.op == TObjFilterCondition::kEqual && c.valueType == 1 && c.intValue == command;
}

// Save writes this path and Cancel reads it back, so both must take it from here.
std::string ActionPartFile() { return EditorFilePath(L"xml/actionParts.xml").ToUtf8(); }

Label* Text(const char* text) { return new Label(text); }

AlignSizer* Row() { return new AlignSizer(0); }

} // namespace

void OpenActionPartAdministration(BaseContainer& root) {
    auto* dialog = new DlgAdminActionParts;
    dialog->ShowModal(&root, nullptr);
    dialog->FitIn(root);
}

// Offered when the settings exist and General/Debug is both read successfully and switched on; a
// failed read counts as off.
bool ActionPartAdministrationOffered() {
    const TConfigFile* settings = GetEditorSettings();
    bool debug = false;
    return settings != nullptr && settings->GetBool(L"General/Debug", debug) && debug;
}

// The value is kept even when no item matches, so a text that the list lacks is shown and later
// stored again instead of being lost. Among equal items the last one ends up selected, as the loop
// runs on.
void TValueComboBox::ShowValue(const std::string& value) {
    unlisted = value;
    SetSelection(-1);
    for (int32_t i = 0; i < GetCount(); ++i)
        if (GetItem(i)->text == value) SetSelection(i);
}

std::string TValueComboBox::StoredValue() const {
    const ComboBoxItem* item = GetSelectedItem();
    return item != nullptr ? item->text : unlisted;
}

const std::string& TValueComboBox::ShownText() const {
    return GetSelectedItem() != nullptr ? ComboBox::ShownText() : unlisted;
}

// Offers the keys of the interface texts, not their translations: the key is what a record stores,
// and FillLists translates a part's name for the tree.
wxLangComboBox::wxLangComboBox() {
    std::vector<std::string> keys;
    GuiTexts().AppendKeys(keys);
    AppendStrings(keys);
    SetWidth(200);
}

// The project's modified flag is noted before the dialog can change anything, for OnCancelClick to
// put back. Either table may be missing: without Groups the names come from the parts alone,
// without ActionParts FillLists shows a notice and every rule turns its control off.
DlgAdminActionParts::DlgAdminActionParts() : Dialog("Action Part Administration") {
    SetRectScaled(0, 0, 1900, 1000);
    if (const TTessarline* data = GetTessarline()) projectWasModified = data->IsModified();
    CreateControls();
    groups = FindDefinitionNode("Groups", ActionPartNodes(), false);
    actionParts = FindDefinitionNode("ActionParts", ActionPartNodes(), false);
    current = nullptr;
    refilling = false;
    FillLists(false);
}

// Leaves a margin on each side and centres the dialog, using width and height as they are after
// the resize. In an area 1000 wide at scale 1, a dialog 1900 wide becomes 968 (1000 - 2 * 16) and
// starts 16 from the area's left edge.
void DlgAdminActionParts::FitIn(BaseContainer& root) {
    const float margin = 16.0f * UiScale();
    const UiRect area = root.DialogArea();
    SetRect({x, y, std::min(width, area.width - 2 * margin), std::min(height, area.height - 2 * margin)});
    UpdateSize();
    x = area.x + 0.5f * (area.width - width);
    y = area.y + 0.5f * (area.height - height);
}

void DlgAdminActionParts::Rule(Component* control, std::function<bool()> rule) {
    enableRules.emplace_back(control, std::move(rule));
}

// The frames are built first, because the rules registered at the end use control pointers that
// PartFrame, LinksFrame, IntegersFrame and SlotFrame fill in.
void DlgAdminActionParts::CreateControls() {
    auto* columns = new AlignSizer(0);
    SetSizer(columns);

    auto* partsFrame = new StaticBox("ActionParts");
    auto* partsColumn = new AlignSizer(1);
    partsFrame->SetSizer(partsColumn);
    auto* toolsRow = Row();
    partsColumn->AddSizer(toolsRow);
    addButton = new Button("&Add");
    addButton->SetTooltip("Create action part");
    addButton->clickHandlers.push_back([this] { OnCreateClick(); });
    partTools = new Toolbar(false, "toolbar");
    removeTool = partTools->AddTool(kToolButton, ToolPicture("toolbar/clear"), "", "Remove action part", 0, false);
    upTool = partTools->AddTool(kToolButton, ToolPicture("toolbar/browseleft"), "", "Move action part up", 0, false);
    downTool = partTools->AddTool(kToolButton, ToolPicture("toolbar/browseright"), "", "Move action part down", 0, false);
    partTools->Handlers(removeTool).push_back([this] { OnRemoveClick(); });
    partTools->Handlers(upTool).push_back([this] { OnMoveUpClick(); });
    partTools->Handlers(downTool).push_back([this] { OnMoveDownClick(); });
    for (int32_t tool : {removeTool, upTool, downTool})
        partTools->EnableCheck(tool) = [this] { return current != nullptr; };
    partTools->EnableLayout();
    toolsRow->Add(addButton);
    toolsRow->Add(partTools);
    tree = new TreeView;
    tree->SetOption(false);
    tree->onSelectionChanged.push_back([this] { OnTreeSelectionChanged(); });
    auto* treePane = new ScrollPane(tree);
    treePane->SetMinSize(300, kUnsetSize);
    partsColumn->Add(treePane, -1, 1);
    columns->Add(partsFrame);

    // Taller than a small screen: the part's frames scroll.
    auto* rightPanel = new Container("");
    auto* right = new AlignSizer(1);
    rightPanel->SetSizer(right);
    columns->Add(new ScrollPane(rightPanel));
    right->Add(PartFrame());
    right->Add(LinksFrame());
    right->Add(IntegersFrame());
    right->Add(SlotFrame("Path", path, kPathKinds));
    right->Add(SlotFrame("String", text, kStringKinds));
    auto* bottom = Row();
    right->AddSizer(bottom);
    okButton = new Button("&OK");
    cancelButton = new Button("&Cancel");
    applyButton = new Button("&Apply");
    okButton->clickHandlers.push_back([this] { OnOkClick(); });
    cancelButton->clickHandlers.push_back([this] { OnCancelClick(); });
    applyButton->clickHandlers.push_back([this] { OnApplyClick(); });
    bottom->Add(okButton);
    bottom->Add(cancelButton);
    bottom->Add(applyButton);

    const auto hasParts = [this] { return actionParts != nullptr; };
    const auto part = [this] { return current != nullptr; };
    Rule(addButton, hasParts);
    Rule(okButton, hasParts);
    for (Component* c : {static_cast<Component*>(idSpinner), static_cast<Component*>(groupBox),
                         static_cast<Component*>(nameBox), static_cast<Component*>(links[0].use),
                         static_cast<Component*>(links[1].use), static_cast<Component*>(useInt3),
                         static_cast<Component*>(path.use), static_cast<Component*>(text.use)})
        Rule(c, part);
    for (RadioButton* use : integersUse)
        Rule(use, part);
    for (TLinkControls& link : links) {
        const auto used = [this, &link] { return current != nullptr && link.use->checked; };
        for (RadioButton* control : link.control)
            Rule(control, used);
        Rule(link.validLinks, used);
    }
    Rule(dialogBox, [this] { return current != nullptr && integersUse[1]->IsSelected(); });
    // The use code decides the first two integers: 2 enables Int 1 alone, 3 enables Int 1 and Int
    // 2, while 0 and 1 enable neither. Int 3 follows its own check box whatever that code is.
    const std::function<bool()> integerUsed[3] = {
        [this] { return current != nullptr && AnySelected(integersUse, {2, 3}); },
        [this] { return current != nullptr && integersUse[3]->IsSelected(); },
        [this] { return current != nullptr && useInt3->checked; }};
    for (int32_t n = 0; n < 3; ++n) {
        TIntegerControls& integer = integers[n];
        // Copied, since the array of tests is local and the rules outlive this method.
        const std::function<bool()> used = integerUsed[n];
        for (RadioButton* control : integer.control)
            Rule(control, used);
        // The range counts for SpinCtrl and Slider, the value list for Radio and List; CheckBox
        // and Direction need neither.
        const auto ranged = [&integer, used] { return used() && AnySelected(integer.control, {0, 1}); };
        Rule(integer.min, ranged);
        Rule(integer.max, ranged);
        Rule(integer.list, [&integer, used] { return used() && AnySelected(integer.control, {3, 4}); });
    }
    for (RadioButton* kind : path.kind)
        Rule(kind, [this] { return current != nullptr && path.use->checked; });
    for (int32_t k = 0; k < 2; ++k)
        Rule(text.kind[k], [this] { return current != nullptr && text.use->checked; });
    applyTools->EnableCheck(applyTool) = part;
    FollowUseInt3();
}

Component* DlgAdminActionParts::PartFrame() {
    auto* frame = new StaticBox("ActionPart");
    auto* row = Row();
    frame->SetSizer(row);
    idSpinner = new Spinner(0, 10000, 0);
    idSpinner->SetPreferredWidth(64);
    groupBox = new TValueComboBox;
    nameBox = new wxLangComboBox;
    applyTools = new Toolbar(false, "toolbar");
    applyTool = applyTools->AddTool(kToolButton, SkinImagePath() + "../png/checked.png", "",
                                    "Write action part, also happen when you end dialog with OK or select another "
                                    "action part.",
                                    0, false);
    applyTools->Handlers(applyTool).push_back([this] { StoreActionPart(); });
    applyTools->EnableLayout();
    row->Add(Text("ID"));
    row->Add(idSpinner);
    row->Add(Text("Group"));
    row->Add(groupBox);
    row->Add(Text("Name"));
    row->Add(nameBox);
    row->Add(applyTools);
    return frame;
}

Component* DlgAdminActionParts::LinksFrame() {
    auto* frame = new StaticBox("Links");
    auto* rows = new AlignSizer(1);
    frame->SetSizer(rows);
    for (int32_t n = 0; n < 2; ++n) {
        TLinkControls& link = links[n];
        auto* row = Row();
        rows->AddSizer(row);
        link.use = new CheckBox(n == 0 ? "Use Link 1" : "Use Link 2");
        link.label = new wxLangComboBox;
        row->Add(link.use);
        row->Add(Text("Label"));
        row->Add(link.label);
        for (int32_t c = 0; c < 3; ++c) {
            link.control[c] = new RadioButton(kLinkControls[c]);
            row->Add(link.control[c]);
        }
        MakeExclusive(link.control);
        link.control[0]->SetSelected(true);
        link.validLinks = new Button("Valid links");
        const int32_t field = n == 0 ? xn::ActionPartLink : xn::ActionPartAltLink;
        link.validLinks->clickHandlers.push_back([this, field] { EditValidLinks(field); });
        row->Add(link.validLinks);
    }
    return frame;
}

Component* DlgAdminActionParts::IntegersFrame() {
    integersFrame = new StaticBox("Integers");
    auto* rows = new AlignSizer(1);
    integersFrame->SetSizer(rows);
    // All four buttons form one set although they end up in different rows, so they are made and
    // tied together before the rows are filled.
    for (int32_t u = 0; u < 4; ++u)
        integersUse[u] = new RadioButton(kIntegerUses[u]);
    MakeExclusive(integersUse);
    integersUse[0]->SetSelected(true);
    rows->Add(integersUse[0]);
    auto* point = Row();
    rows->AddSizer(point);
    pointLabel = new wxLangComboBox;
    dialogBox = new ComboBox;
    for (const char* kind : kPointDialogs)
        dialogBox->Append(kind);
    point->Add(integersUse[1]);
    point->Add(Text("Point label"));
    point->Add(pointLabel);
    point->Add(Text("Dialog"));
    point->Add(dialogBox);
    rows->Add(integersUse[2]);
    rows->Add(integersUse[3]);
    useInt3 = new CheckBox("Use integer 3");
    useInt3->changeHandlers.push_back([this](bool) { FollowUseInt3(); });
    rows->Add(useInt3);
    for (int32_t n = 0; n < 3; ++n)
        rows->Add(IntegerFrame(n));
    return integersFrame;
}

Component* DlgAdminActionParts::IntegerFrame(int32_t n) {
    TIntegerControls& integer = integers[n];
    integer.frame = new StaticBox("Int " + std::to_string(n + 1));
    auto* rows = new AlignSizer(1);
    integer.frame->SetSizer(rows);
    auto* labelRow = Row();
    auto* rangeRow = Row();
    auto* listRow = Row();
    rows->AddSizer(labelRow);
    rows->AddSizer(rangeRow);
    rows->AddSizer(listRow);
    integer.label = new wxLangComboBox;
    labelRow->Add(Text("Label"));
    labelRow->Add(integer.label);
    for (int32_t c = 0; c < 6; ++c) {
        integer.control[c] = new RadioButton(kIntegerControls[c]);
        labelRow->Add(integer.control[c]);
    }
    MakeExclusive(integer.control);
    integer.control[0]->SetSelected(true);
    // Both bounds stay within a 32-bit integer, whose limit is 2147483647. The starting values are
    // replaced as soon as a part is shown.
    integer.min = new Spinner(-2000000000, 2000000000, 0);
    integer.max = new Spinner(-2000000000, 2000000000, 100);
    integer.min->SetPreferredWidth(64);
    integer.max->SetPreferredWidth(64);
    rangeRow->Add(Text("Min./max. Value"));
    rangeRow->Add(integer.min);
    rangeRow->Add(Text(" - "));
    rangeRow->Add(integer.max);
    integer.list = new TextBox;
    integer.list->SetMultiLine(true);
    integer.list->SetMinSize(300, 100);
    listRow->Add(Text("List Values"));
    listRow->Add(integer.list);
    return integer.frame;
}

Component* DlgAdminActionParts::SlotFrame(const char* caption, TSlotControls& slot, const char* const (&kinds)[3]) {
    auto* frame = new StaticBox(caption);
    auto* row = Row();
    frame->SetSizer(row);
    slot.use = new CheckBox("Use");
    slot.label = new wxLangComboBox;
    row->Add(slot.use);
    row->Add(Text("Label"));
    row->Add(slot.label);
    for (int32_t k = 0; k < 3; ++k) {
        slot.kind[k] = new RadioButton(kinds[k]);
        row->Add(slot.kind[k]);
    }
    MakeExclusive(slot.kind);
    slot.kind[0]->SetSelected(true);
    return frame;
}

// Hides the Int 3 frame unless a part is selected and uses it; the layout has to be redone because
// the space it takes changes.
void DlgAdminActionParts::FollowUseInt3() {
    integers[2].frame->SetVisible(current != nullptr && useInt3->checked);
    integersFrame->SetNeedsLayout();
}

void DlgAdminActionParts::UpdateEnabledStates() {
    for (auto& [control, rule] : enableRules)
        control->SetEnabled(rule());
}

// The rules are evaluated anew for each drawing, so handlers that change a check box or a
// selection need not update any enabled state themselves.
void DlgAdminActionParts::Draw() {
    UpdateEnabledStates();
    Dialog::Draw();
}

// Copies the current record into the controls, with a default for absent fields. Without a current
// record the controls keep their last contents.
void DlgAdminActionParts::ShowActionPart() {
    if (current == nullptr) return;
    TDefinitionNode& part = *current;
    idSpinner->SetValue(part.GetInt("id", 0));
    groupBox->ShowValue(part.GetString("group", ""));
    nameBox->ShowValue(part.name);
    TDefinitionNode* use = SubRecord(part, "integers", "integers");
    SelectCode(integersUse, use->GetInt("use", 0));
    // Assigning checked runs no handler, which is why OnTreeSelectionChanged calls FollowUseInt3
    // after this method.
    useInt3->checked = use->GetBool("useint3", false);
    pointLabel->ShowValue(use->GetString("pointlabel", ""));
    dialogBox->SetSelection(use->GetInt("pointdialog", 0));
    for (int32_t n = 0; n < 2; ++n) {
        TDefinitionNode* link = SubRecord(part, "link" + std::to_string(n + 1), "link");
        links[n].use->checked = link->GetBool("use", false);
        links[n].label->ShowValue(link->GetString("label", ""));
        SelectCode(links[n].control, link->GetInt("control", 0));
    }
    for (int32_t n = 0; n < 3; ++n) {
        TDefinitionNode* integer = SubRecord(part, "integer" + std::to_string(n + 1), "integer");
        integers[n].label->ShowValue(integer->GetString("label", ""));
        SelectCode(integers[n].control, integer->GetInt("control", 0));
        integers[n].min->SetValue(integer->GetInt("min", 0));
        integers[n].max->SetValue(integer->GetInt("max", 0));
        integers[n].list->SetText(ListText(*integer));
    }
    TDefinitionNode* pathRecord = SubRecord(part, "path", "path");
    path.use->checked = pathRecord->GetBool("use", false);
    path.label->ShowValue(pathRecord->GetString("label", ""));
    SelectCode(path.kind, pathRecord->GetInt("filter", 0));
    TDefinitionNode* stringRecord = SubRecord(part, "string", "string");
    // One number holds both the use and the kind: 0 is unused, 1 to 3 are the kinds. A stored 2
    // ticks the box and selects index 1, Multi Line; a stored 0 gives index -1 and selects
    // nothing.
    const int32_t kind = stringRecord->GetInt("use", 0);
    text.use->checked = kind != 0;
    text.label->ShowValue(stringRecord->GetString("label", ""));
    SelectCode(text.kind, kind - 1);
}

// The counterpart of ShowActionPart, field by field; what is read there under one name has to be
// written here under the same one. It changes the table in memory, not the file.
void DlgAdminActionParts::StoreActionPart() {
    if (current == nullptr) return;
    TDefinitionNode& part = *current;
    part.SetInt("id", idSpinner->GetValue());
    part.SetString("group", groupBox->StoredValue().c_str());
    part.name = nameBox->StoredValue();
    TDefinitionNode* use = SubRecord(part, "integers", "integers");
    // A stored code with no button, say 7, shows as no selection, and SelectedCode gives -1. The
    // record then keeps its 7 instead of losing it to a default.
    if (const int32_t code = SelectedCode(integersUse); code >= 0) use->SetInt("use", code);
    use->SetBool("useint3", useInt3->checked);
    use->SetString("pointlabel", pointLabel->StoredValue().c_str());
    if (dialogBox->GetSelection() >= 0) use->SetInt("pointdialog", dialogBox->GetSelection());
    for (int32_t n = 0; n < 2; ++n) {
        TDefinitionNode* link = SubRecord(part, "link" + std::to_string(n + 1), "link");
        link->SetBool("use", links[n].use->checked);
        link->SetString("label", links[n].label->StoredValue().c_str());
        if (const int32_t code = SelectedCode(links[n].control); code >= 0) link->SetInt("control", code);
    }
    for (int32_t n = 0; n < 3; ++n) {
        TDefinitionNode* integer = SubRecord(part, "integer" + std::to_string(n + 1), "integer");
        integer->SetString("label", integers[n].label->StoredValue().c_str());
        if (const int32_t code = SelectedCode(integers[n].control); code >= 0) integer->SetInt("control", code);
        integer->SetInt("min", integers[n].min->GetValue());
        integer->SetInt("max", integers[n].max->GetValue());
        // The items are made afresh from the text, so removed, reordered and added lines need no
        // matching to the old children.
        integer->children.clear();
        for (const std::string& value : ListValues(integers[n].list->GetText()))
            integer->children.push_back(TDefinitionNode(value.c_str(), "listitem", ActionPartTemplates()));
    }
    TDefinitionNode* pathRecord = SubRecord(part, "path", "path");
    pathRecord->SetBool("use", path.use->checked);
    pathRecord->SetString("label", path.label->StoredValue().c_str());
    if (const int32_t code = SelectedCode(path.kind); code >= 0) pathRecord->SetInt("filter", code);
    TDefinitionNode* stringRecord = SubRecord(part, "string", "string");
    stringRecord->SetString("label", text.label->StoredValue().c_str());
    const int32_t kind = SelectedCode(text.kind);
    // The reverse of the reading in ShowActionPart: Script, index 2, is stored as 3, and a cleared
    // box or a missing selection as 0.
    stringRecord->SetInt("use", text.use->checked && kind >= 0 ? kind + 1 : 0);
}

// The groups of "Groups" in order, then any group a part names that is
// none of them, so that every part is listed and can be edited; partGroups
// receives the index of each part's group.
std::vector<std::string> DlgAdminActionParts::GroupNames(std::vector<size_t>& partGroups) const {
    // With the groups G1 and G2 and parts in G2, G2 and X, the names become G1, G2, X and the
    // indexes 1, 1, 2.
    std::vector<std::string> names;
    if (groups != nullptr)
        for (const TDefinitionNode& group : groups->children)
            names.push_back(group.name);
    partGroups.clear();
    size_t at = 0;
    for (const TDefinitionNode& part : actionParts->children) {
        const char* group = part.GetString("group", "");
        // The table lists a group's parts together: most parts share the
        // group of the part before.
        if (at >= names.size() || names[at] != group) {
            at = 0;
            while (at < names.size() && names[at] != group) ++at;
            if (at == names.size()) names.push_back(group);
        }
        partGroups.push_back(at);
    }
    return names;
}

// Rebuilds the tree and the group box from the records. While refilling is set,
// OnTreeSelectionChanged ignores selection changes that the rebuild causes; every way out has to
// clear it again. With keepCurrent the caller vouches that current is null or points at a record
// in the present list.
void DlgAdminActionParts::FillLists(bool keepCurrent) {
    refilling = true;
    tree->DeleteAllItems();
    if (!keepCurrent) current = nullptr;
    if (actionParts == nullptr) {
        current = nullptr;
        // During construction the dialog has no base yet, so Over places this notice on the
        // window's root.
        ShowNotice("Keine Aktionsteile verfuegbar, XML-Datei fehlerhaft?", "Wir haben ein Problem...");
        FollowUseInt3();
        refilling = false;
        return;
    }
    std::vector<size_t> partGroups;
    const std::vector<std::string> names = GroupNames(partGroups);
    groupBox->Clear();
    groupBox->AppendStrings(names);
    groupBox->SetSelection(names.empty() ? -1 : 0);
    std::vector<TreeItem*> groupItems;
    // groupItems runs parallel to names, so an index from partGroups finds the item of the part's
    // group. Group items carry no record.
    for (const std::string& name : names)
        groupItems.push_back(tree->AppendItem(tree->GetRoot(), name, -1, nullptr));
    TreeItem* currentGroup = nullptr;
    TDefinitionList& parts = actionParts->children;
    for (size_t i = 0; i < parts.size(); ++i) {
        // The item stores the record's address, which may go stale as soon as the list is changed.
        tree->AppendItem(groupItems[partGroups[i]], TranslateText(parts[i].name), -1, &parts[i]);
        if (&parts[i] == current) currentGroup = groupItems[partGroups[i]];
    }
    if (currentGroup != nullptr) {
        tree->Expand(currentGroup, false);
        // Items were added with translated names, so the name is translated here too before the
        // texts are compared.
        const std::string shown = TranslateText(current->name);
        for (TreeItem* item : currentGroup->children)
            if (item->text == shown) {
                tree->Select(item);
                break;
            }
    }
    FollowUseInt3();
    refilling = false;
}

void DlgAdminActionParts::SelectActionPart(const std::string& group, int32_t id) {
    TreeItem* root = tree->GetRoot();
    if (root == nullptr) return;
    for (TreeItem* groupItem : root->children) {
        if (groupItem->text != group) continue;
        tree->Expand(groupItem, false);
        for (TreeItem* item : groupItem->children) {
            auto* part = static_cast<TDefinitionNode*>(item->data);
            if (part == nullptr || part->GetInt("id", 0) != id) continue;
            tree->Select(item);
            OnTreeSelectionChanged();
            return;
        }
        return;
    }
}

void DlgAdminActionParts::OnTreeSelectionChanged() {
    if (refilling) return;
    TreeItem* selected = tree->GetSelection();
    // A group item carries a null record, so choosing one clears current and turns off the rules
    // that need a part.
    current = selected != nullptr ? static_cast<TDefinitionNode*>(selected->data) : nullptr;
    ShowActionPart();
    FollowUseInt3();
}

void DlgAdminActionParts::OnCreateClick() {
    if (actionParts == nullptr) return;
    // The name is copied before the new record goes in, since that may move the records and leave
    // current pointing at an old place. With no part selected the new one goes to "new actions",
    // which GroupNames lists even if Groups lacks it.
    const std::string group = current != nullptr ? current->GetString("group", "") : "new actions";
    actionParts->children.push_back(TDefinitionNode("newActionPart", "actionpart", ActionPartTemplates()));
    current = &actionParts->children.back();
    current->SetString("group", group.c_str());
    FillLists(true);
    ShowActionPart();
    idSpinner->SetFocus();
}

void DlgAdminActionParts::OnRemoveClick() {
    if (current == nullptr || actionParts == nullptr) return;
    // Copied first: the record that holds the name is about to be erased.
    const std::string group = current->GetString("group", "");
    TDefinitionList& parts = actionParts->children;
    // The current record itself: a name or an id may be shared by several.
    const auto at = std::find_if(parts.begin(), parts.end(), [this](const TDefinitionNode& part) { return &part == current; });
    if (at == parts.end()) return;
    parts.erase(at);
    current = nullptr;
    // Removing moves the later records: the items are made anew.
    FillLists(false);
    // Opens the group again after the rebuild. If the last part of a group outside Groups was
    // removed, no item matches and nothing opens.
    for (TreeItem* groupItem : tree->GetRoot()->children)
        if (groupItem->text == group) tree->Expand(groupItem, false);
}

// Swaps the part with the nearest one of the same group in the given direction, passing over parts
// of other groups. In the order A1, B1, A2, moving A2 up gives A2, B1, A1; B1 stays where it was.
// Returns whether anything was swapped.
bool DlgAdminActionParts::MovePart(bool up) {
    if (current == nullptr || actionParts == nullptr) return false;
    const std::string group = current->GetString("group", "");
    const int32_t id = current->GetInt("id", 0);
    TDefinitionList& parts = actionParts->children;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].GetInt("id", 0) != id) continue;
        size_t mate = i;
        if (up) {
            // The test comes before the decrement, so j runs from i - 1 down to 0 without the
            // unsigned index wrapping inside the body; for i = 0 the body does not run.
            for (size_t j = i; j-- > 0;)
                if (group == parts[j].GetString("group", "")) {
                    mate = j;
                    break;
                }
        } else {
            for (size_t j = i + 1; j < parts.size(); ++j)
                if (group == parts[j].GetString("group", "")) {
                    mate = j;
                    break;
                }
        }
        // mate still equals i when no part of the group lies in that direction, as with the first
        // one moving up.
        if (mate == i) continue;
        std::swap(parts[i], parts[mate]);
        // The swap exchanged the contents of two places, so an address kept from before now
        // belongs to another part. It is dropped, and the moved part is found again by group and
        // id.
        current = nullptr;
        FillLists(true);
        SelectActionPart(group, id);
        return true;
    }
    return false;
}

void DlgAdminActionParts::OnMoveUpClick() { MovePart(true); }

void DlgAdminActionParts::OnMoveDownClick() { MovePart(false); }

// Message boxes and the valid-links dialog stand over the dialog's base,
// or over the window's root before the dialog is shown.
BaseContainer* DlgAdminActionParts::Over() {
    return GetBaseContainer() != nullptr ? GetBaseContainer() : GlobalRootContainer();
}

void DlgAdminActionParts::ShowNotice(const std::string& message, const std::string& title) {
    BaseContainer* base = Over();
    if (base == nullptr) return;
    EditorMessageBox(message, title, false)->ShowModal(base, nullptr);
}

bool DlgAdminActionParts::Save() {
    // Edits still in the controls go into the record first, so saving needs no click on the write
    // tool before.
    StoreActionPart();
    bool written = false;
    // written stays false unless the writer runs and succeeds. It is captured by reference, so the
    // hook has to call the writer before returning, not later.
    WriteWithoutPluginDeclarations([&written] {
        written = WriteDefinitionFile(ActionPartNodes(), ActionPartTemplates(), wxString::FromStdString(ActionPartFile()));
    });
    if (!written) {
        ShowNotice(tr("#MsgActionPartsNotSaved"), "Information");
        return false;
    }
    ShowNotice("File \"actionparts.xml\" saved.", "Information");
    return true;
}

void DlgAdminActionParts::OnOkClick() {
    // After a failed save the dialog stays open with the edits still in it.
    if (Save()) Close(1);
}

void DlgAdminActionParts::OnApplyClick() { Save(); }

void DlgAdminActionParts::OnCancelClick() {
    BaseContainer* base = Over();
    if (base == nullptr) return;
    MessageDialog* question =
        EditorMessageBox("You will lose all your changes! Really cancel?", "Are you sure?", true);
    question->ShowModal(base, [this](char answer) {
        if (answer != 1) return;
        // A file that cannot be read must not leave the editor without its
        // definitions: the table is replaced only by a whole reading.
        TDefinitionList nodes, structures;
        if (LoadDefinitionFile(nodes, structures, ActionPartFile().c_str())) {
            // Nodes and templates are replaced as a pair, as both came from the same reading; the
            // plug-ins declare after that, or their entries would be overwritten.
            ActionPartNodes() = std::move(nodes);
            ActionPartTemplates() = std::move(structures);
            DeclarePluginsAgain();
        } else if (GetLogLevel() >= 0) {
            Log(0, L"Failed to load 'xml/actionParts.xml'; the definitions stay as they are");
        }
        // Cleared whether or not the file was read, since after a replacement it would point into
        // the old table.
        current = nullptr;
        if (TTessarline* data = GetTessarline()) data->SetModified(projectWasModified);
        Close(0);
    });
}

void DlgAdminActionParts::EditValidLinks(int32_t field) {
    BaseContainer* base = Over();
    if (base == nullptr) return;
    // The command comes from the ID field, so a changed number counts even before it is written to
    // the record.
    const int32_t command = idSpinner->GetValue();
    TTesObjFilterPairArray& rules = GetValidLinks(eActionParts, field);
    // A pointer, because the entry is either found in the list or appended to it; SetEntry then
    // receives the element in the list itself.
    ValidLink* entry = nullptr;
    for (ValidLink& rule : rules)
        if (IsOwnerEntryOf(rule, command)) {
            entry = &rule;
            break;
        }
    if (entry == nullptr) {
        ValidLink rule;
        // IsOwnerEntryOf has to recognise what is built here, a single condition on the command,
        // or the next call would add another entry.
        rule.ownerFilter.ResetTo(GetTessarline(), eActionParts, false);
        rule.ownerFilter.AddIntCondition(xn::ActionPartCommand, 0, command);
        ValidLinkVectorPushBack(rules, rule);
        // Taken after the insertion, which may have moved the list's elements.
        entry = &rules.back();
    }
    auto* dialog = new DlgValidLinks;
    const std::string fieldName = GetFieldName(field).ToUtf8();
    dialog->SetTitle("\"Valid links\" fuer das Datenfeld \"" + fieldName + "\" (Command " + std::to_string(command) +
                     ").");
    dialog->SetEntry(*entry);
    // The file is written when the dialog ends with 1. As in Save, the flag starts false, so a
    // write that did not run counts as failed.
    dialog->ShowModal(base, [](char result) {
        if (result != 1) return;
        bool saved = false;
        WriteWithoutPluginDeclarations([&saved] { saved = SaveValidLinks(EditorFilePath(L"xml/validlinks.xml")); });
        if (saved && GetLogLevel() > 1) Log(2, L"Successfully saved 'xml\\validlinks.xml'.");
        if (!saved && GetLogLevel() >= 0) Log(0, L"Failed to save 'xml\\validlinks.xml'.");
    });
}
