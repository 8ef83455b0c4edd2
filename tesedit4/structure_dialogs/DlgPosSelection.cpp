#include "structure_dialogs/DlgPosSelection.h"

#include "data/schema/GameXmlIds.h"
#include "datalayer/EditorTranslation.h"
#include "panels/EditorActionPartProperties.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/Label.h"

#include <cmath>

// The scene's picture; a left press tells the dialog where.
class ScenePointView : public Bitmap {
public:
    explicit ScenePointView(DlgPosSelection* owner) : owner(owner) {}
    bool HandleEvent(Event* event) override {
        if (event != nullptr && event->type == kEventLeftDown) {
            owner->PickAt(float(event->x), float(event->y));
            return true;
        }
        return Bitmap::HandleEvent(event);
    }

private:
    DlgPosSelection* owner;
};

DlgPosSelection::DlgPosSelection() : Dialog(tr("PosSelectionTitle")) {
    auto* column = new AlignSizer(1);
    SetSizer(column);
    sceneName = new Label("");
    column->Add(sceneName, -1, 0);
    view = new ScenePointView(this);
    column->Add(view, -1, 1);
    auto* buttons = new AlignSizer(0);
    column->AddSizer(buttons, -1, 0);
    auto* ok = new Button(tr("OK"));
    auto* cancel = new Button(tr("Cancel"));
    buttons->Add(ok, -1, 0);
    buttons->Add(cancel, -1, 0);
    ok->clickHandlers.push_back([this] { Close(1); });
    cancel->clickHandlers.push_back([this] { Close(0); });
}

void DlgPosSelection::Setup(int32_t, const TTesObjRef& scene, const TTesObjRef&, bool, bool, int32_t x, int32_t y) {
    sceneName->SetText(scene.GetName().c_str());
    const std::string picture = scene.IsEmpty() ? std::string() : scene.GetSprite(xn::SceneSprite).path.c_str();
    if (!picture.empty()) view->LoadImage(picture, "");
    marked = x >= 0 && y >= 0;
    pointX = x;
    pointY = y;
}

void DlgPosSelection::PickAt(float px, float py) {
    // The picture may be shown scaled: the point is in its own pixels.
    const float sx = view->width > 0 && view->GetImageWidth() > 0 ? float(view->GetImageWidth()) / view->width : 1.0f;
    const float sy =
        view->height > 0 && view->GetImageHeight() > 0 ? float(view->GetImageHeight()) / view->height : 1.0f;
    pointX = int32_t(std::lround(px * sx));
    pointY = int32_t(std::lround(py * sy));
    marked = true;
}

bool DlgPosSelection::GetPosition(int32_t& x, int32_t& y) const {
    if (!marked) return false;
    x = pointX;
    y = pointY;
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
