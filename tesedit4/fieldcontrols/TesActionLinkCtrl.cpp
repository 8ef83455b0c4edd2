/*
 * Shows, creates, opens and clears the action that one link field names. The text box mirrors the
 * link: Draw refreshes it, so a link changed elsewhere shows at the next draw without a
 * notification. Viewing creates a missing action by a command before it opens the dialog. Clearing
 * asks first, and the write waits in ClearConfirmed for the answer, by which time the field or its
 * link may have changed.
 */
#include "fieldcontrols/TesActionLinkCtrl.h"
#include "datalayer/EditCommand.h"

#include "data/schema/GameTables.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/SchemaQueries.h"
#include "datalayer/TDataLink.h"
#include "fieldcontrols/FieldDialogs.h"
#include "fieldcontrols/FieldIcons.h"
#include "lua/ObjectReferences.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/TextBox.h"
#include "window/TesEditor.h"

namespace {

constexpr float kDialogShare = 0.9f;

} // namespace

TesActionLinkCtrl::TesActionLinkCtrl() : TesPanelCtrlBase("tesactionlinkctrl"), CssSkinnedObject(this) {
    auto* sizer = new AlignSizer(0);
    SetSizer(sizer);
    textBox = new TextBox;
    sizer->Add(textBox, 0, 0);
    viewButton = new Bitmap(FixedIconPath("toolbar/choose_action.png"), "");
    viewButton->SetTooltip(tr("ViewActionLink"));
    viewButton->clickHandlers.push_back([this] { ViewAction(); });
    sizer->Add(viewButton, 1, 0);
    clearButton = new Bitmap(ScaledIconPath("toolbar/clear"), "");
    clearButton->SetTooltip(tr("ClearActionLink"));
    clearButton->clickHandlers.push_back([this] { OnActionlinkctrlClearClick(); });
    clearButton->enableCondition = [this] { return CanClear(); };
    sizer->Add(clearButton, 2, 0);
    RefreshText();
}

TTesObjRef TesActionLinkCtrl::LinkedAction() const {
    return link->object.GetLink(link->field);
}

void TesActionLinkCtrl::RefreshText() {
    const std::string shown = LinkedAction().IsEmpty() ? tr("#EmptyLink") : wxString(description.c_str()).ToUtf8();
    // Compared first because this runs at each draw; the box is set only when its text really
    // changes.
    if (textBox->GetText() != shown) textBox->SetText(shown);
}

void TesActionLinkCtrl::Draw() {
    RefreshText();
    TesPanelCtrlBase::Draw();
}

bool TesActionLinkCtrl::CanClear() const {
    return enabledWanted && !LinkedAction().IsEmpty();
}

void TesActionLinkCtrl::ViewAction() {
    if (IsUnbound()) return;
    if (LinkedAction().IsEmpty()) TEditCommand::CreateObject(eActions, link->object, link->field).Run();
    ActionDialog* dialog = NewActionDialog();
    BaseContainer* root = GetBaseContainer();
    if (dialog == nullptr) return;
    dialog->SetTitle(wxString(description.c_str()).ToUtf8());
    if (root != nullptr) dialog->SetRect({0, 0, kDialogShare * root->width, kDialogShare * root->height});
    dialog->ShowModal(root, nullptr);
    // The link is read again here, so an action created above is the one the editor gets.
    if (TesEditor* editor = dialog->GetEditor()) editor->SetObject(LinkedAction());
}

void TesActionLinkCtrl::OnActionlinkctrlClearClick() {
    // The action is held by value from here on: the answer concerns the one linked when the
    // question was put, not whatever the field names later.
    const TTesObjRef action = LinkedAction();
    if (action.IsEmpty()) return;
    auto* question = new MessageDialog(tr("#DlgDeleteAction"), tr("#DlgDeleteActionTitle"), true);
    question->ShowModal(GetBaseContainer(), [field = life.Watch(), action](char answer) {
        // Watch gives a shared pointer to the field's address, which is null once the field is
        // destroyed; both levels must be followed before the call.
        if (answer == 1 && *field != nullptr) (*field)->ClearConfirmed(action);
    });
}

void TesActionLinkCtrl::ClearConfirmed(const TTesObjRef& action) {
    WriteFrame([&action](const TDataLink& bound) {
        // Only the object's own action goes; another owner's stays and the
        // field just stops naming it.
        if (action.GetParent() == bound.object)
            TEditCommand::DeleteObject(action).Run();
        else if (bound.object.GetLink(bound.field) == action)
            bound.SetLinkValue(TTesObjRef());
    });
}
