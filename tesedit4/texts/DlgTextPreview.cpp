/*
 * Stacks the text field over a row with the Close button, which ends the dialog with 0; the
 * field's pointer is kept so that GetTextCtrl can hand it to whoever opens the dialog.
 */
#include "texts/DlgTextPreview.h"

#include "datalayer/EditorTranslation.h"
#include "fieldcontrols/TesLangTextCtrl.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Buttons.h"

namespace {

constexpr float kWidth = 600;
constexpr float kHeight = 460;

} // namespace

DlgTextPreview::DlgTextPreview() : TextPreviewDialog(tr("TextWithPreviewDialog")) {
    SetRectScaled(0, 0, kWidth, kHeight);
    auto* column = new AlignSizer(1);
    SetSizer(column);
    text = new TesLangTextCtrlEx(0);
    column->Add(text, 0);
    auto* row = new AlignSizer(0);
    column->AddSizer(row, 1, 0);
    auto* close = new Button(tr("Close"));
    close->clickHandlers.push_back([this] { Close(0); });
    row->Add(close, 0, 0);
}
