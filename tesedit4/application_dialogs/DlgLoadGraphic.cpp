#include "application_dialogs/DlgLoadGraphic.h"

#include "data/schema/GameXmlIds.h"
#include "data/store/FieldValue.h"
#include "datalayer/EditorTranslation.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Spinner.h"
#include "ui/toolkit/TextBox.h"

#include <climits>

namespace {

constexpr float kDialogWidth = 460;
constexpr float kDialogHeight = 200;

} // namespace

DlgLoadGraphic::DlgLoadGraphic() : GraphicDialog(tr("LoadGraphicTitle")) {
    auto* column = new AlignSizer(1);
    SetSizer(column);
    pathBox = new TextBox;
    pathBox->SetSingleLine(true);
    column->Add(new Label(tr("GraphicPath")), -1, 0);
    column->Add(pathBox, -1, 0);
    auto* position = new AlignSizer(0);
    column->AddSizer(position, -1, 0);
    xBox = new Spinner(INT_MIN / 2, INT_MAX / 2, 0);
    yBox = new Spinner(INT_MIN / 2, INT_MAX / 2, 0);
    position->Add(new Label(tr("GraphicPosition")), -1, 0);
    position->Add(xBox, -1, 0);
    position->Add(yBox, -1, 0);
    auto* buttons = new AlignSizer(0);
    column->AddSizer(buttons, -1, 0);
    auto* ok = new Button(tr("OK"));
    auto* cancel = new Button(tr("Cancel"));
    ok->clickHandlers.push_back([this] { Close(1); });
    cancel->clickHandlers.push_back([this] { Close(0); });
    buttons->Add(ok, -1, 0);
    buttons->Add(cancel, -1, 0);
    SetRectScaled(0, 0, kDialogWidth, kDialogHeight);
}

void DlgLoadGraphic::SetTarget(const TTesObjRef& object, int32_t fieldId, bool) {
    sprite = TSprite();
    if (object.GetFieldType(fieldId) == kTypeSprite) {
        sprite = object.GetSprite(fieldId);
    } else if (object.GetFieldType(fieldId) == kTypeLink) {
        const TTesObjRef linked = object.GetLink(fieldId);
        if (!linked.IsEmpty()) sprite = linked.GetSprite(xn::SpriteSprite);
    }
    pathBox->SetText(sprite.PathRef().c_str());
    xBox->SetValue(sprite.GetPosition().x);
    yBox->SetValue(sprite.GetPosition().y);
}

TSprite DlgLoadGraphic::GetSprite() const {
    TSprite edited = sprite;
    edited.SetPath(TUtf8String::FromCStr(pathBox->GetText().c_str()));
    edited.SetPosition({xBox->GetValue(), yBox->GetValue()});
    return edited;
}

void RegisterApplicationDialogs() {
    SetGraphicDialogFactory([] { return new DlgLoadGraphic; });
}
