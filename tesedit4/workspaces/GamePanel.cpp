#include "workspaces/GamePanel.h"

#include "data/schema/GameXmlIds.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/TDataLink.h"
#include "platform/wxString.h"
#include "ui/toolkit/AlignSizer.h"

namespace {

constexpr float kNameWidth = 300;

std::string FieldText(const TDataLink& link) {
    if (link.field < 0) return link.object.GetName().c_str();
    return link.object.GetString(link.field).c_str();
}

} // namespace

GameNameBox::GameNameBox() {
    Attach(this);
    SetFlags(kWatch);
    SetSingleLine(true);
    SetPreferredWidth(int32_t(kNameWidth));
}

bool GameNameBox::HandleEvent(Event* event) {
    if (HandleLinkEvent(event)) return true;
    if (event->type == kEventKeyDown && (event->key == kKeyEnter || event->key == kKeyPadEnter) && HasFocus()) {
        ApplyToData();
        return true;
    }
    return TextBox::HandleEvent(event);
}

void GameNameBox::Draw() {
    BeforeDraw();
    TextBox::Draw();
}

bool GameNameBox::ApplyToData() {
    if (!IsUnbound() && GetText() == FieldText(*link)) return true;
    return WriteFrame([this](const TDataLink& bound, int32_t mark) {
        bound.SetStringValue(wxString::FromStdString(GetText()), mark, L"");
    });
}

bool GameNameBox::UpdateFromData() {
    return RefreshFrame([this] {
        SetText(FieldText(*link));
        GetCarets().clear();
        GetCarets().push_back({GetText().size(), GetText().size(), GetText().size(), 0});
    });
}

FieldLabel::FieldLabel() : Label("") {
    Attach(this);
    SetFlags(kWatch);
}

bool FieldLabel::HandleEvent(Event* event) {
    if (HandleLinkEvent(event)) return true;
    return Label::HandleEvent(event);
}

void FieldLabel::Draw() {
    BeforeDraw();
    Label::Draw();
}

bool FieldLabel::UpdateFromData() {
    return RefreshFrame([this] { SetText(FieldText(*link)); });
}

GamePanel::GamePanel() : nameBox(new GameNameBox), nameLabel(new FieldLabel) {
    auto* rows = new AlignSizer(1);
    SetSizer(rows);
    rows->Add(new Label(tr("#GameName")), -1, 0);
    rows->Add(nameBox, -1, 0);
    rows->Add(nameLabel, -1, 0);
    RegisterControl(nameBox, xn::GameGameName);
    RegisterControl(nameLabel, xn::GameGameName);
}
