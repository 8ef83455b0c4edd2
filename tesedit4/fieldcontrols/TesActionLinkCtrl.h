#pragma once

// A link field whose value is an action the edited object owns (the game's
// start action, a dialog part's action ...): a text that tells whether one
// is linked, a view button that opens it in the edit-action dialog (creating
// it first when there is none) and a clear button. Clearing deletes the
// action only when the edited object owns it; a link to an action of
// another object is only emptied, so no one else's action is lost.

#include "fieldcontrols/FieldLife.h"
#include "ui/toolkit/CssSkinnedObject.h"
#include "window/TesControl.h"

#include <string>

class Bitmap;
class TextBox;

class TesActionLinkCtrl : public TesPanelCtrlBase, public CssSkinnedObject {
public:
    TesActionLinkCtrl();

    void Draw() override;
    void SetToolTip(const std::string&) {}
    void ViewAction();
    void OnActionlinkctrlClearClick();
    bool CanClear() const;
    // The text the box shows now.
    void RefreshText();

    TextBox* GetTextBox() const { return textBox; }
    Bitmap* GetViewButton() const { return viewButton; }
    Bitmap* GetClearButton() const { return clearButton; }

    std::wstring description;

private:
    TextBox* textBox;
    Bitmap* viewButton;
    Bitmap* clearButton;
    FieldLife<TesActionLinkCtrl> life{this};

    TTesObjRef LinkedAction() const;
    void ClearConfirmed(const TTesObjRef& action);
};
