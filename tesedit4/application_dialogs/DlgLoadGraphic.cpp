#include "application_dialogs/DlgLoadGraphic.h"

#include "data/schema/GameXmlIds.h"
#include "application_dialogs/AnimationStandInDialogs.h"
#include "data/store/FieldValue.h"
#include "datalayer/ValueWriters.h"
#include "lua/TCommand.h"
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

DlgLoadGraphic::DlgLoadGraphic() : AnimationFrameDialog(tr("LoadGraphicTitle")) {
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
    // The property frame's sound, written as the author leaves the field.
    soundBox = new TextBox;
    soundBox->SetSingleLine(true);
    soundBox->SetVisible(false);
    soundBox->commitListeners.push_back([this] {
        if (propertyFrame.IsEmpty()) return;
        RunSetStringValueCommand(propertyFrame, xn::AnimationFrameSound, wxString::FromStdString(soundBox->GetText()),
                                 kMarkNone, wxString());
    });
    column->Add(soundBox, -1, 0);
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

void DlgLoadGraphic::SetPropertyFrame(const TTesObjRef& frame) {
    propertyFrame = frame;
    soundBox->SetVisible(!frame.IsEmpty());
    soundBox->SetText(frame.IsEmpty() ? std::string() : frame.GetPathWx(xn::AnimationFrameSound).ToUtf8());
}

void DlgLoadGraphic::ShowPictureControls(bool show) {
    pathBox->SetVisible(show);
    xBox->SetVisible(show);
    yBox->SetVisible(show);
}

void DlgLoadGraphic::LoadSprite(const TSprite& loaded) {
    sprite = loaded;
    pathBox->SetText(sprite.PathRef().c_str());
    xBox->SetValue(sprite.GetPosition().x);
    yBox->SetValue(sprite.GetPosition().y);
}

void RegisterApplicationDialogs() {
    SetGraphicDialogFactory([] { return new DlgLoadGraphic; });
    SetAnimationDialogFactories({[] { return new DlgLoadGraphic; }, [] { return new DlgLoadSequence; },
                                 [] { return new DlgAnimationStudio; }});
}
