#pragma once

// The note shown before a new project is made, with a box that turns it
// off for good ("General/HideNewGameInfo"). UI thread only.

#include "ui/toolkit/Dialog.h"

class CheckBox;
class Label;

class DlgNewGameInfo : public Dialog {
public:
    // The note of a project from the template tells what the template makes.
    explicit DlgNewGameInfo(bool fromTemplate = false);
    ~DlgNewGameInfo() override;

    // Stores the box's choice when ticked, then closes with 1.
    void OnOkClick();
    CheckBox* GetHideNoteBox() const { return hideNoteBox; }
    Label* GetNote() const { return note; }

private:
    Label* note = nullptr;
    CheckBox* hideNoteBox = nullptr;
};

// Whether the note is to be shown: "General/HideNewGameInfo" is not true.
bool NewGameNoteWanted();
