#include "structure_dialogs/DlgPosSelection.h"

#include "canvas/TToolBox.h"
#include "canvas/ToolFactory.h"
#include "data/schema/GameXmlIds.h"
#include "datalayer/EditorTranslation.h"
#include "lua/ObjectReferences.h"
#include "panels/EditorActionPartProperties.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/Label.h"

DlgPosSelection::DlgPosSelection() : Dialog(tr("PosSelectionTitle")) {
    auto* column = new AlignSizer(1);
    SetSizer(column);
    sceneName = new Label("");
    column->Add(sceneName, -1, 0);
    canvas = new TToolBox();
    canvas->SetSpriteField(xn::SceneSprite);
    column->Add(canvas, -1, 1);
    auto* buttons = new AlignSizer(0);
    column->AddSizer(buttons, -1, 0);
    auto* ok = new Button(tr("OK"));
    auto* cancel = new Button(tr("Cancel"));
    buttons->Add(ok, -1, 0);
    buttons->Add(cancel, -1, 0);
    ok->clickHandlers.push_back([this] { Close(1); });
    cancel->clickHandlers.push_back([this] { Close(0); });
}

void DlgPosSelection::Setup(int32_t mode, const TTesObjRef& scene, const TTesObjRef& object, bool, bool, int32_t x,
                            int32_t y) {
    sceneName->SetText(scene.GetName().c_str());
    canvas->SetObject(scene);
    canvas->RemoveTools(true);
    tool = CreateTool(L"SelectPosTool", canvas);
    if (tool == nullptr) return;
    tool->name = L"SelectPosTool";
    tool->SetParameter(L"x", wxString::Format(L"%d", x));
    tool->SetParameter(L"y", wxString::Format(L"%d", y));
    tool->SetParameter(L"select", mode == 1 ? wxString(L"horizontalLine") : wxString(L"point"));
    if (!object.IsEmpty()) tool->SetParameter(L"objId", ObjectIdText(object));
    canvas->AddTool(tool, true, true);
    startMarked = x >= 0 && y >= 0;
    startX = x;
    startY = y;
}

void DlgPosSelection::PickAt(float px, float py) {
    float at[2] = {px, py};
    canvas->ScreenToCanvas(at);
    Event press(kEventLeftDown, nullptr);
    press.x = static_cast<int32_t>(at[0]);
    press.y = static_cast<int32_t>(at[1]);
    press.leftDown = true;
    if (tool != nullptr) tool->HandleEvent(&press);
}

// A point differing from the start one was picked on the canvas.
bool DlgPosSelection::GetPosition(int32_t& x, int32_t& y) const {
    if (tool == nullptr) return false;
    wxString textX, textY;
    long px = 0, py = 0;
    if (!tool->GetParameter(L"x", textX) || !tool->GetParameter(L"y", textY) || !textX.ToLong(&px) ||
        !textY.ToLong(&py))
        return false;
    if (!startMarked && px == startX && py == startY) return false;
    x = static_cast<int32_t>(px);
    y = static_cast<int32_t>(py);
    return true;
}

void RegisterPositionPicker() {
    TActionPartPickers pickers;
    pickers.pickPoint = [](Component* over, const TTesObjRef& scene, const TTesObjRef& object, bool sceneFixed,
                           bool hideWays, int32_t x, int32_t y, std::function<void(bool, int32_t, int32_t)> done) {
        BaseContainer* root = over != nullptr ? over->GetBaseContainer() : nullptr;
        if (root == nullptr) return;
        auto* dialog = new DlgPosSelection;
        dialog->SetRect({0, 0, root->width * 0.9f, root->height * 0.9f});
        dialog->Setup(0, scene, object, sceneFixed, hideWays, x, y);
        dialog->ShowModal(root, [dialog, done](char result) {
            int32_t px = 0;
            int32_t py = 0;
            const bool ok = result == 1 && dialog->GetPosition(px, py);
            done(ok, px, py);
        });
    };
    SetActionPartPickers(std::move(pickers));
}
