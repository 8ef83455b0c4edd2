/*
 * Shows a scene on a canvas where the user marks a point, which lives as the text parameters "x"
 * and "y" of the position tool until GetPosition parses it back. The constructor builds the
 * controls and lists the scenes; Setup must follow, as it adds the canvas tools and puts a scene
 * on show. A scene choice refills the way-system box, whose selection is handed on to the polygon
 * tool. Tools are looked up on the canvas by stored name, and an empty name means that no such
 * tool was asked for.
 */
#include "structure_dialogs/DlgPosSelection.h"

#include "canvas/CanvasZoomTools.h"
#include "canvas/TToolBox.h"
#include "canvas/SceneObjectsToolParameters.h"
#include "canvas/ToolFactory.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/TTesObjFilter.h"
#include "fieldcontrols/EventLabelCtrl.h"
#include "panels/EditorActionPartProperties.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/PostedEvents.h"
#include "window/ObjectComboItems.h"
#include "window/TesObjComboBox.h"
#include "window/Toolbar.h"

#include <algorithm>

namespace {

constexpr int32_t kRecomputeView = 36;

// Parses a decimal parameter of the tool. ToLong accepts only text that is a number as a whole, so
// "12px" fails, and on failure *out keeps its old value.
bool ReadNumber(TTool* tool, const wchar_t* name, int32_t* out) {
    wxString text;
    long value = 0;
    if (!tool->GetParameter(name, text) || !text.ToLong(&value, 10)) return false;
    *out = static_cast<int32_t>(value);
    return true;
}

} // namespace

DlgPosSelection::DlgPosSelection() : Dialog("") {
    SetTitle(tr("PosSelectionTitle"));
    CreateControls();
    TTesObjFilter scenes;
    scenes.Init(GetTessarline(), eScenes);
    sceneBox->SetObjFilter(&scenes, 0, TTesObjRef(), false, false, false, "");
    canvas->SetSpriteField(xn::SceneSprite);
}

void DlgPosSelection::CreateControls() {
    auto* column = new AlignSizer(1);
    SetSizer(column);
    canvas = new TToolBox();
    zoomBar = new Toolbar(false, "toolbar");
    cursorLabel = new EventLabelCtrl(*canvas, "CursorPositionChanged");
    zoomBar->AddControl(cursorLabel, 1, -1);
    const CanvasZoomTools zoom = AddCanvasZoomTools(*zoomBar, *canvas);
    // The array holds three ids, so the copy relies on there being no more than that. GetZoomTool
    // indexes it with 1 - step: step 1 reads the first id, 0 the second and -1 the third.
    std::copy(zoom.ids.begin(), zoom.ids.end(), zoomTools);
    zoomLabel = zoom.label;
    zoomBar->EnableLayout();
    column->Add(zoomBar, -1, 0);
    column->Add(canvas, -1, 0);

    auto* row = new AlignSizer(0);
    column->AddSizer(row, -1, 0);
    sceneLabel = new Label(tr("Scene"));
    sceneBox = new TesObjComboBox;
    sceneBox->selectionHandlers.push_back([this](int32_t) { OnSceneChosen(); });
    waySystemLabel = new Label(tr("WaySystem"));
    waySystemBox = new TesObjComboBox;
    waySystemBox->selectionHandlers.push_back([this](int32_t) { OnWaySystemChosen(); });
    row->Add(sceneLabel, -1, 0);
    row->Add(sceneBox, -1, 0);
    row->Add(waySystemLabel, -1, 0);
    row->Add(waySystemBox, -1, 0);
    auto* ok = new Button(tr("OK"));
    auto* cancel = new Button(tr("Cancel"));
    row->Add(ok, -1, 0);
    row->Add(cancel, -1, 0);
    ok->clickHandlers.push_back([this] { Close(1); });
    cancel->clickHandlers.push_back([this] { Close(0); });
}

// Order matters: mode is stored first because InstallPositionTool reads it, and the way-system
// tool is installed before SetScene, which ends by handing that tool the selected way system.
void DlgPosSelection::Setup(int32_t modeValue, const TTesObjRef& scene, const TTesObjRef& object, bool sceneFixed,
                            bool noWaySystem, int32_t x, int32_t y) {
    mode = modeValue;
    InstallObjectsTool();
    InstallPositionTool(object, x, y);
    if (!noWaySystem) InstallWaySystemTool();
    if (!scene.IsEmpty()) {
        canvas->SetObject(scene);
        ComboBoxSelectRef(*sceneBox, scene);
    }
    // Without a scene (the game's own actions) the box still names its
    // first scene, and picking the entry it shows changes nothing: the
    // canvas shows that scene, or the author could never get to it.
    const TTesObjRef shown = ComboBoxGetSelectedObject(*sceneBox);
    if (!shown.IsEmpty()) {
        canvas->SetObject(shown);
        SetScene(shown);
        PostEvent(canvas, Event(kRecomputeView, nullptr));
    }
    sceneLabel->SetVisible(!sceneFixed);
    sceneBox->SetVisible(!sceneFixed);
    waySystemLabel->SetVisible(!noWaySystem);
    waySystemBox->SetVisible(!noWaySystem);
    SetNeedsLayout();
}

void DlgPosSelection::InstallObjectsTool() {
    TTool* tool = CreateTool(L"ObjectsTool", canvas);
    if (tool == nullptr) return;
    tool->SetName(L"ObjectsTool");
    tool->SetPersistent(true);
    const std::vector<TUtf8String> parameters = SceneObjectsToolParameters();
    tool->Configure(xn::SceneObjects, 0, L"GraphicsTool", parameters);
    TTesObjFilter scenes;
    scenes.Parse(GetTessarline(), "\\eScenes");
    tool->SetFilter(scenes);
    canvas->AddTool(tool, false, true);
}

void DlgPosSelection::InstallPositionTool(const TTesObjRef& object, int32_t x, int32_t y) {
    positionToolName = L"SelectPosTool";
    TTool* tool = CreateTool(positionToolName, canvas);
    if (tool == nullptr) return;
    tool->SetName(positionToolName);
    // The numbers go in as decimal text, the form ReadNumber parses, so GetPosition gives back the
    // starting point if the tool never changes it.
    tool->SetParameter(L"x", wxString::Format(L"%d", x));
    tool->SetParameter(L"y", wxString::Format(L"%d", y));
    if (mode == kPoint) tool->SetParameter(L"select", L"point");
    if (mode == kHorizontalLine) tool->SetParameter(L"select", L"horizontalLine");
    if (!object.IsEmpty()) tool->SetParameter(L"objId", object.IdText());
    canvas->AddTool(tool, true, false);
}

void DlgPosSelection::InstallWaySystemTool() {
    waySystemToolName = L"PolygonTool";
    TTool* tool = CreateTool(waySystemToolName, canvas);
    if (tool == nullptr) return;
    tool->SetName(waySystemToolName);
    tool->Configure(-1, xn::WaySystemBorder, wxString(), {});
    tool->SetParameter(L"DrawDeselected", L"false");
    canvas->AddTool(tool, false, false);
}

TTool* DlgPosSelection::GetTool() const {
    return positionToolName.IsEmpty() ? nullptr : canvas->FindTool(positionToolName);
}

// Either pointer may be null to skip that value. The two are read independently: with x as "120"
// and y unreadable, *x becomes 120, *y is untouched and the result is false, so a caller must not
// use the pair after a false result.
bool DlgPosSelection::GetPosition(int32_t* x, int32_t* y) const {
    TTool* tool = GetTool();
    if (tool == nullptr) return false;
    bool read = true;
    if (x != nullptr) read = ReadNumber(tool, L"x", x);
    if (y != nullptr && !ReadNumber(tool, L"y", y)) read = false;
    return read;
}

void DlgPosSelection::SetScene(const TTesObjRef& scene) {
    TTesObjFilter ways;
    ways.Parse(GetTessarline(), ".\\eScenes\\VSceneWaySystems\\eWaySystems");
    ways.relative = true;
    waySystemBox->SetObjFilter(&ways, 1, scene, false, false, false, "");
    waySystemBox->SetSelection(0);
    // Called directly so that the tool follows the new list whether or not SetSelection runs the
    // selection handlers.
    OnWaySystemChosen();
}

void DlgPosSelection::OnSceneChosen() {
    const TTesObjRef scene = ComboBoxGetSelectedObject(*sceneBox);
    canvas->SetObject(scene);
    SetScene(scene);
}

// Does nothing when Setup was told to leave out way systems, since the tool's name is then still
// empty.
void DlgPosSelection::OnWaySystemChosen() {
    if (waySystemToolName.IsEmpty()) return;
    if (TTool* tool = canvas->FindTool(waySystemToolName))
        tool->SetObject(ComboBoxGetSelectedObject(*waySystemBox), -1);
}

// Hands the position tool a made-up left press directly. ScreenToCanvas converts the pair in
// place, and the casts then drop the fraction, so 57.9 becomes 57.
void DlgPosSelection::PickAt(float px, float py) {
    TTool* tool = GetTool();
    if (tool == nullptr) return;
    float at[2] = {px, py};
    canvas->ScreenToCanvas(at);
    Event press(kEventLeftDown, nullptr);
    press.x = static_cast<int32_t>(at[0]);
    press.y = static_cast<int32_t>(at[1]);
    press.leftDown = true;
    tool->HandleEvent(&press);
}

void RegisterPositionPicker() {
    TActionPartPickers pickers;
    pickers.pickPoint = [](Component* over, const TTesObjRef& scene, const TTesObjRef& object, bool sceneFixed,
                           bool hideWays, int32_t x, int32_t y, std::function<void(bool, int32_t, int32_t)> done) {
        BaseContainer* root = over != nullptr ? over->GetBaseContainer() : nullptr;
        // Without a root container to open over, no dialog appears and done is not called.
        if (root == nullptr) return;
        auto* dialog = new DlgPosSelection;
        dialog->SetRect({0, 0, root->width * 0.9f, root->height * 0.9f});
        dialog->Setup(DlgPosSelection::kPoint, scene, object, sceneFixed, hideWays, x, y);
        dialog->ShowModal(root, [dialog, done](char result) {
            int32_t px = 0;
            int32_t py = 0;
            // Only the 1 that OK closes with leads to a read. After Cancel the && stops before
            // GetPosition, so done gets false with 0 and 0; a receiver has to test the flag before
            // using the numbers.
            const bool ok = result == 1 && dialog->GetPosition(&px, &py);
            done(ok, px, py);
        });
    };
    SetActionPartPickers(std::move(pickers));
}
