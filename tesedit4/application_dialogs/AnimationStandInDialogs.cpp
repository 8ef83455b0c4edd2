/*
 * A studio dialog without a canvas: it offers OK and Cancel, remembers the frame and centre of the
 * animation it is given, and hands both back unchanged through Restore and GetCentre.
 */
#include "application_dialogs/AnimationStandInDialogs.h"

#include "canvas/TEditableAnimation.h"
#include "data/schema/GameXmlIds.h"
#include "datalayer/EditorTranslation.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Label.h"

namespace {

void AddButtons(Dialog& dialog, AlignSizer& column) {
    auto* buttons = new AlignSizer(0);
    column.AddSizer(buttons, -1, 0);
    auto* ok = new Button(tr("OK"));
    auto* cancel = new Button(tr("Cancel"));
    // The handlers keep a reference to the dialog, so the buttons must not be clicked after it is
    // gone.
    ok->clickHandlers.push_back([&dialog] { dialog.Close(1); });
    cancel->clickHandlers.push_back([&dialog] { dialog.Close(0); });
    buttons->Add(ok, -1, 0);
    buttons->Add(cancel, -1, 0);
}

} // namespace

DlgAnimationStudio::DlgAnimationStudio() : AnimationStudioDialog(tr("AnimationStudioTip")) {
    auto* column = new AlignSizer(1);
    SetSizer(column);
    AddButtons(*this, *column);
}

void DlgAnimationStudio::SetAnimation(TEditableAnimation* shown) {
    animation = shown;
    // On null the earlier frame and centre stay, but Restore does nothing, since it tests the same
    // pointer.
    if (animation == nullptr) return;
    frame = animation->GetFrameIndex();
    const wxPoint centre = animation->GetAnimationRef().GetPoint(xn::AnimationCenter);
    centreX = float(centre.x);
    centreY = float(centre.y);
}

void DlgAnimationStudio::Restore() {
    if (animation != nullptr) animation->GotoFrame(frame);
}

void DlgAnimationStudio::GetCentre(float& x, float& y) const {
    x = centreX;
    y = centreY;
}
