#pragma once

// A text with its page-by-page preview in a dialog of its own: the text
// field (its inline preview shown) above a Close button. The text fields'
// dialog buttons open it. UI thread only.

#include "fieldcontrols/FieldDialogs.h"

class DlgTextPreview : public TextPreviewDialog {
public:
    DlgTextPreview();
    TesLangTextCtrlEx* GetTextCtrl() override { return text; }

private:
    TesLangTextCtrlEx* text; // in the content
};
