#pragma once

// The note shown before a new project is made, with a box that turns it
// off for good ("General/HideNewGameInfo"). UI thread only.

#include "ui/toolkit/Dialog.h"

class CheckBox;

class DlgNewGameInfo : public Dialog {
public:
    DlgNewGameInfo();
    ~DlgNewGameInfo() override;

    // Stores the box's choice when ticked, then closes with 1.
    void OnOkClick();
    CheckBox* GetHideNoteBox() const { return hideNoteBox; }

private:
    CheckBox* hideNoteBox = nullptr;
};

// Whether the note is to be shown: "General/HideNewGameInfo" is not true.
bool NewGameNoteWanted();
