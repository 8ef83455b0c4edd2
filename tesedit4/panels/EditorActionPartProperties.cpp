/*
 * Edits one action part: the command box picks its command, and the definition of that command
 * decides which parameter rows appear. The controls are built once; ShowParameters then shows and
 * binds those the definition asks for and unbinds the rest, because several of them stand for the
 * same field. A new command goes through SetActionPartCommand, which resets the fields, renames
 * the part and lays the rows out again by way of SetObject. Writes from the parameter controls
 * rename the part as well.
 */
#include "panels/EditorActionPartProperties.h"
#include "commands/CommandGroup.h"
#include "datalayer/EditCommand.h"

#include "application/EditorUiScale.h"
#include "application/LuaIndexThread.h"
#include "commands/GeneratedNames.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "datalayer/ActionDefinitions.h"
#include "datalayer/ActionLabels.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/TDataLink.h"
#include "datalayer/TDefinitionNode.h"
#include "datalayer/TTesObjFilter.h"
#include "fieldcontrols/ActionCommandSelector.h"
#include "fieldcontrols/TesColorCtrl.h"
#include "fieldcontrols/TesLangTextCtrl.h"
#include "fieldcontrols/TesLinkCtrl.h"
#include "fieldcontrols/TesPathCtrl.h"
#include "fieldcontrols/TesScriptCtrl.h"
#include "lua/ObjectReferences.h"
#include "orlin/services/LuaLangInterface.h"
#include "platform/Log.h"
#include "platform/TConfigFile.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/GridSizer.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ScrollPane.h"
#include "window/TesCheckBox.h"
#include "window/TesComboBox.h"
#include "window/TesDirectionCtrl.h"
#include "window/TesFaderCtrl.h"
#include "window/TesLinkComboBox.h"
#include "window/TesRadioButton.h"
#include "window/TesSpinCtrl.h"
#include "window/TesTextCtrl.h"

#include <algorithm>
#include <string>

namespace {

constexpr int32_t kGridFlag = 2;
constexpr int32_t kPauseCommand = 30;
constexpr int32_t kShowTextCommand = 23;

// The static sits inside the function so that it exists at the first call, even one made while
// other statics are still being set up.
TActionPartPickers& Pickers() {
    static TActionPartPickers pickers;
    return pickers;
}

ActionPartBlocksMaker& BlocksMaker() {
    static ActionPartBlocksMaker maker;
    return maker;
}

// Callers must lay out the returned control's widget, since a maker may supply something that is
// not itself a component.
TesControl* MakeBlocksControl() {
    if (BlocksMaker()) return BlocksMaker()();
    return new TesLinkComboBox;
}

std::string Picture(const char* name) { return SkinImagePath() + name; }

// The commands whose sound preview plays with the part's two integers.
bool IsSpecialCommandId(int32_t command) {
    return command == 24 || command == 59 || command == 72 || command == 166;
}

TDefinitionNode* ActionPartsNode() { return FindDefinitionNode("ActionParts", ActionPartNodes(), false); }

std::string Tr(const TDefinitionNode* element, const char* attribute) {
    return tr(element != nullptr ? element->GetString(attribute, "") : "");
}

// Half a thousand is the answer when there are no editor settings.
int32_t DefaultPause() {
    int value = 500;
    if (TConfigFile* settings = GetEditorSettings()) settings->GetInt(L"General/DefaultPause", value);
    return value;
}

bool VolumesInPercent() {
    int value = 0;
    if (TConfigFile* settings = GetEditorSettings()) settings->GetInt(L"General/ShowVolumesInPercent", value);
    return value != 0;
}

} // namespace

void SetActionPartPickers(TActionPartPickers pickers) { Pickers() = std::move(pickers); }
const TActionPartPickers& ActionPartPickers() { return Pickers(); }
void SetActionPartBlocksMaker(ActionPartBlocksMaker maker) { BlocksMaker() = std::move(maker); }

// The order matters: hiding and registering dereference the controls, so they have to be created
// first. The command box is registered here once and stays bound, while the parameter controls are
// bound and unbound for each command.
EditorActionPartProperties::EditorActionPartProperties() {
    CreateControls();
    HideAllParameters();
    FillCommandBox();
    // A row's value is the id stored with it and not its position, because group headings shift
    // the rows.
    commandBox->useClientData = true;
    commandBox->SetFlags(0);
    link1Text->SetMode(0);
    link2Text->SetMode(0);
    // These boxes write to the part's integer fields.
    for (IntRow& row : ints) row.check->boolMode = false;
    RegisterControl(commandBox, xn::ActionPartCommand);
    // The command box is left out: its choice is handled by OnCommandChosen, which renames the
    // part itself.
    for (TesControl* control : ParameterControls())
        control->SetAfterWrite([this](TTesObjRef part) { AfterParameterWrite(part); });
}

void EditorActionPartProperties::CreateControls() {
    auto* top = new AlignSizer(1);
    SetSizer(top);
    auto* grid = new GridSizer;
    top->AddSizer(grid, 0, 1);
    int32_t row = 0;
    // Puts the label into the current row without moving on; the control added after it advances
    // the row. A label must therefore come before its control.
    const auto label = [&](const char* key) {
        auto* l = new Label(tr(key));
        grid->AddAt(l, row, 0, kGridFlag);
        return l;
    };

    label("ActionPartCommand");
    auto* commandRow = new AlignSizer(0);
    grid->AddSizerAt(commandRow, row++, 1, kGridFlag);
    commandBox = new TesComboBox;
    selectButton = new Bitmap(Picture("toolbar/select_actionpart.png"), "");
    zoomButton = new Bitmap(Picture("toolbar/zoomin.png"), "");
    commandRow->Add(commandBox, 0);
    commandRow->Add(selectButton, 1);
    commandRow->Add(zoomButton, 2);
    commandBox->selectionHandlers.push_back([this](int32_t index) { OnCommandChosen(index); });
    selectButton->clickHandlers.push_back([this] { DoSelectActionCommand(); });

    pathLabel = label("VActionPartPath");
    path = new TesPathCtrl(0);
    grid->AddAt(path, row++, 1, kGridFlag);

    link1Label = label("VActionPartLink");
    auto* link1Row = new AlignSizer(0);
    grid->AddSizerAt(link1Row, row++, 1, kGridFlag);
    link1Field = new TesLinkCtrl;
    link1Combo = new TesLinkComboBox;
    // Four controls for the same link share this area: three in this cell and the text control in
    // a row of its own further down. At most one of them is bound at a time.
    link1Blocks = MakeBlocksControl();
    link1Row->Add(link1Field, 0, 1);
    link1Row->Add(link1Combo, 1, 1);
    link1Row->Add(link1Blocks->widget, 2, 1);

    link2Label = label("VActionPartAltLink");
    auto* link2Row = new AlignSizer(0);
    grid->AddSizerAt(link2Row, row++, 1, kGridFlag);
    link2Field = new TesLinkCtrl;
    link2Combo = new TesLinkComboBox;
    link2Text = new TesLangTextCtrlEx(0);
    link2Row->Add(link2Field, 0, 1);
    link2Row->Add(link2Combo, 1, 1);
    link2Row->Add(link2Text, 2, 1);

    link1TextLabel = label("VActionPartLink");
    link1Text = new TesLangTextCtrlEx(0);
    grid->AddAt(link1Text, row++, 1, kGridFlag);

    BuildIntRow(ints[0], xn::ActionPartInt, 0, 5, grid, row++, "VActionPartInt");

    // The point writes the same two fields as the first two integer rows. ShowParameters keeps
    // them apart, as it shows the point for a use of 1 and the integer rows only from 2 up.
    pointLabel = label("ActionPartPoint");
    auto* pointRow = new AlignSizer(0);
    grid->AddSizerAt(pointRow, row++, 1, kGridFlag);
    pointX = new TesSpinCtrl(-10000, 10000, 0);
    pointY = new TesSpinCtrl(-10000, 10000, 0);
    pointButton = new Bitmap(Picture("toolbar/selectpos.png"), "");
    pointButton->SetTooltip(tr("ActionPartSelectPositionTip"));
    pointButton->clickHandlers.push_back([this] { OnSelectPointClick(); });
    pointRow->Add(pointX, 0);
    pointRow->Add(pointY, 1);
    pointRow->Add(pointButton, 2);

    BuildIntRow(ints[1], xn::ActionPartAltInt, 1, 4, grid, row++, "ActionPartInt2");
    BuildIntRow(ints[2], xn::ActionPartAltInt2, 2, 4, grid, row++, "ActionPartInt3");

    // The string has three rows for one field: this cell holds the single line, both link controls
    // and the choice, while wrapped text and script each get a row with their own pane.
    stringLabels[0] = label("VActionPartString");
    auto* stringCell = new AlignSizer(1);
    grid->AddSizerAt(stringCell, row++, 1, kGridFlag);
    lineText = new TesTextCtrl;
    lineText->SetSingleLine(true);
    linePane = new ScrollPane(lineText);
    stringLinkCombo = new TesLinkComboBox;
    stringLinkField = new TesLinkCtrl;
    stringChoice = new TesComboBox;
    stringCell->Add(linePane, 0, 1);
    stringCell->Add(stringLinkCombo, 1, 1);
    stringCell->Add(stringLinkField, 2, 1);
    stringCell->Add(stringChoice, 3, 1);

    stringLabels[1] = label("VActionPartString");
    wrappedText = new TesTextCtrl;
    wrappedText->SetMultiLine(true);
    wrappedPane = new ScrollPane(wrappedText);
    grid->AddAt(wrappedPane, row++, 1, kGridFlag);

    // A script part's Lua, with its language service's colours, words and
    // breakpoints.
    stringLabels[2] = label("VActionPartString");
    scriptText = new TesScriptCtrl;
    scriptText->SetLangInterface(std::make_unique<LuaLangInterface>(scriptText, &EditorLuaGlobalIndex(), GetTessarline()));
    scriptPane = new ScrollPane(scriptText);
    grid->AddAt(scriptPane, row++, 1, kGridFlag);
}

void EditorActionPartProperties::UpdateSize() {
    // Layout comes first because it settles the panel's width and the box's x used below. A width
    // of 300 with the box at 120 leaves 180 for the text; the lower limit of 0 covers a panel
    // narrower than x.
    TesEditor::UpdateSize();
    // A flag's label ("In the background (the action goes on)") is longer
    // than a narrow panel's column: it breaks into lines that end at the
    // panel's edge.
    for (IntRow& row : ints)
        if (row.check->IsVisible()) row.check->SetWrapWidth(std::max(0.0f, width - row.check->x));
}

// Builds every control the row may need; ShowIntRow later picks one. The value of which decides
// the extras: row 0 gets a fader, row 2 a colour control, and row 1 neither, so users of those two
// pointers must test them for null.
void EditorActionPartProperties::BuildIntRow(IntRow& row, int32_t field, int32_t which, int32_t radioCount,
                                             GridSizer* grid, int32_t gridRow, const char* key) {
    row.field = field;
    row.label = new Label(tr(key));
    grid->AddAt(row.label, gridRow, 0, kGridFlag);
    auto* column = new AlignSizer(1);
    grid->AddSizerAt(column, gridRow, 1, kGridFlag);
    auto* controls = new AlignSizer(0);
    column->AddSizer(controls, 0);
    row.spin1 = new TesSpinCtrl(0, 100, 0);
    row.spin2 = new TesSpinCtrl(0, 100, 0);
    row.check = new TesCheckBox("");
    row.combo = new TesComboBox;
    row.direction = new TesDirectionCtrl;
    row.direction->SetMinSize(60, 60);
    int32_t at = 0;
    controls->Add(row.spin1, at++);
    controls->Add(row.spin2, at++);
    controls->Add(row.check, at++);
    if (which == 0) {
        // The volume setting is read once, at construction; a later change of it does not reach
        // this fader.
        row.fader = new TesFaderCtrl(!VolumesInPercent());
        controls->Add(row.fader, at++);
    }
    controls->Add(row.combo, at++);
    controls->Add(row.direction, at++);
    if (which == 2) {
        row.color = new TesColorCtrl;
        controls->Add(row.color, at++);
    }
    auto* radios = new AlignSizer(0);
    column->AddSizer(radios, 1);
    // The count is an upper limit: a definition with more children than radio buttons shows only
    // the first ones.
    for (int32_t i = 0; i < radioCount; ++i) {
        row.radios.push_back(new TesRadioButton("Radiobutton"));
        radios->Add(row.radios.back(), i);
    }
}

// A heading is added whenever the group differs from that of the node before, so nodes of one
// group must stand together in the definitions or the heading repeats. Groups A, A, B give two
// headings. Leading nodes without a group get none.
void EditorActionPartProperties::FillCommandBox() {
    TDefinitionNode* parts = ActionPartsNode();
    if (parts == nullptr) return;
    std::string group;
    for (const TDefinitionNode& child : parts->children) {
        const std::string childGroup = child.GetString("group", "");
        if (childGroup != group) {
            commandBox->Append("----- " + tr("Group") + childGroup + " -----", IntClientData(kCommandSeparator));
            group = childGroup;
        }
        commandBox->Append(tr(child.name.c_str()), IntClientData(child.GetInt("id", 0)));
    }
}

// Everything that can be bound to a parameter field. A control missing here would stay bound when
// the command changes and would get neither the rename after a write nor the write-on-change
// switch. The command box is absent on purpose, as it outlives each command's rows.
std::vector<TesControl*> EditorActionPartProperties::ParameterControls() const {
    std::vector<TesControl*> out = {path,       link1Field, link1Combo,  link1Blocks,     link2Field,
                                    link2Combo, link2Text,  link1Text,   pointX,          pointY,
                                    lineText,   wrappedText, scriptText, stringLinkCombo, stringLinkField,
                                    stringChoice};
    for (const IntRow& row : ints) {
        for (TesControl* c : std::initializer_list<TesControl*>{row.spin1, row.spin2, row.check, row.combo,
                                                                row.direction})
            out.push_back(c);
        if (row.fader != nullptr) out.push_back(row.fader);
        if (row.color != nullptr) out.push_back(row.color);
        for (TesRadioButton* radio : row.radios) out.push_back(radio);
    }
    return out;
}

// The visible counterpart of ParameterControls: it also has the labels and the point button, and
// lists the panes in place of the text controls inside them. A new parameter control usually needs
// an entry in both.
std::vector<Component*> EditorActionPartProperties::ParameterComponents() const {
    std::vector<Component*> out = {pathLabel,  path,        link1Label,  link1Field,      link1Combo,
                                   link1Blocks->widget, link2Label, link2Field,  link2Combo,      link2Text,
                                   link1TextLabel, link1Text, pointLabel, pointX,         pointY,
                                   pointButton, linePane,   stringLinkCombo, stringLinkField, stringChoice,
                                   wrappedPane, scriptPane, stringLabels[0], stringLabels[1], stringLabels[2]};
    for (const IntRow& row : ints) {
        for (Component* c : std::initializer_list<Component*>{row.label, row.spin1, row.spin2, row.check, row.combo,
                                                              row.direction})
            out.push_back(c);
        if (row.fader != nullptr) out.push_back(row.fader);
        if (row.color != nullptr) out.push_back(row.color);
        for (TesRadioButton* radio : row.radios) out.push_back(radio);
    }
    return out;
}

bool EditorActionPartProperties::IsRegistered(const TesControl* control) const {
    return std::find(controls.begin(), controls.end(), control) != controls.end();
}

void EditorActionPartProperties::Show(Component* c, bool visible) { c->SetVisible(visible); }

// Controls are reused from one command to the next, so one that is not wanted must be unregistered
// and not just hidden.
void EditorActionPartProperties::Bind(TesControl* control, bool on, int32_t field) {
    if (on)
        RegisterControl(control, field);
    else
        UnregisterControl(control);
}

void EditorActionPartProperties::HideAllParameters() {
    for (Component* c : ParameterComponents()) c->SetVisible(false);
}

// Changes this one bit and keeps the controls' other flags.
void EditorActionPartProperties::SetWriteOnChange(bool on) {
    for (TesControl* control : ParameterControls()) {
        const uint32_t f = on ? (control->flags | TesControl::kWriteOnChange) : (control->flags & ~TesControl::kWriteOnChange);
        control->flags = f;
    }
}

// Shows the control that the element's kind names and binds it alone to the row's field. The
// element must not be null, even for a hidden row; ShowParameters checks that beforehand.
void EditorActionPartProperties::ShowIntRow(IntRow& row, bool shown, TDefinitionNode* element) {
    const int32_t kind = element->GetInt("control", 0);
    const std::string text = Tr(element, "label");
    row.label->SetText(text);
    // A check box carries the text itself, so the row's label would show it twice.
    row.label->SetVisible(shown && kind != 2);
    TesControl* chosen = nullptr;
    if (shown) {
        switch (kind) {
        case 0:
        case 1: {
            TesSpinCtrl* spin = kind == 0 ? row.spin1 : row.spin2;
            spin->SetRange(element->GetInt("min", 0), element->GetInt("max", 0));
            chosen = spin;
            break;
        }
        case 2: row.check->SetLabel(text); chosen = row.check; break;
        case 4:
            // The box is shared by all commands, so the entries of the previous one go first.
            row.combo->Clear();
            for (const TDefinitionNode& child : element->children) row.combo->Append(tr(child.name.c_str()));
            chosen = row.combo;
            break;
        case 5: chosen = row.direction; break;
        // Kind 6 means the fader in the first row and the colour in the third. The second row has
        // neither, so chosen stays null and only the label appears.
        case 6: chosen = row.fader != nullptr ? static_cast<TesControl*>(row.fader) : row.color; break;
        default: break;
        }
    }
    const Component* chosenWidget = chosen != nullptr ? chosen->widget : nullptr;
    // Pairs each control as a component with itself as a bindable control; the fader and colour
    // entries are null in rows that lack them. With kind 3 nothing is chosen and all of these are
    // hidden, leaving the row to the radio buttons.
    const std::pair<Component*, TesControl*> parts[] = {
        {row.spin1, row.spin1}, {row.spin2, row.spin2},         {row.check, row.check}, {row.combo, row.combo},
        {row.direction, row.direction}, {row.fader, row.fader}, {row.color, row.color}};
    for (const auto& [c, control] : parts) {
        if (c == nullptr) continue;
        c->SetVisible(c == chosenWidget);
        Bind(control, c == chosenWidget, row.field);
    }
    const bool radios = shown && kind == 3;
    for (size_t i = 0; i < row.radios.size(); ++i) {
        TesRadioButton* radio = row.radios[i];
        // With three children, buttons 0 to 2 appear and the others stay hidden.
        radio->SetVisible(radios && i < element->children.size());
        if (radios && i < element->children.size()) radio->SetLabel(tr(element->children[i].name.c_str()));
        // A button stands for the position of its child in the definition, counted from 0.
        SetRadioValue(radio, int32_t(i));
        Bind(radio, radios, row.field);
    }
}

// Lays out and binds the rows for the part's command but does not load values; SetObject does that
// afterwards. Each way out leaves no control bound that the command does not use.
void EditorActionPartProperties::ShowParameters(const TTesObjRef& part) {
    if (part.IsEmpty()) {
        selectButton->SetEnabled(false);
        HideAllParameters();
        for (TesControl* control : ParameterControls()) UnregisterControl(control);
        SetNeedsLayout();
        return;
    }
    selectButton->SetEnabled(true);
    const int32_t command = part.GetInt(xn::ActionPartCommand);
    // Command 0 means none, so it ends with hidden rows but without a log entry.
    TDefinitionNode* parts = command != 0 ? ActionPartsNode() : nullptr;
    TDefinitionNode* def = nullptr;
    if (command != 0 && parts == nullptr && GetLogLevel() >= 0) Log(0, L"Could not find 'ActionParts' structure.");
    if (parts != nullptr) {
        // The id is matched as attribute text, so the number is turned into a string first.
        def = parts->FindChildByAttribute("id", std::to_string(command).c_str());
        if (def == nullptr && GetLogLevel() >= 0) Log(0, L"Could not find 'ActionPart' element with id %d.", command);
    }
    const auto find = [&](const char* name) { return def != nullptr ? def->FindChild(name) : nullptr; };
    TDefinitionNode* integers = find("integers");
    TDefinitionNode* link1 = find("link1");
    TDefinitionNode* pathNode = find("path");
    TDefinitionNode* link2 = find("link2");
    TDefinitionNode* intNodes[3] = {find("integer1"), find("integer2"), find("integer3")};
    TDefinitionNode* stringNode = find("string");
    const char* failure = nullptr;
    if (def != nullptr) {
        // All these child nodes must be present even if the command does not use them, because the
        // code below reads their attributes without further checks. Only the first one missing is
        // reported.
        if (pathNode == nullptr)
            failure = "Path tag for action part %d in actionParts.xml is invalid";
        else if (link1 == nullptr || link2 == nullptr)
            failure = link1 == nullptr ? "Link tag 'link1' for action part %d in actionParts.xml is invalid"
                                       : "Link tag 'link2' for action part %d in actionParts.xml is invalid";
        else if (intNodes[0] == nullptr || intNodes[1] == nullptr || intNodes[2] == nullptr)
            failure = intNodes[0] == nullptr   ? "Integer tag 'integer1' for action part %d in actionParts.xml is invalid"
                      : intNodes[1] == nullptr ? "Integer tag 'integer2' for action part %d in actionParts.xml is invalid"
                                               : "Integer tag 'integer3' for action part %d in actionParts.xml is invalid";
        else if (stringNode == nullptr)
            failure = "String tag for action part %d in actionParts.xml is invalid";
        // Logged but not a failure: the rows are still shown, with the integers treated as unused.
        if (integers == nullptr && GetLogLevel() >= 0)
            Log(0, L"Integers tag for action part %d in actionParts.xml is invalid", command);
        if (failure != nullptr && GetLogLevel() >= 0) Log(0, wxString::FromCStr(failure).wc_str(), command);
    }
    if (def == nullptr || failure != nullptr) {
        // No usable definition: no row may stay bound to fields the part's
        // command does not use.
        HideAllParameters();
        for (TesControl* control : ParameterControls()) UnregisterControl(control);
        SetNeedsLayout();
        return;
    }
    wxString nameTemplate, empty1, empty2;
    // Only the two texts for empty links are used here, not the name template.
    GetActionPartLabelTexts(part, nameTemplate, empty1, empty2, def);

    const bool use1 = link1->GetBool("use", false);
    const int32_t kind1 = link1->GetInt("control", 0);
    // A text link (kind 2) also shows the id of its object. The label "Text" with object 12
    // becomes "Text" with "ID:12" on the line below.
    std::string label1 = Tr(link1, "label");
    // A part whose text is not made yet has no id to show.
    if (const TTesObjRef linked = part.GetLink(xn::ActionPartLink); use1 && kind1 == 2 && !linked.IsEmpty())
        label1 = wxString::Format(L"%ls\nID:%d", wxString::FromStdString(label1).wc_str(),
                                  linked.GetRef().objectId)
                     .ToUtf8();
    // Both labels get the text, but only the one in the row of the active control is shown.
    link1Label->SetText(label1);
    link1TextLabel->SetText(label1);
    link1Label->SetVisible(use1 && kind1 != 2);
    link1TextLabel->SetVisible(use1 && kind1 == 2);
    link1Field->SetEmptyText(empty1.wc_str());
    link1Combo->SetEmptyText(empty1.ToUtf8());
    // The pairs keep what is bound apart from what is shown, which differ for the blocks control.
    // Those that do not match the kind are unbound, so they cannot write to the link.
    const std::pair<TesControl*, Component*> link1Controls[] = {
        {link1Field, link1Field}, {link1Combo, link1Combo}, {link1Text, link1Text}, {link1Blocks, link1Blocks->widget}};
    const int32_t link1Kinds[] = {0, 1, 2, 3};
    for (int i = 0; i < 4; ++i) {
        const bool on = use1 && kind1 == link1Kinds[i];
        link1Controls[i].second->SetVisible(on);
        Bind(link1Controls[i].first, on, xn::ActionPartLink);
    }

    // For the special commands the path control also works with the first two integers; -1 takes
    // that connection away again when another command follows.
    path->SetVolumeBalanceFields(IsSpecialCommandId(command) ? xn::ActionPartInt : -1,
                                 IsSpecialCommandId(command) ? xn::ActionPartAltInt : -1);

    // A missing integers element counts as no integers at all.
    const int32_t use = integers != nullptr ? integers->GetInt("use", 0) : 0;
    const bool useInt3 = integers != nullptr && integers->GetBool("useint3", false);
    // The use count works in steps: 1 is the point alone, 2 the first integer, 3 the first and
    // second. The third integer has a switch of its own and can appear with any of them.
    ShowIntRow(ints[0], use > 1, intNodes[0]);
    ShowIntRow(ints[1], use == 3, intNodes[1]);
    ShowIntRow(ints[2], useInt3, intNodes[2]);

    const bool usePath = pathNode->GetBool("use", false);
    pathLabel->SetText(Tr(pathNode, "label"));
    pathLabel->SetVisible(usePath);
    path->SetVisible(usePath);
    if (usePath) {
        const int32_t filter = pathNode->GetInt("filter", 0);
        // Any other filter value leaves the path control with the kind it had.
        if (filter >= 0 && filter <= 2) path->SetKind(filter);
    }
    Bind(path, usePath, xn::ActionPartPath);

    const bool use2 = link2->GetBool("use", false);
    const int32_t kind2 = link2->GetInt("control", 0);
    link2Label->SetText(Tr(link2, "label"));
    link2Label->SetVisible(use2);
    link2Field->SetEmptyText(empty2.wc_str());
    link2Combo->SetEmptyText(empty2.ToUtf8());
    const std::pair<TesControl*, Component*> link2Controls[] = {
        {link2Field, link2Field}, {link2Combo, link2Combo}, {link2Text, link2Text}};
    // The position in the array is the kind: 0 the field, 1 the combo box, 2 the text.
    for (int i = 0; i < 3; ++i) {
        const bool on = use2 && kind2 == i;
        link2Controls[i].second->SetVisible(on);
        Bind(link2Controls[i].first, on, xn::ActionPartAltLink);
    }

    // Kept for OnSelectPointClick: bit 1 takes the scene from the first link, bit 2 from the
    // second, and bit 4 is handed on to the picker.
    pointFlags = integers != nullptr ? integers->GetInt("pointdialog", 0) : 0;
    const bool point = use == 1;
    pointLabel->SetText(integers != nullptr ? Tr(integers, "pointlabel") : tr("ActionPartPoint"));
    for (Component* c : std::initializer_list<Component*>{pointLabel, pointX, pointY, pointButton})
        c->SetVisible(point);
    Bind(pointX, point, xn::ActionPartInt);
    Bind(pointY, point, xn::ActionPartAltInt);

    // Kind 1 is a single line, 2 wrapped text, 3 a script, 4 a list of objects, 5 a link field and
    // 6 a fixed choice. Any other value hides them all.
    const int32_t kindS = stringNode->GetInt("use", 0);
    const std::string labelS = Tr(stringNode, "label");
    for (Label* l : stringLabels) l->SetText(labelS);
    // These four kinds share the first string cell and with it the first label.
    stringLabels[0]->SetVisible(kindS == 1 || kindS == 4 || kindS == 5 || kindS == 6);
    stringLabels[1]->SetVisible(kindS == 2);
    stringLabels[2]->SetVisible(kindS == 3);
    if (kindS == 4) {
        TTesObjFilter filter;
        // The definition's link pattern says which objects the box offers.
        filter.Parse(GetTessarline(), stringNode->GetString("link", ""));
        stringLinkCombo->SetObjFilter(&filter, 1, TTesObjRef());
    }
    if (kindS == 6) {
        stringChoice->Clear();
        for (const TDefinitionNode& child : stringNode->children) stringChoice->Append(tr(child.name.c_str()));
    }
    const struct {
        TesControl* control;
        Component* shown;
        int32_t kind;
    } strings[] = {{lineText, linePane, 1},        {wrappedText, wrappedPane, 2},     {scriptText, scriptPane, 3},
                   {stringLinkCombo, stringLinkCombo, 4}, {stringLinkField, stringLinkField, 5},
                   {stringChoice, stringChoice, 6}};
    for (const auto& s : strings) {
        s.shown->SetVisible(kindS == s.kind);
        Bind(s.control, kindS == s.kind, xn::ActionPartString);
    }
    SetNeedsLayout();
}

// Write-on-change is off while the controls are laid out and loaded, so that filling them does not
// write back to the part. The rows are bound before the base class gets the part, because it can
// pass it only to controls that are registered by then.
void EditorActionPartProperties::SetObject(const TTesObjRef& part) {
    // A copy, since the argument may refer to the panel's own object, which the base call below
    // replaces.
    const TTesObjRef bound = part;
    SetWriteOnChange(false);
    ShowParameters(bound);
    commandBox->SetObject(bound, xn::ActionPartCommand);
    commandBox->UpdateFromData();
    // An unbound box keeps what it showed, or its first row (a separator)
    // when it was never bound: without a part it shows no command.
    if (bound.IsEmpty()) commandBox->SetSelection(-1);
    TesEditor::SetObject(bound);
    SetWriteOnChange(true);
}

// Notices a command changed outside this panel, such as by undo, by comparing the box's id before
// and after it reloads. If it showed 23 and the part now has 30, the rows are rebuilt for 30. No
// selection counts as 0.
void EditorActionPartProperties::UpdateControls() {
    const int32_t before = commandBox->GetSelection() >= 0
                               ? ClientDataInt(commandBox->GetClientData(commandBox->GetSelection()))
                               : 0;
    commandBox->UpdateFromData();
    int32_t now = 0;
    if (commandBox->GetSelection() >= 0)
        now = ClientDataInt(commandBox->GetClientData(commandBox->GetSelection()));
    else if (before == 0)
        return;
    if (now != before) SetObject(GetObject());
}

void EditorActionPartProperties::AfterParameterWrite(const TTesObjRef& part) {
    // The generated name can contain parameter values, so it is renewed after each write.
    RenameActionPartByLabel(part, true, true);
}

void EditorActionPartProperties::OnCommandChosen(int32_t index) {
    if (index < 0) return;
    const int32_t command = ClientDataInt(commandBox->GetClientData(index));
    if (command == kCommandSeparator) {
        // A group heading is not a command; reloading puts the box back on the part's own.
        commandBox->UpdateFromData();
        return;
    }
    const TTesObjRef part = GetObject();
    if (part.IsEmpty()) return;
    SetActionPartCommand(part, command);
    // Needed even if the same command was chosen again: its fields have been reset, but
    // SetActionPartCommand calls SetObject only when the command differs.
    SetObject(part);
}

// Gives the part a command and sets its other fields back to that command's starting values. A
// command of 0 changes nothing and only restores the box, as when the dialog closes without a
// choice.
void EditorActionPartProperties::SetActionPartCommand(const TTesObjRef& part, int32_t command) {
    if (command == 0) {
        commandBox->UpdateFromData();
        return;
    }
    // The command, its fields set back and the new label are one step, or
    // join the step of the caller's (a new part's creation).
    CommandGroup group;
    // The old links and integers are read before the first write, so the steps below can tell what
    // has to be reset.
    const TTesObjRef link1 = part.GetLink(xn::ActionPartLink);
    const TTesObjRef link2 = part.GetLink(xn::ActionPartAltLink);
    const int32_t values[3] = {part.GetInt(xn::ActionPartInt), part.GetInt(xn::ActionPartAltInt),
                               part.GetInt(xn::ActionPartAltInt2)};
    const int32_t before = part.GetInt(xn::ActionPartCommand);
    TEditCommand::SetValue(part, xn::ActionPartCommand, TCommandValue::Int(command)).Run();
    // Without a definition, or without an integer's element in it, the starting value is 0.
    int32_t initial[3] = {0, 0, 0};
    if (TDefinitionNode* def = FindActionPartDefinition(command)) {
        const char* names[3] = {"integer1", "integer2", "integer3"};
        for (int i = 0; i < 3; ++i)
            if (TDefinitionNode* element = def->FindChild(names[i])) initial[i] = element->GetInt("init", 0);
    }
    // The user's default pause overrides the value in the definition.
    if (command == kPauseCommand) initial[0] = DefaultPause();
    const int32_t fields[3] = {xn::ActionPartInt, xn::ActionPartAltInt, xn::ActionPartAltInt2};
    // Only fields that differ are written, which keeps empty changes out of the step. Going from
    // 5, 0, 0 to 500, 0, 0 writes just the first.
    for (int i = 0; i < 3; ++i)
        if (values[i] != initial[i])
            TEditCommand::SetValue(part, fields[i], TCommandValue::Int(initial[i])).Run();
    TEditCommand::ClearValue(part, xn::ActionPartPath).Run();
    // A linked object whose parent is this part belongs to it and is deleted; any other is only
    // unlinked, as it lives on elsewhere. The result is false just for the deleted case and is
    // passed to the rename below.
    const auto dropLink = [&](const TTesObjRef& linked, int32_t field) {
        if (linked.IsEmpty()) return true;
        if (linked.GetParent() == part) {
            TEditCommand::DeleteObject(linked).Run();
            return false;
        }
        TEditCommand::ClearValue(part, field).Run();
        return true;
    };
    const bool show1 = dropLink(link1, xn::ActionPartLink);
    const bool show2 = dropLink(link2, xn::ActionPartAltLink);
    // Tests the link as it was before the reset, so the first character is filled in only for a
    // part that had no second link.
    if (command == kShowTextCommand && link2.IsEmpty()) {
        TTessarline* data = part.GetRoot();
        const TTesObjRef first = data != nullptr ? data->GetGameObject().GetLink(xn::GameFirstCharacter) : TTesObjRef();
        // The link is taken over only if it really leads to a character.
        if (!first.IsEmpty() && first.GetRef().tableIndex == eCharacters)
            TEditCommand::SetValue(part, xn::ActionPartAltLink, TCommandValue::Link(first)).Run();
    }
    // Comes after all the writes, since the name is made from the new values.
    RenameActionPartByLabel(part, show1, show2);
    if (command != before) SetObject(part);
}

void EditorActionPartProperties::DoSelectActionCommand() {
    const TTesObjRef part = GetObject();
    // Holds the part by value, so the choice goes to the part for which the dialog was opened,
    // even if the panel shows another by then.
    auto done = [this, part](int32_t command) {
        if (part.IsEmpty()) return;
        SetActionPartCommand(part, command);
    };
    // An installed picker replaces the built-in dialog entirely.
    if (Pickers().selectCommand) {
        Pickers().selectCommand(this, std::move(done));
        return;
    }
    BaseContainer* root = GetBaseContainer();
    // Tested before the dialog is created, as without a root there is nothing to show it on.
    if (root == nullptr) return;
    auto* dialog = new Dialog(tr("#SelectActionPartTitle"));
    auto* column = new AlignSizer(1);
    dialog->SetSizer(column);
    auto* selector = new ActionCommandSelector;
    column->Add(selector, -1, 1);
    dialog->FitToContent();
    selector->FocusSearch();
    // The selector ends the dialog: with its command, or 0 when none was chosen.
    dialog->ShowModal(root, [selector, done](char) { done(selector->chosenId); });
}

// Works out the scene in which to pick, first from a link named by the flags and then from the
// part's own place in the tree. Without an installed picker the button does nothing.
void EditorActionPartProperties::OnSelectPointClick() {
    const TTesObjRef part = GetObject();
    if (part.IsEmpty() || !Pickers().pickPoint) return;
    TTesObjRef scene;
    TTesObjRef object;
    bool fixed = false;
    // Accepts a scene itself or an object directly below one; anything deeper gives no scene.
    const auto sceneOf = [](const TTesObjRef& linked) {
        if (linked.IsEmpty()) return TTesObjRef();
        if (linked.GetRef().tableIndex == eScenes) return linked;
        const TTesObjRef parent = linked.GetParent();
        return !parent.IsEmpty() && parent.GetRef().tableIndex == eScenes ? parent : TTesObjRef();
    };
    // If both bits are set, the first link wins and the second is not looked at.
    if (pointFlags & 1)
        scene = sceneOf(part.GetLink(xn::ActionPartLink));
    else if (pointFlags & 2)
        scene = sceneOf(part.GetLink(xn::ActionPartAltLink));
    // Tells the picker that the scene comes from a link; one found by the search below is not
    // fixed.
    fixed = !scene.IsEmpty();
    if (scene.IsEmpty()) {
        // Starts two levels above the part. If that is an object, it is remembered and its parent
        // is tried as the scene. If the parent is an action area instead, the search goes up one
        // level more.
        TTesObjRef level = part.GetParent().GetParent();
        if (!level.IsEmpty() && level.GetRef().tableIndex != eScenes) {
            if (level.GetRef().tableIndex == eObjects) object = level;
            level = level.GetParent();
            if (!level.IsEmpty() && level.GetRef().tableIndex == eActionAreas) level = level.GetParent();
        }
        // If the climb does not end at a scene, the picker is called with an empty one.
        if (!level.IsEmpty() && level.GetRef().tableIndex == eScenes) scene = level;
    }
    Pickers().pickPoint(this, scene, object, fixed, (pointFlags & 4) != 0, pointX->GetValue(), pointY->GetValue(),
                        [this](bool ok, int32_t x, int32_t y) { ApplyPickedPoint(ok, x, y); });
}

// The position goes to the part the panel shows when the picker ends.
void EditorActionPartProperties::ApplyPickedPoint(bool ok, int32_t x, int32_t y) {
    const TTesObjRef part = GetObject();
    // A picker that ends without a position writes nothing.
    if (!ok || part.IsEmpty()) return;
    // Both coordinates and the new name form one step, so undo cannot leave half a point.
    CommandGroup group;
    TEditCommand::SetValue(part, xn::ActionPartInt, TCommandValue::Int(x)).Run();
    TEditCommand::SetValue(part, xn::ActionPartAltInt, TCommandValue::Int(y)).Run();
    RenameActionPartByLabel(part, true, true);
}
