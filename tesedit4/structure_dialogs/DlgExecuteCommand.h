#pragma once

// Runs one command string by hand, recorded in the undo queue like any edit.
// The author types into the command box; the drop-down beside it holds the
// commands run with "Do it && Close", newest first, and picks one back into
// the box. One console lives as long as the editor and keeps its history.

#include "ui/toolkit/Dialog.h"

#include <string>
#include <vector>

class Button;
class CheckBox;
class ComboBox;
class Label;
class TextBox;

class DlgExecuteCommand : public Dialog {
public:
    DlgExecuteCommand();

    void OnDetails();
    // True when the command text ran; a failure shows the message box.
    bool OnDo();
    void OnDoAndClose();
    bool DetailsShown() const;

    TextBox* commandText;
    ComboBox* history;
    CheckBox* showResultBox;
    Button* detailsButton;
    Label* resultLabel;
    TextBox* resultText;
    Label* logLabel;
    TextBox* logText;

private:
    bool Run();
};
