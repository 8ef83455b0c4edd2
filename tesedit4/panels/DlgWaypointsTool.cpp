/*
 * Runs the side panel of the way-points tool, which shows a point's position and size, the scaling
 * mode and a choice of preview animation. The preview boxes form a chain: a chosen character
 * refills the outfits, a chosen outfit refills the walks, and a chosen walk goes to the tool. The
 * scaling box writes its mode to the way system through a command and then tells the tool. The
 * tool may be absent at any time, so each call to it is guarded by a null check.
 */
#include "panels/DlgWaypointsTool.h"
#include "datalayer/EditCommand.h"

#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/TTesObjFilter.h"
#include "lua/ObjectReferences.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/GridSizer.h"
#include "ui/toolkit/Label.h"
#include "window/ObjectComboItems.h"
#include "window/TesObjComboBox.h"
#include "window/TesSpinCtrl.h"

namespace {

constexpr int32_t kWaypointsCellFlag = 2;
constexpr const char* kCharacters = "\\eCharacters";
constexpr const char* kOutfitsOfCharacter = "\\eCharacters\\VCharacterOutfits\\eOutfits";
constexpr const char* kWalksOfOutfit = "\\eOutfits\\VOutfitWalkAnimations\\eAnimations";

Label* KeyLabel(const char* key, const char* tip = nullptr) {
    auto* label = new Label(tr(key));
    if (tip != nullptr) label->SetTooltip(tr(tip));
    return label;
}

// The objects the filter reaches from start (everything for an empty start),
// after an empty first entry.
void ListObjects(TesObjComboBox& box, const char* filterText, const TTesObjRef& start) {
    TTesObjFilter filter;
    // Without a project or with a text that does not parse, the box is left untouched and keeps
    // the entries it had.
    if (GetTessarline() == nullptr || !filter.Parse(GetTessarline(), filterText)) return;
    box.SetObjFilter(&filter, 1, start, true, false, false, std::string());
}

} // namespace

DlgWaypointsTool::DlgWaypointsTool() {
    auto* top = new AlignSizer(1);
    SetSizer(top);
    top->Add(KeyLabel("WaypointsToolLabel"));
    auto* grid = new GridSizer;
    top->AddSizer(grid);
    grid->AddAt(KeyLabel("WaypointsToolPosition"), 0, 0, kWaypointsCellFlag);
    position = new Label("(-,-)");
    grid->AddAt(position, 0, 1, kWaypointsCellFlag);
    grid->AddAt(KeyLabel("WaypointsToolPreviewCharacter", "WaypointsToolPreviewCharacterTip"), 1, 0,
                kWaypointsCellFlag);
    character = new TesObjComboBox;
    outfit = new TesObjComboBox;
    walk = new TesObjComboBox;
    // The three boxes take rows 1 to 3 of column 1 under a single label in row 1; size and scaling
    // follow in the fixed rows 4 and 5. Another box here means moving those two down.
    int32_t row = 1;
    for (TesObjComboBox* box : {character, outfit, walk}) {
        box->SetTooltip(tr("WaypointsToolPreviewCharacterTip"));
        grid->AddAt(box, row++, 1, kWaypointsCellFlag);
    }
    grid->AddAt(KeyLabel("WaypointsToolSize", "WaypointsToolSizeTip"), 4, 0, kWaypointsCellFlag);
    size = new TesSpinCtrl(-1, 200, 100);
    grid->AddAt(size, 4, 1, kWaypointsCellFlag);
    grid->AddAt(KeyLabel("WaypointsScaling"), 5, 0, kWaypointsCellFlag);
    scaling = new ComboBox;
    // The index in this list is the number stored as the mode: 0 vertical, 1 horizontal, 2
    // triangle interpolation. Reordering the strings would change what stored way systems show.
    scaling->AppendStrings({tr("Vertical"), tr("Horizontal"), tr("TriangleInterpolation")});
    grid->AddAt(scaling, 5, 1, kWaypointsCellFlag);
    RegisterControl(size, xn::PointSize);
    character->selectionHandlers.push_back([this](int32_t) { OnCharacterChosen(); });
    outfit->selectionHandlers.push_back([this](int32_t) { OnOutfitChosen(); });
    walk->selectionHandlers.push_back([this](int32_t) { OnWalkChosen(); });
    scaling->selectionHandlers.push_back([this](int32_t index) { OnScalingChosen(index); });
    // Comes after the handlers are attached, because filling the outfits and walks depends on
    // them. No tool is set yet, so the chosen walk reaches one only later, through SetTool.
    FillPreviewChoices();
}

DlgWaypointsTool::~DlgWaypointsTool() {
    // The tool holds a bare pointer to this panel and must drop it before the panel is gone.
    if (tool != nullptr) tool->SetToolEditor(nullptr);
    tool = nullptr;
    waySystem = TTesObjRef();
}

void DlgWaypointsTool::FillPreviewChoices() {
    ListObjects(*character, kCharacters, TTesObjRef());
    const TTessarline* data = GetTessarline();
    const TTesObjRef first =
        data != nullptr ? data->GetGameObject().GetLink(xn::GameFirstCharacter) : TTesObjRef();
    const int32_t at = first.IsEmpty() ? -1 : ComboBoxFindObject(*character, first);
    // Entry 0 is the blank one, so both "not found" (-1) and 0 become 1, the first real character.
    // A project's first character found at 3 stays at 3.
    character->Select(at < 1 ? 1 : at);
    // A count of 1 means the blank entry alone, and then nothing is selected. The box has entries
    // at this point only if the Select above has run OnCharacterChosen; the walk box depends on
    // OnOutfitChosen in the same way.
    if (outfit->GetCount() > 1) outfit->Select(1);
    if (walk->GetCount() > 1) walk->Select(1);
}

void DlgWaypointsTool::OnCharacterChosen() {
    ListObjects(*outfit, kOutfitsOfCharacter, ComboBoxGetSelectedRef(*character));
    // The list was just asked for anew, so the old index could mean another outfit; the box goes
    // back to the blank entry.
    outfit->SetSelection(0);
}

void DlgWaypointsTool::OnOutfitChosen() {
    ListObjects(*walk, kWalksOfOutfit, ComboBoxGetSelectedRef(*outfit));
    walk->SetSelection(0);
}

void DlgWaypointsTool::OnWalkChosen() {
    if (tool != nullptr) tool->SetPreviewAnimation(ComboBoxGetSelectedRef(*walk));
}

// The mode is project data: one command, so that undo takes it back.
void DlgWaypointsTool::OnScalingChosen(int32_t index) {
    // Choosing the mode already stored runs no command and so leaves no idle undo step. A negative
    // index, which names no entry, is not written either.
    if (!waySystem.IsEmpty() && index >= 0 && waySystem.GetInt(xn::WaySystemScaleInterpolation) != index)
        TEditCommand::SetValue(waySystem, xn::WaySystemScaleInterpolation, TCommandValue::Int(index)).Run();
    if (tool != nullptr) tool->UpdateScaling();
}

void DlgWaypointsTool::SetTool(IWaypointsToolLink* newTool) {
    // Sets only the panel's side of the link; SetToolEditor is not called here, so the tool's side
    // has to be set separately.
    tool = newTool;
    if (tool != nullptr) tool->SetPreviewAnimation(ComboBoxGetSelectedRef(*walk));
}

void DlgWaypointsTool::SetWaySystem(const TTesObjRef& newWaySystem) {
    waySystem = newWaySystem;
    const int32_t mode = waySystem.IsEmpty() ? 0 : waySystem.GetInt(xn::WaySystemScaleInterpolation);
    // No way system, or a negative stored mode, shows as entry 0. This only changes the display;
    // the stored value is not corrected.
    scaling->SetSelection(mode < 0 ? 0 : mode);
}

void DlgWaypointsTool::UpdateControls() {
    if (tool != nullptr) tool->UpdateScaling();
}

void DlgWaypointsTool::ShowPosition(const wxPoint& at) {
    position->SetText(wxString::Format(L"(%d,%d)", at.x, at.y).ToUtf8());
}

void DlgWaypointsTool::HandSizeEvent(Event* event) {
    // The size box handles the event itself, so a turn over the canvas follows the same rules as
    // one over the box. A null event is ignored.
    if (event != nullptr) size->HandleEvent(event);
}
